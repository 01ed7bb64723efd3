// SPDX-License-Identifier: GPL-3.0-or-later
// A live device whose audio server dies and comes back, with a real server:
// a private PulseAudio in a temporary runtime directory, a 1200 Hz tone
// into its null sink, KORVEL on the sink's monitor; the server is killed,
// started again and the tone played again.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/PngRead.h"
#include "support/ScopedEnv.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"
#include "support/TextCount.h"
#include "support/WaterfallColumn.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using korvel_test::ScopedEnv;

const std::string kDevice = "Monitor of KORVEL-test";

// The program's full path on PATH; empty when it is not there.
std::string Find(const std::string& program) {
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return (fs::path(dir) / program);
    return "";
}

// A program running beside the test, both output streams into `log`.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& args, const fs::path& dir, const fs::path& log) {
        std::vector<std::string> text{program};
        text.insert(text.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : text) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ != 0) return;
        const int in = open("/dev/null", O_RDONLY), out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 || chdir(dir.c_str()) != 0)
            _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ~Child() { Stop(SIGKILL); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Signals it and waits for it; the exit code, -1 when a signal ended it.
    int Stop(int signal) {
        if (pid_ <= 0) return -1;
        kill(pid_, signal);
        return Wait(std::chrono::seconds(10));
    }
    // Waits at most `limit`, then kills it.
    int Wait(Clock::duration limit) {
        if (pid_ <= 0) return -1;
        int status = 0;
        for (const auto end = Clock::now() + limit; waitpid(pid_, &status, WNOHANG) == 0;) {
            if (Clock::now() > end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = 0;
};

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Seconds until `file` holds `text`, or a negative number after `limit_s`.
double SecondsUntil(const fs::path& file, const std::string& text, double limit_s) {
    const auto start = Clock::now();
    for (;;) {
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        if (Read(file).find(text) != std::string::npos) return s;
        if (s > limit_s) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// 40 s of a 1200 Hz tone, 16-bit mono at 44100 Hz.
void WriteTone(const fs::path& file) {
    constexpr std::uint32_t rate_hz = 44100, samples = rate_hz * 40, data_bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + data_bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate_hz), u32(rate_hz * 2), u16(2), u16(16);
    out << "data";
    u32(data_bytes);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 1200.0 * i / rate_hz))));
}

class LiveServer : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"pulseaudio", "pactl", "paplay"}) {
            tools_.push_back(Find(program));
            if (tools_.back().empty()) Unavailable(std::string(program) + " is not installed");
        }
        if (IsSkipped() || HasFatalFailure()) return;
        fs::create_directories(dir_.Path() / "run");
        fs::create_directories(dir_.Path() / "home");
        chmod((dir_.Path() / "run").c_str(), 0700);
        WriteTone(dir_.Path() / "tone.wav");
    }

    // Says why there is no server, and skips; on CI that is a failure.
    void Unavailable(const std::string& why) {
        if (std::getenv("CI") != nullptr) {
            FAIL() << why << " (scripts/deps.sh --tests installs PulseAudio)";
        } else {
            GTEST_SKIP() << why << ": no audio server for this test (scripts/deps.sh --tests installs PulseAudio)";
        }
    }

    // A server with the null sink, and the tone played into it. False when
    // the server does not come up.
    bool StartServer() {
        server_ = std::make_unique<Child>(
            tools_[0],
            std::vector<std::string>{
                "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr", "-L",
                "module-null-sink sink_name=korvel_test sink_properties=device.description=KORVEL-test", "-L",
                "module-native-protocol-unix auth-anonymous=1"},
            dir_.Path(), dir_.Path() / "server.log");
        for (int i = 0; i < 100; ++i) {
            if (korvel_test::RunProcess(tools_[1], {"info"}, dir_.Path(), 10).exit_code == 0) {
                tone_ = std::make_unique<Child>(tools_[2], std::vector<std::string>{"--device=korvel_test", "tone.wav"},
                                                dir_.Path(), dir_.Path() / "tone.log");
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    void KillServer() {
        server_->Stop(SIGKILL);
        tone_->Stop(SIGKILL);
    }

    korvel_test::TempDir dir_{"korvel-live-server"};
    // The server finds its runtime directory and the clients find it there.
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", (dir_.Path() / "run").string()};
    ScopedEnv home_{"HOME", (dir_.Path() / "home").string()};
    ScopedEnv server_name_{"PULSE_SERVER", nullptr};
    ScopedEnv driver_{"SDL_AUDIODRIVER", "pulseaudio"};
    // Under the sanitizers: the audio libraries' own leaks after a dead server.
    ScopedEnv leaks_{"LSAN_OPTIONS", "print_suppressions=0:suppressions=" KORVEL_TEST_DATA "/audio-libraries.lsan"};
    std::vector<std::string> tools_;
    std::unique_ptr<Child> server_, tone_;
};

TEST_F(LiveServer, AServerThatDiesIsSaidOnceAndTheToneIsHeardAgainWhenItIsBack) {
    if (!StartServer())
        return Unavailable("no PulseAudio server could be started:\n" + Read(dir_.Path() / "server.log"));
    // ClrScr once the device is back: every line in the snapshot is drawn after the return.
    std::ofstream(dir_.Path() / "input.txt") << "wait 15\nkey c\n";
    const fs::path err = dir_.Path() / "korvel.err";
    Child korvel(KORVEL_BINARY,
                 {"--headless", "--clock", "real", "--source", "live:" + kDevice, "--seconds", "25", "--script",
                  "input.txt", "--snapshot", "out.png", "--drive", "C=" + dir_.Path().string()},
                 dir_.Path(), err);

    std::this_thread::sleep_for(std::chrono::seconds(5));
    KillServer();
    const double lost_s = SecondsUntil(err, " is lost (", 10);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(StartServer()) << Read(dir_.Path() / "server.log");
    const double back_s = SecondsUntil(err, " is back (", 10);
    EXPECT_EQ(korvel.Wait(std::chrono::seconds(40)), 0) << Read(err);

    const std::string said = Read(err);
    std::cout << said << "lost " << lost_s << " s after the kill; back " << back_s << " s after the restart\n";
    EXPECT_GE(lost_s, 0) << said;
    EXPECT_LT(lost_s, 3) << "noticed within a few seconds";
    EXPECT_GE(back_s, 0) << said;
    EXPECT_LT(back_s, 5) << "the next attempt after the restart opens it";
    const std::string which = "capture device \"" + kDevice + "\"", source = "--source live:" + kDevice;
    EXPECT_EQ(said, "korvel: " + which + " is lost (the host stopped it; " + source +
                        "); the input is flat while it is opened again every 3 s\n"
                        "korvel: " +
                        which + " is back (" + source + "); capture resumes\n");

    // The lines drawn since ClrScr show the tone: bin 1200 / (8197 / 4096) in
    // the narrow band's 0.3 to 1.5 kHz is column 465, give or take its spread.
    korvel_test::Picture shot;
    ASSERT_TRUE(korvel_test::ReadPng((dir_.Path() / "out.png").string(), shot));
    const int column = korvel_test::StrongestColumn(shot, 80, 20);
    EXPECT_NEAR(column, 465, 6);
    int tone = 0, elsewhere = 0;
    for (int y = 80; y < 100; ++y) {
        tone += korvel_test::Strength(shot.At(column, y));
        elsewhere += korvel_test::Strength(shot.At(200, y));
    }
    EXPECT_GT(tone, elsewhere + 40) << "the tone stands out of the silence";
}

}  // namespace
