// SPDX-License-Identifier: GPL-3.0-or-later
// The screen save: every picture decodes with giflib to the screen it was
// taken from, the bytes follow the fixed layout and code stream, the prompt
// makes safe names, and a save that cannot be written leaves no file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>

#include "GifOracle.h"
#include "display/MenuSt.h"
#include "measure/dbscale.h"
#include "media/ngif.h"
#include "platform/Graph.h"
#include "platform/machine/ToneLog.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using korvel_test::GifPicture;

std::vector<std::uint8_t> Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Saves the whole screen of the current mode, since the far corner comes from Graph. The second
// flag is the interlace choice, which SavedScreens takes from its cases.
bool SaveScreen(const std::string& name) {
    return ngif::engif(name, 0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true, false, 0, 4, ngif::SaveRed(),
                       ngif::SaveGreen(), ngif::SaveBlue());
}

GifPicture Decoded(const std::filesystem::path& path) {
    GifPicture picture;
    std::string error;
    // A value-returning function cannot use ASSERT, so after a failed read the caller goes on with
    // whatever the picture holds. Tests that walk the indices check the size first where a wrong
    // one would run past the end.
    EXPECT_TRUE(korvel_test::ReadGif(path, picture, error)) << error;
    return picture;
}

// Fills the screen with what a test draws: noise in 16 colours in runs of
// random length (a busy waterfall), or one colour.
void Noise(unsigned seed, int max_run) {
    std::mt19937 random(seed);
    int left = 0;
    std::uint16_t colour = 0;
    for (std::int16_t y = 0; y <= Graph::GetMaxY(); ++y)
        for (std::int16_t x = 0; x <= Graph::GetMaxX(); ++x) {
            // left counts the pixels still owed to the run after this one, giving lengths of 1 to
            // max_run. Runs continue from the end of one row into the next, so max_run must be at
            // least 1 but may exceed nothing else of note.
            if (left-- <= 0) {
                colour = static_cast<std::uint16_t>(random() % 16);
                left = static_cast<int>(random() % static_cast<unsigned>(max_run));
            }
            Graph::PutPixel(x, y, colour);
        }
}

class ScreenSave : public GraphicsProgramTest {};

// Both corners belong to the rectangle: {10, 20, 49, 29} is 40 pixels wide and 10 high.
struct Rect {
    std::int16_t x1, y1, x2, y2;
};

