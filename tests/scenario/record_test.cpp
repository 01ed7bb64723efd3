// Recording in scripted runs of the real program: R switches the ring on,
// Buffer.DAT is there under its name all through the run, survives a kill,
// and the next start creates it again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;

class RecordRun : public ScriptedRun {
protected:
    RecordRun() : ScriptedRun("korvel-record") {}
    fs::path Ring() const { return dir_.Path() / "Buffer.DAT"; }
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

}  // namespace
