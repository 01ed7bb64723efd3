// SPDX-License-Identifier: GPL-3.0-or-later
// Recording in scripted runs of the real program: R switches the ring on,
// Buffer.DAT is there under its name all through the run, survives a kill,
// and the next start creates it again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/GifOracle.h"
#include "support/Recording.h"
#include "support/ScriptedRun.h"
#include <sndfile.h>

namespace {

namespace fs = std::filesystem;

class RecordRun : public ScriptedRun {
protected:
    RecordRun() : ScriptedRun("korvel-record") {}
    fs::path Ring() const { return dir_.Path() / "Buffer.DAT"; }
    // The samples of a WAV file as libsndfile reads them, after checking its format.
    std::vector<std::uint8_t> WavSamples(const std::string& name) {
        SF_INFO info{};
        SNDFILE* f = sf_open((dir_.Path() / name).c_str(), SFM_READ, &info);
        if (f == nullptr) {
            ADD_FAILURE() << name << ": " << sf_strerror(nullptr);
            return {};
        }
        EXPECT_EQ(info.samplerate, 8192) << name;
        EXPECT_EQ(info.channels, 1) << name;
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << name;
        std::vector<short> read(static_cast<std::size_t>(info.frames));
        EXPECT_EQ(sf_read_short(f, read.data(), info.frames), info.frames);
        sf_close(f);
        std::vector<std::uint8_t> samples;
        for (short v : read) samples.push_back(static_cast<std::uint8_t>((v >> 8) + 128));
        return samples;
    }
    std::uintmax_t RingSize() const {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(Ring(), ec);
        return ec ? 0 : size;
    }
};

TEST_F(RecordRun, TheRingSurvivesAKillAndTheNextStartMakesItAfresh) {
    std::ofstream(dir_.Path() / "input.txt") << "key r\nwait 100000\n";
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir_.Path().c_str()) != 0) _exit(127);
        execl(KORVEL_BINARY, KORVEL_BINARY, "--headless", "--clock", "sim", "--source", "sim", "--script", "input.txt",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    // Killed once twenty blocks are on the disk.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (RingSize() < 20 * 4096 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_GE(RingSize(), 20u * 4096u) << "the recorded blocks stay";

    // A start with recording off: the ring is there again, empty.
    auto r = Play("", {"--passes", "5"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_TRUE(fs::exists(Ring()));
    EXPECT_EQ(RingSize(), 0u);

    // With R it records one block a pass, whole blocks only.
    r = Play("key r\n", {"--passes", "30"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_GE(RingSize(), 25u * 4096u);
    EXPECT_LE(RingSize(), 30u * 4096u);
    EXPECT_EQ(RingSize() % 4096, 0u);
}

// F2 with recording on saves the picture and the ring; a drag over the
// waterfall and F2 save a picture and the audio behind the box's rows,
// which is the same audio the whole ring holds there.
TEST_F(RecordRun, F2AndASelectionSavePicturesWithTheirAudio) {
    const auto r = Play(
        "key r\nwait 20\n"
        "key F2\nwait 0.5\ntype whole\nkey Enter\nwait 2\n"
        "drag left 150 90 400 110\nwait 0.3\nsnapshot box.png\nkey F2\nwait 0.5\ntype sel\nkey Enter\nwait 1\n"
        "snapshot after.png\nquit\n");
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    for (const char* gif : {"WHOLE.gif", "SEL.gif"}) {
        korvel_test::GifPicture picture;
        std::string error;
        ASSERT_TRUE(korvel_test::ReadGif(dir_.Path() / gif, picture, error)) << gif << ": " << error;
        EXPECT_EQ(picture.width, 640);
        EXPECT_EQ(picture.height, 350);
    }
    // About 40 blocks since R: all of them, in one piece.
    const auto whole = WavSamples("WHOLE.WAV");
    EXPECT_GE(whole.size(), 38u * 4096u);
    EXPECT_LE(whole.size(), 42u * 4096u);
    EXPECT_EQ(whole.size() % 4096, 0u);
    // Rows 10..30: their 21 blocks, from the ring's eleventh (row 0 holds the first).
    const auto sel = WavSamples("SEL.WAV");
    ASSERT_EQ(sel.size(), 21u * 4096u);
    EXPECT_TRUE(std::equal(sel.begin(), sel.end(), whole.begin() + 10 * 4096)) << "the same audio as the ring's";

    // The box over the waterfall while F2 is awaited, gone afterwards.
    const korvel_test::Picture box = Shot("box.png"), after = Shot("after.png");
    EXPECT_EQ(box.At(300, 90), 7);
    EXPECT_EQ(box.At(150, 100), 7);
    EXPECT_NE(after.At(150, 100), 7);
}

// The record drive fills up: one write of the ring comes out short, the
// rest fail. A selection over rows recorded before and after that is still
// exported, from what the ring holds, and the run ends in order. The file size limit
// stands for the full drive: it holds for every file of the run, so the
// picture (a steady tone draws a plain one) and the WAV are kept small.
TEST_F(RecordRun, AFullRecordDriveDoesNotStopTheNextExport) {
    ASSERT_TRUE(korvel_test::WriteRecording(dir_.Path() / "tone.wav", 8000, korvel_test::Tone(8000, 1000, 60)));
    std::ofstream(dir_.Path() / "input.txt") << "key r\nwait 20\ndrag left 300 90 400 102\nwait 0.2\nkey F2\nwait 0.5\n"
                                                "type sel\nkey Enter\nwait 1\nquit\n";
    constexpr rlim_t kLimit = 20 * 4096 + 100;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    limited.rlim_cur = kLimit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);  // both go to the child
    const auto r = korvel_test::RunProcess(
        KORVEL_BINARY, {"--headless", "--clock", "sim", "--source", "wav:tone.wav", "--script", "input.txt"},
        dir_.Path(), 120);
    signal(SIGXFSZ, old_handler);
    setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(RingSize(), kLimit) << "about 40 blocks recorded, 20 and a bit kept";
    // Rows 10..22: blocks 10..19, the 100 bytes of block 20, nothing of 21 and 22.
    const auto sel = WavSamples("SEL.WAV");
    std::ifstream ring_file(Ring(), std::ios::binary);
    const std::vector<std::uint8_t> ring{std::istreambuf_iterator<char>(ring_file), std::istreambuf_iterator<char>()};
    ASSERT_EQ(sel.size(), 10u * 4096u + 100u);
    EXPECT_TRUE(std::equal(sel.begin(), sel.end(), ring.begin() + 10 * 4096));
}

}  // namespace