// The screens of the check: a busy and a flat one, whole and in part.
struct SaveCase {
    const char* name;
    unsigned seed;  // 0: one colour
    Rect rect;
    bool interlace = false;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SavedScreens : public GraphicsProgramTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavedScreens, DecodeWithGiflibToTheScreensIndices) {
    const SaveCase& c = GetParam();
    if (c.seed == 0) {
        // A colour other than black is needed, as the check for the blackened row looks for pixels
        // that turned 0.
        Graph::SetFillStyle(Graph::SolidFill, Graph::LightCyan);
        Graph::Bar(0, 0, 639, 349);
    } else {
        Noise(c.seed, 12);
    }
    // Taken before the save, which changes the page; both the picture and the page afterwards are
    // measured against it.
    const auto before = korvel_test::PageIndices(0);
    ASSERT_TRUE(ngif::engif("PART.gif", c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2, true, c.interlace, 0, 4,
                            ngif::SaveRed(), ngif::SaveGreen(), ngif::SaveBlue()));
    const GifPicture picture = Decoded(Dir() / "PART.gif");
    const int width = c.rect.x2 - c.rect.x1 + 1, height = c.rect.y2 - c.rect.y1 + 1;
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    EXPECT_EQ(picture.interlaced, c.interlace);
    // Picture coordinates start at the rectangle's corner, while the page has a fixed stride of
    // 640. For busy_small, picture pixel 0, 0 is compared with page index 20 * 640 + 10 = 12810.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(picture.indices[static_cast<std::size_t>(y * width + x)],
                      before[static_cast<std::size_t>((y + c.rect.y1) * 640 + x + c.rect.x1)])
                << "at " << x << ", " << y;
    // The progress marker puts every row back but one, left black: the
    // rectangle's last row, or in an interlaced walk the row after its last.
    const auto after = korvel_test::PageIndices(0);
    // Holds each row with a difference once. Rows are visited in ascending order, so comparing
    // with the last entry is enough to avoid duplicates.
    std::vector<int> changed;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            const auto at = static_cast<std::size_t>(y * 640 + x);
            if (after[at] == before[at]) continue;
            ASSERT_EQ(after[at], 0) << "screen at " << x << ", " << y;
            if (changed.empty() || changed.back() != y) changed.push_back(y);
        }
    // The count may be zero, because a row that was black already shows no change.
    ASSERT_LE(changed.size(), 1u);
    if (!c.interlace) {
        // The marker spans the screen and not just the rectangle: for busy_small, row 29 is black
        // from column 0 to 639 although the picture covers columns 10 to 49.
        for (int x = 0; x < 640; ++x) ASSERT_EQ(after[static_cast<std::size_t>(c.rect.y2 * 640 + x)], 0) << x;
    }
    // In a flat screen each code covers one pixel more than the one before, so 669 codes reach the
    // 224,000 pixels. At no more than ten bits each they take under 840 bytes, which leaves room
    // for the header and palette within 1000.
    if (c.seed == 0 && width == 640) {
        EXPECT_LT(std::filesystem::file_size(Dir() / "PART.gif"), 1000u);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SavedScreens,
                         ::testing::Values(SaveCase{"busy_full", 7, {0, 0, 639, 349}},
                                           SaveCase{"flat_full", 0, {0, 0, 639, 349}},
                                           SaveCase{"busy_small", 3, {10, 20, 49, 29}},
                                           SaveCase{"busy_one_row", 5, {100, 200, 300, 200}},
                                           SaveCase{"flat_small", 0, {600, 340, 639, 349}},
                                           SaveCase{"busy_interlaced", 6, {0, 0, 639, 349}, true},
                                           SaveCase{"busy_interlaced_small", 8, {3, 5, 33, 11}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The image data's codes, read back with the widths a decoder follows.
struct Code {
    int value, width;
};

// Rebuilds the code stream without giflib, so that a test can see the clears and widths a finished
// picture hides. data_at must be the offset of the first sub-block's length byte.
std::vector<Code> Codes(const std::vector<std::uint8_t>& file, std::size_t data_at) {
    std::vector<std::uint8_t> stream;
    // Each sub-block is a length byte and that many data bytes, and a zero length ends the chain.
    // Reading the length with at() turns a missing terminator into an exception instead of a read
    // past the end.
    for (std::size_t at = data_at; file.at(at) != 0; at += file[at] + 1u)
        stream.insert(stream.end(), file.begin() + static_cast<long>(at) + 1,
                      file.begin() + static_cast<long>(at + 1 + file[at]));
    std::vector<Code> codes;
    // Four-bit pixels use codes 0 to 15, 16 is the clear and 17 the end, so the first free entry
    // is 18 and five bits are enough to begin.
    int width = 5, next_free = 18;
    bool first = true;
    // Stops when fewer bits remain than one code needs. A stream without an end code therefore
    // finishes with some other value last, which the caller can detect.
    for (std::size_t bit = 0; bit + static_cast<std::size_t>(width) <= stream.size() * 8;) {
        int value = 0;
        // Codes are packed from the lowest bit up and may cross byte borders, so bit k of the
        // value comes from the next unread bit of the stream.
        for (int k = 0; k < width; ++k, ++bit) value |= ((stream[bit / 8] >> (bit % 8)) & 1) << k;
        // Stored before the tests below, so clears and the end code appear in the result with the
        // width they were read at.
        codes.push_back({value, width});
        if (value == 17) break;
        if (value == 16) {
            width = 5;
            next_free = 18;
            first = true;
            continue;
        }
        // The first code after a clear has no predecessor to extend and adds no entry; each later
        // one adds one, until the table is full at 4096.
        if (!first && next_free < 4096) ++next_free;
        first = false;
        // Five-bit codes run out when next_free reaches 32. That takes 14 additions from 18, so
        // the 15th code after a clear is the last of five bits and the 16th is read with six. At
        // 12 bits the width stays put until a clear.
        if (next_free == (1 << width) && width < 12) ++width;
    }
    return codes;
}

TEST_F(ScreenSave, LayoutAndCodeStreamOfARunScreenSizedSave) {
    Noise(11, 3);
    ASSERT_TRUE(SaveScreen("BYTES.gif"));
    const auto file = Slurp(Dir() / "BYTES.gif");
    ASSERT_GT(file.size(), 800u);
    // Sizes are stored low byte first: 0x80, 0x02 is 640 and 0x5E, 0x01 is 350. The low three bits
    // of 0xE3 are 3, which announces 2^(3+1) = 16 palette entries, the 48 bytes compared next.
    const std::vector<std::uint8_t> head(file.begin(), file.begin() + 13);
    EXPECT_EQ(head, (std::vector<std::uint8_t>{'G', 'I', 'F', '8', '7', 'a', 0x80, 0x02, 0x5E, 0x01, 0xE3, 0, 0}));
    const std::vector<std::uint8_t> table(file.begin() + 13, file.begin() + 61);
    EXPECT_EQ(table, (std::vector<std::uint8_t>{0,   0,   0,   0,   0, 160, 0,   160, 0,  0,   160, 160,
                                                160, 28,  28,  160, 0, 160, 160, 120, 0,  196, 196, 196,
                                                104, 104, 104, 0,   0, 252, 36,  252, 36, 0,   252, 252,
                                                252, 40,  40,  176, 0, 252, 252, 252, 72, 252, 252, 252}));
    // Ten bytes of image descriptor, then the minimum code size, then the length of the first
    // sub-block.
    const std::vector<std::uint8_t> descriptor(file.begin() + 61, file.begin() + 73);
    EXPECT_EQ(descriptor, (std::vector<std::uint8_t>{',', 0, 0, 0, 0, 0x80, 0x02, 0x5E, 0x01, 0x00, 4, 254}))
        << "no interlace, 4-bit minimum code size, full sub-blocks";
    EXPECT_EQ(file[file.size() - 2], 0);
    EXPECT_EQ(file.back(), ';');

    // The header and palette take 61 bytes, the descriptor 10 and the code size 1, so the first
    // length byte is at 72.
    const auto codes = Codes(file, 72);
    // A clear, at least one prefix and the end code are the least a picture can have; this also
    // makes the index of the last code but one valid.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front().value, 16);
    EXPECT_EQ(codes.front().width, 5);
    EXPECT_EQ(codes.back().value, 17);
    EXPECT_LT(codes[codes.size() - 2].value, 4096) << "the final prefix before the end code";
    // Widths run 5 ... 12 between clears; each table-full clear is written in 12 bits.
    int clears_at_12 = 0, widest = 0;
    // Starts at 1 because the opening clear is written in five bits and would fail the check for
    // 12.
    for (std::size_t i = 1; i < codes.size(); ++i) {
        widest = std::max(widest, codes[i].width);
        if (codes[i].value == 16) {
            EXPECT_EQ(codes[i].width, 12) << "code " << i;
            ++clears_at_12;
        }
        // Widths may only grow between clears. The code right after a clear is left out, since the
        // width drops back to five there.
        if (i > 1 && codes[i - 1].value != 16) {
            EXPECT_GE(codes[i].width, codes[i - 1].width) << "code " << i;
        }
    }
    EXPECT_EQ(widest, 12);
    EXPECT_GE(clears_at_12, 2) << "a busy screen fills the code table more than once";
    const auto picture = Decoded(Dir() / "BYTES.gif");
    EXPECT_EQ(picture.indices.size(), 640u * 350u) << "the reader above followed the widths giflib follows";
}

// A fixed 160 x 80 screen of 16 colours with runs of black, enough to fill
// the code table once, saved to the exact bytes of a fixture that a separate
// reference encoder of the same algorithm wrote: the code stream depends on
// the hash and its probe sequence, which a round trip cannot tell apart.
TEST_F(ScreenSave, AFixedScreenGivesTheFixturesBytes) {
    // A generator spelled out in plain arithmetic keeps the screen tied to the fixture. The
    // product wraps at 32 bits, which does no harm because the mask keeps just the low 31.
    std::uint32_t s = 2027;
    for (std::int16_t y = 0; y < 80; ++y)
        for (std::int16_t x = 0; x < 160; ++x) {
            s = (s * 1103515245u + 12345u) & 0x7FFFFFFFu;
            // Two separate bit fields are used: bits 20 and 21 force black for a quarter of the
            // pixels, and bits 16 to 19 choose the colour of the rest. With the blacks among
            // those, about 30 percent of the screen is black.
            Graph::PutPixel(x, y, static_cast<std::uint16_t>((s >> 20) % 4 == 0 ? 0 : (s >> 16) % 16));
        }
    ASSERT_TRUE(ngif::engif("PATTERN.gif", 0, 0, 159, 79, true, false, 0, 4, ngif::SaveRed(), ngif::SaveGreen(),
                            ngif::SaveBlue()));
    const auto expected = Slurp(std::filesystem::path(KORVEL_TEST_DATA) / "screen-pattern.gif");
    // A fixture that is not found reads as empty, and the size check reports that apart from a
    // difference in the bytes.
    ASSERT_EQ(expected.size(), 7152u);
    EXPECT_EQ(Slurp(Dir() / "PATTERN.gif"), expected);
}

// What is typed at the prompt, and the files it leaves.
struct NameCase {
    const char* label;
    std::vector<const char*> keys;  // script key names; one character each types it
    const char* name;               // "" when nothing is saved
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class Prompt : public GraphicsProgramTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Prompt, TypedNamesMakeSafeFileNames) {
    const NameCase& c = GetParam();
    // The keys are queued in advance, as savethescreen reads the whole name before it returns.
    for (const char* key : c.keys) Key(key);
    // Set to true first, so that an abandoned prompt has to clear the flag and cannot pass by
    // leaving it alone.
    Varibl::GifFileSaved = true;
    ngif::savethescreen();
    EXPECT_EQ(Varibl::WavFileName, std::string(c.name));
    EXPECT_EQ(Varibl::GifFileSaved, std::string(c.name) != "");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Dir())) files.push_back(entry.path().filename());
    if (std::string(c.name).empty()) {
        // The whole directory is listed, so a file under an unexpected name fails the test as well
        // as a missing one.
        EXPECT_TRUE(files.empty());
    } else EXPECT_EQ(files, std::vector<std::string>{std::string(c.name) + ".gif"});
}

// Refused keys are skipped and typing goes on: "/", two dots, "\", "a", ":" and "b" leave AB.
// Letters are stored as capitals, and a ninth one is dropped.
INSTANTIATE_TEST_SUITE_P(
    Names, Prompt,
    ::testing::Values(NameCase{"one_character", {"q", "Enter"}, "Q"},
                      NameCase{"nine_keep_eight", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "Enter"}, "ABCDEFGH"},
                      NameCase{"esc_writes_nothing", {"a", "b", "Esc"}, ""}, NameCase{"enter_alone", {"Enter"}, ""},
                      NameCase{"backspace", {"a", "b", "Backspace", "c", "Enter"}, "AC"},
                      NameCase{"backspace_on_empty", {"Backspace", "x", "Enter"}, "X"},
                      NameCase{"separators_and_dots_refused", {"/", ".", ".", "\\", "a", ":", "b", "Enter"}, "AB"},
                      NameCase{"dots_alone_are_no_name", {".", ".", "Enter"}, ""},
                      NameCase{"space_refused", {"a", "Space", "b", "Enter"}, "AB"},
                      NameCase{"space_alone_is_no_name", {"Space", "Enter"}, ""},
                      NameCase{"extended_keys_ignored", {"Left", "F1", "k", "Enter"}, "K"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ScreenSave, ThePromptIsPartOfThePicture) {
    Type("W");
    Key("Enter");
    ngif::savethescreen();
    const GifPicture picture = Decoded(Dir() / "W.gif");
    int white = 0, grey = 0;
    for (int y = 50; y <= 61; ++y)
        for (int x = 112; x <= 300; ++x) {
            const auto index = picture.indices[static_cast<std::size_t>(y * 640 + x)];
            white += index == Graph::White;
            // Grey is counted in the name field alone, columns 169 to 214. One typed letter leaves
            // most of the field's underscores in view.
            grey += index == Graph::LightGray && x >= 169 && x < 215;
        }
    EXPECT_GT(white, 40) << "\"File Name:\", the name and \"(ESC to abort)\"";
    EXPECT_GT(grey, 10) << "the field's underscores";
}

TEST_F(ScreenSave, AnOlderFileOfTheSameNameIsReplacedWhole) {
    std::ofstream(Dir() / "OLD.gif") << "not a picture";
    Noise(2, 8);
    ASSERT_TRUE(SaveScreen("OLD.gif"));
    EXPECT_EQ(Decoded(Dir() / "OLD.gif").width, 640);
    // A count of one shows that no temporary or backup file remains beside the new picture.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir()), {}), 1);
}

// A child process under a file size limit standing in for a full disk:
// exits 0 when the save reported the failure, kept the flag and the older
// file, and said so with the message and its tone.
int SaveOnAFullDisk() {
    // With the signal ignored, a write past the limit fails with an error that the save can
    // handle; by default it would kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 2000;
    setrlimit(RLIMIT_FSIZE, &limit);
    // Removes earlier tones, so the exact count of two below belongs to this save.
    ToneLog::Clear();
    ngif::savethescreen();
    bool message = false;
    for (int x = 191; x <= 455; ++x)
        for (int y = 23; y <= 31; ++y) message |= korvel_test::PixelOnPage(0, x, y) == Graph::Yellow;
    const auto& tones = ToneLog::Entries();
    // The log must hold the 600 Hz tone and one further entry exactly two seconds after it.
    const bool tone = tones.size() == 2 && tones[0].hz == 600 && tones[1].at_us - tones[0].at_us == 2'000'000;
    return Varibl::GifFileSaved && Varibl::WavFileName == "FULL" && message && tone ? 0 : 1;
}

TEST_F(ScreenSave, ASaveThatCannotBeWrittenLeavesTheOlderFileAndSaysSo) {
    std::ofstream(Dir() / "FULL.gif") << "older picture";
    // Noise in runs of one or two pixels makes a picture far above the 2000-byte limit, so the
    // write is certain to hit it.
    Noise(4, 2);
    Type("full");
    Key("Enter");
    // The limit and the ignored signal stay in the child. The parent then looks at the files it
    // left, since the directory is shared.
    EXPECT_EXIT(std::exit(SaveOnAFullDisk()), ::testing::ExitedWithCode(0), "");
    std::ifstream in(Dir() / "FULL.gif");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir()), {}), 1) << "no half-written file beside it";
}

