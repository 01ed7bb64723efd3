// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder and viewer: pictures written by giflib and by the screen save
// are drawn exactly; files it cannot show give the error screen; broken and
// oversized files end in a partial picture, and the run screen's mode comes
// back after the viewer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "GifOracle.h"
#include "PngRead.h"
#include "media/GIFvu.h"
#include "media/dgif.h"
#include "media/ngif.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "support/ProgramState.h"

namespace {

// Fills a picture with runs of random colours below 16. The seed fixes the sequence, so a test
// gets the same picture on each run. max_run must be at least 1, as it is used as a divisor.
std::vector<std::uint8_t> Pixels(int width, int height, unsigned seed, int max_run) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    int left = 0;
    std::uint8_t colour = 0;
    for (auto& p : pixels) {
        // left holds how many more pixels the current run needs after this one. Drawing left = 3
        // gives a run of four pixels, so runs last 1 to max_run pixels, and max_run 1 picks a new
        // colour at each pixel.
        if (left-- <= 0) {
            colour = static_cast<std::uint8_t>(random() % 16);
            left = static_cast<int>(random() % static_cast<unsigned>(max_run));
        }
        p = colour;
    }
    return pixels;
}

// Rows of the page that equal the picture's, counted from the top until the first that differs.
int MatchingRows(const std::vector<std::uint8_t>& pixels, int width, int height) {
    // Only the part that fits the current mode is compared, while the index below still steps by
    // the picture's full width. A picture 1200 wide is thus checked in its first 640 columns.
    const int shown_width = std::min(width, Graph::GetMaxX() + 1);
    const int shown_height = std::min(height, Graph::GetMaxY() + 1);
    for (int y = 0; y < shown_height; ++y)
        for (int x = 0; x < shown_width; ++x)
            if (korvel_test::PixelOnPage(0, x, y) != pixels[static_cast<std::size_t>(y) * width + x]) return y;
    return shown_height;
}

