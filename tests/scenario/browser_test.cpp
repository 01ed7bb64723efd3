// SPDX-License-Identifier: GPL-3.0-or-later
// The file browser in the real program, run headless: F3 lists the run's
// directory (a long host name under its short alias), Enter on a recording
// plays it through the waterfall, F3 goes back to the list, Esc gives the
// run screen back with the waterfall running again.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/Graph.h"
#include "support/ExportedWav.h"
#include "support/GifOracle.h"
#include "support/PngRead.h"
#include "support/ScriptedRun.h"

namespace {

using korvel_test::Picture;

void WriteRecording(const std::filesystem::path& path, std::uint32_t blocks) {
    std::ofstream(path, std::ios::binary) << korvel_test::ExportedWav(blocks * 4096, blocks * 4096);
}

class Browser : public ScriptedRun {
protected:
    Browser() : ScriptedRun("korvel-browser") {}
};

bool AnyOf(const Picture& p, int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (p.At(x, y) == colour) return true;
    return false;
}

TEST_F(Browser, ListPlayBackAndLeave) {
    WriteRecording(dir_.Path() / "long_name_file.wav", 100);
    WriteRecording(dir_.Path() / "moon.WAV", 2);
    std::ofstream(dir_.Path() / "moon.gif") << "GIF87a";
    std::string script = "wait 3\nkey F3\nwait 0.5\nsnapshot list.png\n";
    for (int i = 0; i < 19; ++i) script += "key Shift-F7\n";  // one block a line
    script +=
        "key Right\nkey Enter\nwait 3\nsnapshot play.png\nkey F3\nwait 0.5\nsnapshot back.png\n"
        "key Esc\nwait 3\nsnapshot run.png\nquit\n";
    const korvel_test::ProcessResult r = Play(script);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Picture list = Shot("list.png"), play = Shot("play.png"), back = Shot("back.png"), run = Shot("run.png");

    // The list: the red title bar, moon in column 1 highlighted, the two
    // recordings in column 3 in blue.
    EXPECT_EQ(list.At(5, 35), Graph::Red);
    EXPECT_EQ(list.At(122, 72), Graph::Red) << "the first highlight";
    EXPECT_TRUE(AnyOf(list, 74, 65, 120, 71, Graph::White));
    EXPECT_TRUE(AnyOf(list, 399, 65, 445, 71, Graph::Blue)) << "LONG_N~1";
    EXPECT_TRUE(AnyOf(list, 399, 75, 445, 81, Graph::Blue)) << "moon";
    EXPECT_FALSE(AnyOf(list, 399, 85, 445, 91, Graph::Blue));

    // Playback: the run screen's header, the tone's column white down the
    // 100 lines of the recording and nothing below them.
    EXPECT_EQ(play.At(231, 19), Graph::LightGray) << "the F3 button";
    EXPECT_TRUE(AnyOf(play, 113, 39, 240, 47, Graph::White)) << "the file's name";
    for (int line : {0, 50, 99}) EXPECT_EQ(play.At(380, 80 + line), Graph::White) << line;
    EXPECT_FALSE(AnyOf(play, 0, 80 + 101, 639, 330, Graph::White)) << "no line past the end";

    // Back in the list, the recording still highlighted.
    EXPECT_EQ(back.At(395 + 52, 72), Graph::Red);
    EXPECT_NE(back.At(122, 72), Graph::Red);

    // The run screen again: header drawn, playback's lines gone, the
    // live waterfall a few lines down.
    EXPECT_EQ(run.At(231, 19), Graph::LightGray);
    EXPECT_EQ(run.At(380, 80 + 50), Graph::Black);
    EXPECT_NE(korvel_test::Region(run, 0, 80, 639, 82), std::vector<int>(640 * 3, Graph::Black)) << "live lines";
}

// Enter on a picture shows it over the whole screen, with the blinking
// waiting line at the bottom left; a key brings the list back.
TEST_F(Browser, PictureShownThenTheListAgain) {
    std::vector<std::uint8_t> indices(640 * 350);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint8_t>((i % 640) / 40 ^ (i / 640) / 25);
    ASSERT_TRUE(korvel_test::WriteGif(dir_.Path() / "stripes.gif", 640, 350, indices, true));
    const korvel_test::ProcessResult r = Play(
        "wait 2\nkey F3\nwait 0.5\nkey Enter\nwait 2\nsnapshot view.png\nkey x\nwait 0.5\n"
        "snapshot list.png\nkey Esc\nwait 1\nquit\n");
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Picture view = Shot("view.png"), list = Shot("list.png");
    int wrong = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            if (!(y >= 341 && x <= 184)) wrong += view.At(x, y) != indices[static_cast<std::size_t>(y) * 640 + x];
    EXPECT_EQ(wrong, 0) << "pixels unlike the picture, outside the waiting line";
    EXPECT_TRUE(AnyOf(view, 0, 342, 184, 349, Graph::White) || AnyOf(view, 0, 342, 184, 349, Graph::DarkGray));
    EXPECT_EQ(list.At(5, 35), Graph::Red) << "the list again";
    EXPECT_EQ(list.At(122, 72), Graph::Red) << "stripes still highlighted";
}

TEST_F(Browser, EmptyDirectorySaysNoFilesFound) {
    const korvel_test::ProcessResult r =
        Play("wait 2\nkey F3\nwait 0.5\nsnapshot none.png\nkey x\nwait 2\nsnapshot run.png\nquit\n");
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Picture none = Shot("none.png"), run = Shot("run.png");
    EXPECT_TRUE(AnyOf(none, 119, 200, 230, 207, Graph::Blue)) << "No files found";
    EXPECT_TRUE(AnyOf(none, 102, 210, 280, 217, Graph::Blue)) << "any key to continue...";
    EXPECT_EQ(run.At(231, 19), Graph::LightGray) << "one key: the run screen again";
}

// What the run saves, the browser gives back: F2 with recording on writes
// the picture and the ring's audio; F3 lists both, Enter on the recording
// plays its blocks a line each, Enter on the picture shows the saved screen.
TEST_F(Browser, SavedPictureAndRecordingComeBack) {
    std::string script =
        "wait 2\nkey r\nwait 20\nkey F2\nwait 0.5\ntype moon\nkey Enter\nwait 3\n"
        "key F3\nwait 0.5\nsnapshot list.png\n";
    for (int i = 0; i < 19; ++i) script += "key Shift-F7\n";
    script +=
        "key Right\nkey Enter\nwait 3\nsnapshot play.png\nkey F3\nwait 0.5\nkey Left\nkey Enter\n"
        "wait 3\nsnapshot view.png\nkey x\nwait 0.5\nkey Esc\nwait 1\nquit\n";
    const korvel_test::ProcessResult r = Play(script);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto wav = dir_.Path() / "MOON.WAV";
    ASSERT_TRUE(std::filesystem::exists(wav));
    ASSERT_TRUE(std::filesystem::exists(dir_.Path() / "MOON.gif"));
    const auto bytes = std::filesystem::file_size(wav);
    ASSERT_GT(bytes, 44u);
    ASSERT_EQ((bytes - 44) % 4096, 0u);
    const int blocks = static_cast<int>((bytes - 44) / 4096);
    const Picture list = Shot("list.png"), play = Shot("play.png"), view = Shot("view.png");

    EXPECT_TRUE(AnyOf(list, 74, 65, 120, 71, Graph::White)) << "MOON highlighted among the pictures";
    EXPECT_TRUE(AnyOf(list, 399, 65, 445, 71, Graph::Blue)) << "MOON among the recordings";

    // One line a block (the S/N trace at the right edge left out), none after.
    for (int line = 0; line < blocks; ++line)
        EXPECT_TRUE(AnyOf(play, 0, 80 + line, 590, 80 + line, Graph::Blue)) << "line " << line;
    EXPECT_FALSE(AnyOf(play, 0, 80 + blocks + 1, 590, 330, Graph::Blue)) << blocks << " blocks";

    // The viewer shows the saved picture as giflib reads it, but for the waiting line.
    korvel_test::GifPicture saved;
    std::string error;
    ASSERT_TRUE(korvel_test::ReadGif(dir_.Path() / "MOON.gif", saved, error)) << error;
    ASSERT_EQ(saved.width, 640);
    ASSERT_EQ(saved.height, 350);
    int wrong = 0;
    for (int y = 0; y < 341; ++y)
        for (int x = 0; x < 640; ++x) wrong += view.At(x, y) != saved.indices[static_cast<std::size_t>(y) * 640 + x];
    EXPECT_EQ(wrong, 0);
}

}  // namespace