// A child killed in the middle of writing the picture: the file size limit's
// signal, left at its default, ends the process at the first write past it.
void KilledWhileSaving() {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 3000;
    setrlimit(RLIMIT_FSIZE, &limit);
    SaveScreen("KILLED.gif");
    // Exiting normally makes the test fail, as it expects death by SIGXFSZ.
    std::exit(0);  // not reached when the kill came
}

TEST_F(ScreenSave, AKillMidWriteLeavesTheOlderFileAndNoHalfPicture) {
    std::ofstream(Dir() / "KILLED.gif") << "older picture";
    Noise(4, 2);
    EXPECT_EXIT(KilledWhileSaving(), ::testing::KilledBySignal(SIGXFSZ), "");
    std::ifstream in(Dir() / "KILLED.gif");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older picture");
    // A killed process cannot tidy up, so a leftover is accepted as long as its name starts with a
    // dot.
    for (const auto& entry : std::filesystem::directory_iterator(Dir())) {
        const std::string name = entry.path().filename();
        if (name != "KILLED.gif") {
            EXPECT_EQ(name[0], '.') << name << ": only a hidden leftover, never a picture's name";
        }
    }
}

TEST_F(ScreenSave, AFileThatCannotBeCreatedFails) {
    // The directory NODIR does not exist. The empty listing also shows that the backslash did not
    // end up inside a file name.
    EXPECT_FALSE(SaveScreen("NODIR\\X.gif"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir()), {}), 0);
}