// A missing file reads as an empty vector, not as an error.
std::vector<std::uint8_t> Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and a
// decoder can open it at once.
void Spill(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

class Decoder : public GraphicsProgramTest {};

struct GiflibCase {
    const char* name;
    int width, height;
    bool interlace;
    int max_run;
    // Pictures of up to 350 rows expect 349 here and the taller ones 479.
    int max_y;  // the mode the picture asks for
};

// GoogleTest finds this by overload lookup and shows the case's name in failures instead of its
// raw bytes.
void PrintTo(const GiflibCase& c, std::ostream* os) { *os << c.name; }

class GiflibFiles : public GraphicsProgramTest, public ::testing::WithParamInterface<GiflibCase> {};

TEST_P(GiflibFiles, AreDrawnExactly) {
    const GiflibCase& c = GetParam();
    const auto pixels = Pixels(c.width, c.height, 17, c.max_run);
    ASSERT_TRUE(korvel_test::WriteGif(Dir() / "PIC.GIF", c.width, c.height, pixels, c.interlace));
    // This case is worth running only if its stream spills into the second buffer and still fits
    // in both. The file size also counts the header, the palette and the sub-block length bytes, a
    // few hundred in all, which the margin of 2000 covers.
    if (std::string(c.name) == "two_buffers") {
        const auto size = std::filesystem::file_size(Dir() / "PIC.GIF");
        ASSERT_GT(size, dgif::rastersize + 2000);
        ASSERT_LT(size, dgif::maxstream);
    }
    // degif's result and degifOK answer different questions: a picture cut short, as in the tests
    // further down, still returns true but leaves degifOK false. A complete picture needs both.
    ASSERT_TRUE(dgif::degif("PIC.GIF", 0, 0));
    EXPECT_TRUE(dgif::degifOK);
    EXPECT_EQ(Graph::GetMaxY(), c.max_y);
    EXPECT_EQ(MatchingRows(pixels, c.width, c.height), std::min(c.height, c.max_y + 1));
    // Nothing is drawn beside or below a small picture.
    if (c.width < 640) {
        EXPECT_EQ(korvel_test::PixelOnPage(0, c.width, 0), 0);
    }
    // Pictures that fill the mode have no row below them: 350 rows in a mode ending at 349 skip
    // this check, while 23, 3 and 240 rows take it.
    if (c.height < c.max_y) {
        EXPECT_EQ(korvel_test::PixelOnPage(0, 0, c.height), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, GiflibFiles,
                         ::testing::Values(GiflibCase{"plain_640x350", 640, 350, false, 40, 349},
                                           GiflibCase{"interlaced_640x350", 640, 350, true, 40, 349},
                                           GiflibCase{"plain_640x480", 640, 480, false, 60, 479},
                                           GiflibCase{"interlaced_640x480", 640, 480, true, 60, 479},
                                           GiflibCase{"small_37x23", 37, 23, false, 3, 349},
                                           GiflibCase{"interlaced_tiny_5x3", 5, 3, true, 2, 349},
                                           // Between 64,000 and 127,000 bytes of code stream: both buffers.
                                           GiflibCase{"two_buffers", 640, 240, false, 1, 349}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Decoder, DrawsAScreenSavePixelForPixel) {
    const auto pixels = Pixels(640, 350, 5, 30);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            Graph::PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                            pixels[static_cast<std::size_t>(y * 640 + x)]);
    // The reference is read before the save, because the save's progress marker can leave a row of
    // the page black.
    const auto screen = korvel_test::PageIndices(0);
    ASSERT_TRUE(ngif::engif("SAVED.gif", 0, 0, 639, 349, true, false, 0, 4, ngif::SaveRed(), ngif::SaveGreen(),
                            ngif::SaveBlue()));
    // Without the clear, the pixels still on the page would match even if the decoder drew
    // nothing.
    Graph::ClearDevice();
    ASSERT_TRUE(dgif::degif("SAVED.gif", 0, 0));
    EXPECT_TRUE(dgif::degifOK);
    EXPECT_EQ(MatchingRows(screen, 640, 350), 350);
}

TEST_F(Decoder, FilesItCannotShowAreRefusedBeforeDrawing) {
    const auto pixels = Pixels(64, 32, 2, 4);
    ASSERT_TRUE(korvel_test::WriteGif(Dir() / "NEW.GIF", 64, 32, pixels, false, true));
    // Byte 4 of the signature is the version's second digit, so this confirms that the last
    // argument made a GIF89a file.
    EXPECT_EQ(Slurp(Dir() / "NEW.GIF")[4], '9');
    ASSERT_TRUE(korvel_test::WriteGif(Dir() / "OLD.GIF", 64, 32, pixels, false));
    auto head = Slurp(Dir() / "OLD.GIF");
    // Ten bytes hold the six of the signature and the two sizes, and end before the flags byte
    // that tells whether a palette follows.
    Spill(Dir() / "HEAD.GIF", {head.begin(), head.begin() + 10});
    Spill(Dir() / "EMPTY.GIF", {});
    // The offset adds the ten bytes up to the sizes, three more header bytes, 16 palette entries
    // of three bytes and the ten-byte image descriptor: 71. A minimum of 12 would start with
    // 13-bit codes, and GIF codes end at 12 bits.
    head[10 + 3 + 48 + 10] = 12;  // a minimum code size no decoder can follow
    Spill(Dir() / "WIDE.GIF", head);
    Graph::SetColor(Graph::White);
    // Something must be on the page first: clearing a blank page would not change its hash.
    Graph::Rectangle(10, 10, 20, 20);
    const auto drawn = korvel_test::PageHash(0);
    for (const char* name : {"NEW.GIF", "EMPTY.GIF", "MISSING.GIF"}) {
        EXPECT_FALSE(dgif::degif(name, 0, 0)) << name;
        EXPECT_EQ(korvel_test::PageHash(0), drawn) << name << ": nothing drawn, not even the mode set";
    }
    for (const char* name : {"HEAD.GIF", "WIDE.GIF"}) {
        EXPECT_FALSE(dgif::degif(name, 0, 0)) << name;
        EXPECT_FALSE(dgif::degifOK) << name;
    }
    Rtl::SetHeapLimit(100000);  // room for one 64,000-byte buffer, not two
    EXPECT_FALSE(dgif::degif("OLD.GIF", 0, 0));
    // The same file decodes once the limit is lifted, so the refusal came from memory and not from
    // the file.
    Rtl::SetHeapLimit(0);
    EXPECT_TRUE(dgif::degif("OLD.GIF", 0, 0));
}

TEST_F(Decoder, ATruncatedFileLeavesTheRowsItHeld) {
    const auto pixels = Pixels(640, 350, 9, 20);
    ASSERT_TRUE(korvel_test::WriteGif(Dir() / "FULL.GIF", 640, 350, pixels, false));
    const auto file = Slurp(Dir() / "FULL.GIF");
    // Noise compresses evenly, so half the bytes hold roughly half of the 350 rows, about 175. The
    // bounds of 100 and 250 leave room around that.
    Spill(Dir() / "HALF.GIF", {file.begin(), file.begin() + static_cast<long>(file.size() / 2)});
    ASSERT_TRUE(dgif::degif("HALF.GIF", 0, 0));
    EXPECT_FALSE(dgif::degifOK);
    const int rows = MatchingRows(pixels, 640, 350);
    EXPECT_GT(rows, 100);
    EXPECT_LT(rows, 250);
    EXPECT_EQ(korvel_test::PixelOnPage(0, 320, 349), 0) << "the rest stays blank";
}

TEST_F(Decoder, StringsLongerThanTheStackEndThePicture) {
    // One colour over 1200 x 480: LZW strings grow past 1025 pixels.
    const std::vector<std::uint8_t> pixels(1200u * 480u, 3);
    ASSERT_TRUE(korvel_test::WriteGif(Dir() / "LONG.GIF", 1200, 480, pixels, false));
    ASSERT_TRUE(dgif::degif("LONG.GIF", 0, 0));
    EXPECT_FALSE(dgif::degifOK);
    const int rows = MatchingRows(pixels, 1200, 480);
    EXPECT_GT(rows, 300) << "what came before the long string is drawn";
    EXPECT_LT(rows, 480);
}

TEST_F(Decoder, AStreamLargerThanBothBuffersIsCutThere) {
    // Runs of one pixel leave LZW nothing to gain: 307,200 pixels of four random bits are already
    // 153,600 bytes.
    const auto pixels = Pixels(640, 480, 21, 1);
    ASSERT_TRUE(korvel_test::WriteGif(Dir() / "NOISE.GIF", 640, 480, pixels, false));
    ASSERT_GT(std::filesystem::file_size(Dir() / "NOISE.GIF"), dgif::maxstream + 2000);
    ASSERT_TRUE(dgif::degif("NOISE.GIF", 0, 0));
    EXPECT_FALSE(dgif::degifOK);
    const int rows = MatchingRows(pixels, 640, 480);
    EXPECT_GT(rows, 200);
    EXPECT_LT(rows, 479);
}

TEST_F(Decoder, F4StopsTheDrawing) {
    const auto pixels = Pixels(640, 480, 4, 12);
    ASSERT_TRUE(korvel_test::WriteGif(Dir() / "BIG.GIF", 640, 480, pixels, false));
    // The key is queued before the decoder starts, so the drawing has to look for keys as it goes
    // and stop near the top.
    Key("F4");
    ASSERT_TRUE(dgif::degif("BIG.GIF", 0, 0));
    EXPECT_FALSE(dgif::degifOK);
    EXPECT_LT(MatchingRows(pixels, 640, 480), 100);
    EXPECT_EQ(korvel_test::PixelOnPage(0, 320, 479), 0);
    // F4 reaches a DOS-style reader as a zero followed by scan code 62, which is also the
    // character ">".
    Type(">");
    ASSERT_TRUE(dgif::degif("BIG.GIF", 0, 0));
    EXPECT_FALSE(dgif::degifOK) << "\">\" stops it as F4 does";
    Key("Enter");  // any other key is taken and drawing goes on
    // This run can finish only if the two stopped runs removed their own keys from the queue,
    // since a leftover one would stop it too.
    ASSERT_TRUE(dgif::degif("BIG.GIF", 0, 0));
    EXPECT_TRUE(dgif::degifOK);
}

class Viewer : public GraphicsProgramTest {};

TEST_F(Viewer, BringsBackTheTwoPageModeAfterATallPicture) {
    const auto pixels = Pixels(640, 480, 8, 50);
    ASSERT_TRUE(korvel_test::WriteGif(Dir() / "TALL.GIF", 640, 480, pixels, false));
    // The script presses the key while ViewGif is waiting, so the call can return.
    PlayScript("wait 3\nkey Enter\n");
    GIFvu::ViewGif("TALL.GIF");
    EXPECT_EQ(Graph::GetGraphMode(), Graph::EGAHi);
    EXPECT_EQ(Graph::GetMaxY(), 349);
    // The 480-line mode has a single page. A pixel set on page 1 that also showed on page 0 would
    // mean that the two pages still shared memory.
    Graph::SetActivePage(1);
    Graph::PutPixel(5, 5, Graph::Red);
    EXPECT_EQ(korvel_test::PixelOnPage(1, 5, 5), Graph::Red) << "page 1 is there again";
    Graph::SetActivePage(0);
    EXPECT_EQ(korvel_test::PixelOnPage(0, 5, 5), 0) << "and apart from page 0";
    EXPECT_FALSE(Crt::KeyPressed()) << "the key that ended the view was taken";
}

TEST_F(Viewer, ShowsThePictureAndABlinkingWaitingLineUntilAKey) {
    const auto pixels = Pixels(100, 50, 8, 5);
    ASSERT_TRUE(korvel_test::WriteGif(Dir() / "SMALL.GIF", 100, 50, pixels, false));
    // Snapshots a second apart while the viewer waits, then an extended key.
    PlayScript("wait 1.2\nsnapshot a.png\nwait 1\nsnapshot b.png\nwait 1\nkey F4\nkey x\n");
    GIFvu::RunDecoder("SMALL.GIF");
    korvel_test::Picture a, b;
    ASSERT_TRUE(korvel_test::ReadPng((Dir() / "a.png").string(), a));
    ASSERT_TRUE(korvel_test::ReadPng((Dir() / "b.png").string(), b));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(a.At(x, y), pixels[static_cast<std::size_t>(y * 100 + x)]);
    // Counts one colour in the bottom left strip, rows 341 to 349. The picture ends at row 49, so
    // its own colours cannot add to the count.
    const auto Count = [](const korvel_test::Picture& p, int colour) {
        int n = 0;
        for (int y = 341; y <= 349; ++y)
            for (int x = 0; x <= 184; ++x) n += p.At(x, y) == colour;
        return n;
    };
    const int white_a = Count(a, Graph::White), grey_b = Count(b, Graph::DarkGray);
    EXPECT_GT(white_a + Count(a, Graph::DarkGray), 50) << "\"Any key to continue...\" at the bottom";
    // Either phase of the blink may come first, so both orders of white and grey are accepted.
    EXPECT_TRUE((white_a > 0 && grey_b > 0) || (Count(a, Graph::DarkGray) > 0 && Count(b, Graph::White) > 0))
        << "the line changes colour every second";
    for (int y = 0; y < 350; y += 7)
        for (int x = 0; x < 640; x += 7) ASSERT_EQ(korvel_test::PixelOnPage(0, x, y), 0) << "cleared after the key";
    ASSERT_TRUE(Crt::KeyPressed()) << "the key after the extended one is still waiting";
    // An extended key puts two codes in the queue. Had the viewer taken just the first, the second
    // would be read here instead of x.
    EXPECT_EQ(Crt::ReadKey(), 'x');
}

TEST_F(Viewer, AGif89aFileGivesTheErrorScreen) {
    ASSERT_TRUE(korvel_test::WriteGif(Dir() / "NEW.GIF", 64, 32, Pixels(64, 32, 1, 4), false, true));
    PlayScript("wait 1\nkey Esc\n");
    GIFvu::ViewGif("NEW.GIF");
    EXPECT_EQ(korvel_test::PixelOnPage(0, 0, 150), Graph::Yellow);
    EXPECT_EQ(korvel_test::PixelOnPage(0, 639, 200), Graph::Yellow);
    int text = 0;
    // Row 170 is counted away from the screen edges, so the yellow found at columns 0 and 639
    // cannot pass for the message.
    for (int x = 100; x < 540; ++x) text += korvel_test::PixelOnPage(0, x, 170) == Graph::Yellow;
    EXPECT_GT(text, 20) << "the message";
    EXPECT_FALSE(Crt::KeyPressed());
}

}  // namespace
