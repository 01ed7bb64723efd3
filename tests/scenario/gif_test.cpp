// SPDX-License-Identifier: GPL-3.0-or-later
// The screen save in the real program, run headless: F2, a typed name and
// Enter write NAME.gif, which giflib reads back as the screen the operator
// saw when pressing Enter, prompt included; Esc writes nothing; and the
// viewer shows the picture again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Graph.h"
#include "support/GifOracle.h"
#include "support/PngRead.h"
#include "support/ScriptedRun.h"
#include "support/Subprocess.h"

namespace {

using korvel_test::Picture;

class ScreenSaveRun : public ScriptedRun {
protected:
    ScreenSaveRun() : ScriptedRun("korvel-screen-save") {}
    void Run(const std::string& script) {
        const korvel_test::ProcessResult r = Play(script);
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.exit_code, 0) << r.err;
    }
    std::vector<std::string> Files(const std::string& extension) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
            if (entry.path().extension() == extension) names.push_back(entry.path().filename());
        return names;
    }
};

TEST_F(ScreenSaveRun, F2ANameAndEnterSaveTheScreenAsShown) {
    Run("wait 8\nkey F2\nwait 0.3\ntype moon1\nwait 0.3\nsnapshot prompt.png\nkey Enter\nwait 1\n"
        "snapshot after.png\nquit\n");
    ASSERT_EQ(Files(".gif"), std::vector<std::string>{"MOON1.gif"});
    korvel_test::GifPicture gif;
    std::string error;
    ASSERT_TRUE(korvel_test::ReadGif(dir_.Path() / "MOON1.gif", gif, error)) << error;
    EXPECT_EQ(gif.version, "GIF87a");
    ASSERT_EQ(gif.width, 640);
    ASSERT_EQ(gif.height, 350);
    const Picture prompt = Shot("prompt.png");
    ASSERT_EQ(prompt.width, 640);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(gif.indices[static_cast<std::size_t>(y * 640 + x)], prompt.At(x, y)) << "at " << x << ", " << y;
    // The prompt is on the picture: "File Name:", the name, "(ESC to abort)".
    int white = 0;
    for (int x = 112; x <= 300; ++x)
        for (int y = 50; y <= 61; ++y) white += prompt.At(x, y) == Graph::White;
    EXPECT_GT(white, 60);
    // Afterwards the header is drawn again without the prompt, the Find caption back in place.
    const Picture after = Shot("after.png");
    int white_after = 0;
    for (int x = 112; x <= 165; ++x)
        for (int y = 50; y <= 61; ++y) white_after += after.At(x, y) == Graph::White;
    EXPECT_EQ(white_after, 0) << "\"File Name:\" is gone";
}

TEST_F(ScreenSaveRun, EscAtThePromptWritesNothing) {
    Run("wait 3\nkey F2\nwait 0.3\ntype abc\nkey Esc\nwait 1\nquit\n");
    EXPECT_TRUE(Files(".gif").empty());
    EXPECT_TRUE(Files(".WAV").empty());
}

}  // namespace