class RunScreenSave : public ProgramTest {};

TEST_F(RunScreenSave, SavesTheRunScreenAndDrawsTheHeaderAgain) {
    RunStarted([&] {
        Varibl::LineCnt = 120;
        // Taken before the keys are read, so it shows the run screen without the prompt.
        const auto before = korvel_test::PageIndices(0);
        Type("run");
        Key("Enter");
        ngif::SaveTheImage();
        EXPECT_TRUE(Varibl::GifFileSaved);
        EXPECT_EQ(Varibl::WavFileName, "RUN");
        const GifPicture picture = Decoded(Dir() / "RUN.gif");
        ASSERT_EQ(picture.indices.size(), before.size());
        for (std::size_t at = 0; at < before.size(); ++at) {
            const int x = static_cast<int>(at % 640), y = static_cast<int>(at / 640);
            // The prompt is drawn before the picture is taken, so its box differs from the earlier
            // screen and is left out.
            if (y >= 50 && y <= 61 && x >= 112 && x <= 300) continue;  // the prompt
            ASSERT_EQ(picture.indices[at], before[at]) << "at " << x << ", " << y;
        }
        const auto after = korvel_test::PageIndices(0);
        // The header is rows 0 to 79, which include the prompt's rows 50 to 61, so equality here
        // means that the prompt has been drawn over.
        for (std::size_t at = 0; at < 640u * 80u; ++at) ASSERT_EQ(after[at], before[at]) << "header at " << at;
        // The waterfall begins below the header at row 80, so a LineCnt of 120 puts the marker at
        // row 200.
        EXPECT_EQ(after[(80 + 120) * 640 + 300], Graph::LightGray) << "the marker line at LineCnt";
        EXPECT_EQ(Graph::GetColor(), Graph::Yellow);
        EXPECT_FALSE(MenuSt::menuup);
    });
}

TEST_F(RunScreenSave, BandLinesStayOutOfThePictureAndComeBack) {
    RunStarted([&] {
        // The screen without band lines is what the picture must show; the one with them, read
        // below, is what the screen must return to.
        const auto plain = korvel_test::PageIndices(0);
        Varibl::bndlimit = true;
        dbscale::getbndlinemem();  // lines at x 30 (yellow) and 600 (white)
        const auto with_lines = korvel_test::PageIndices(0);
        // If the lines had drawn nothing, the two references would be equal and the checks below
        // would prove nothing.
        ASSERT_NE(with_lines, plain);
        Type("band");
        Key("Enter");
        ngif::SaveTheImage();
        const GifPicture picture = Decoded(Dir() / "BAND.gif");
        for (int y = 80; y < 330; ++y)
            for (int x : {30, 600}) {
                const auto at = static_cast<std::size_t>(y * 640 + x);
                ASSERT_EQ(picture.indices[at], plain[at]) << "picture at " << x << ", " << y;
            }
        const auto after = korvel_test::PageIndices(0);
        // The picture and the live screen are held to opposite references at the same columns, so
        // the lines must be removed before the save and drawn again after it.
        for (int y = 100; y < 330; ++y)
            for (int x : {30, 600}) {
                const auto at = static_cast<std::size_t>(y * 640 + x);
                ASSERT_EQ(after[at], with_lines[at]) << "screen at " << x << ", " << y;
            }
    });
}

}  // namespace
