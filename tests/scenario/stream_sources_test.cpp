// SPDX-License-Identifier: GPL-3.0-or-later
// Audio from SDR programs: the real program hearing a tone sent as UDP
// datagrams, piped into standard input, or read from a raw PCM file, with
// the measurement log saying what "Max Freq" read at each line.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Subprocess.h"
#include "support/TempDir.h"

namespace {

// Starts the real program headless in a temporary directory, feeds it a sine tone by one of three
// routes, and judges the run by exit code, standard error and logged peaks. Run blocks until the
// program ends, so the live routes need a second thread: the datagram test puts the program on it,
// the pipe test the writer. Peaks and RowsAt then turn run.csv into a count of rows within one
// bin, about 2.001 Hz, of the tone.
constexpr double kBin_hz = 8197.0 / 4096;  // the card's rate over the transform's length

// Peak frequencies of the log's rows, in order.
std::vector<int> Peaks(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::string line;
    std::getline(in, line);  // the header
    std::vector<int> peaks;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string field;
        // Each pass overwrites `field`, so the third column is what remains. A missing log yields
        // no rows rather than an error.
        for (int i = 0; i < 3; ++i) std::getline(fields, field, ',');
        peaks.push_back(std::stoi(field));
    }
    return peaks;
}

int RowsAt(const std::vector<int>& peaks, double tone_hz) {
    int n = 0;
    // Adds 1 for each match. With a tone of 1234 the whole numbers 1232 to 1236 count.
    for (int peak : peaks) n += std::fabs(peak - tone_hz) <= kBin_hz;
    return n;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // Stepping by the length of `what` counts matches that do not overlap, and needs `what` to be
    // non-empty or the search would never advance.
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
}

// 16-bit little-endian samples of a tone.
std::vector<std::uint8_t> ToneS16(double tone_hz, int rate_hz, double seconds) {
    std::vector<std::uint8_t> bytes;
    for (long i = 0; i < std::lround(seconds * rate_hz); ++i) {
        const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * tone_hz * i / rate_hz));
        // Low byte first: a sample of -2 is 0xFFFE and goes out as FE, FF.
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return bytes;
}

// A UDP port nobody uses now.
std::uint16_t FreePort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, which asks the system to pick a free one; getsockname then reads
    // back its choice.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

class StreamSources : public ::testing::Test {
protected:
    korvel_test::ProcessResult Run(const std::vector<std::string>& args, int stdin_fd = -1, int timeout_s = 60) {
        std::vector<std::string> all = {"--headless", "--log", "run.csv"};
        all.insert(all.end(), args.begin(), args.end());
        return korvel_test::RunProcess(KORVEL_BINARY, all, dir_.Path(), timeout_s, stdin_fd);
    }
    korvel_test::TempDir dir_{"korvel-streams"};
};

TEST_F(StreamSources, AToneInDatagramsReadsAsMaxFreqAndItsStopIsSaidOnce) {
    const std::uint16_t port = FreePort();
    // The async policy forces a thread at once. A deferred run would start only at run.get(),
    // after the last datagram had gone.
    auto run = std::async(std::launch::async, [&] {
        return Run({"--source", "udp:" + std::to_string(port), "--seconds", "10"});
    });
    // Ten milliseconds a datagram at 48000 Hz, on time, for four seconds;
    // two datagrams among them end inside a sample.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Gives the program time to open its port, since datagrams sent to a port without a listener
    // are lost.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const std::vector<std::uint8_t> tone = ToneS16(1234, 48000, 4);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t at = 0, n = 0; at < tone.size(); at += 960, ++n) {
        // `at` still moves by 960, so the odd 961st byte is sent again as the first byte of the
        // next datagram, which therefore starts on a whole sample.
        const std::size_t size = n == 100 || n == 200 ? 961 : 960;
        sendto(fd, tone.data() + at, std::min(size, tone.size() - at), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        // Each deadline is counted from `start`, so a late wake-up does not delay all later
        // datagrams.
        std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * (n + 1)));
    }
    close(fd);
    const auto r = run.get();
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<int> peaks = Peaks(dir_.Path() / "run.csv");
    // A transform of 4096 samples at 8197 a second spans about half a second, so four seconds of
    // tone make about eight rows.
    EXPECT_GE(RowsAt(peaks, 1234), 5) << r.err;
    EXPECT_LE(RowsAt(peaks, 1234), 9);
    // The tone stops about five seconds before the run does, time enough for a repeated message to
    // show.
    EXPECT_EQ(Occurrences(r.err, "no samples"), 1u) << r.err;
    EXPECT_NE(r.err.find("2 datagrams not a whole number of samples"), std::string::npos) << r.err;
}

TEST_F(StreamSources, AToneOnStandardInputIsPlayedInRealTimeAndItsEndIsSaid) {
    int ends[2];
    // Close-on-exec keeps the write end out of the started program; holding it there would keep
    // the end of the stream from ever arriving.
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    // Three seconds of tone written as fast as the pipe takes them: the
    // analyser reads them at the card's pace and loses none.
    std::thread writer([&] {
        const std::vector<std::uint8_t> tone = ToneS16(777, 48000, 3);
        for (std::size_t at = 0; at < tone.size();) {
            // A pipe may take only part of the 288000 bytes and blocks when full, hence the thread
            // and the advance by `n`.
            const ssize_t n = write(ends[1], tone.data() + at, tone.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        // Closing the last write end is what the reader sees as end of stream.
        close(ends[1]);
    });
    const auto r = Run({"--source", "pcm:-", "--seconds", "7"}, ends[0]);
    writer.join();
    close(ends[0]);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<int> peaks = Peaks(dir_.Path() / "run.csv");
    EXPECT_GE(RowsAt(peaks, 777), 4) << r.err;
    EXPECT_LE(RowsAt(peaks, 777), 7);
    EXPECT_EQ(Occurrences(r.err, "korvel: "), 1u) << r.err;
    EXPECT_NE(r.err.find("the stream is lost (the stream ended; --source pcm:-)"), std::string::npos) << r.err;
}

TEST_F(StreamSources, ARawFileInEachFormatIsARecordingThatEnds) {
    struct Case {
        const char* format;
        int rate_hz, sample_bytes;
        const char* said;  // on standard error besides the end
    };
    for (const Case& c :
         {Case{"s16le", 48000, 2, "its last byte is left out"}, Case{"u8", 8000, 1, ""}, Case{"f32le", 44100, 4, ""}}) {
        SCOPED_TRACE(c.format);
        std::vector<std::uint8_t> bytes;
        const double tone_hz = 1500;
        for (int i = 0; i < 3 * c.rate_hz; ++i) {
            const double v = 0.3 * std::sin(2 * std::numbers::pi * tone_hz * i / c.rate_hz);
            // Unsigned samples rest at 128; with a peak of 0.3 they run from 90 to 166.
            if (c.sample_bytes == 1) bytes.push_back(static_cast<std::uint8_t>(std::lround(128 + 127 * v)));
            if (c.sample_bytes == 2) {
                const auto s = static_cast<std::int16_t>(std::lround(32767 * v));
                bytes.insert(bytes.end(),
                             {static_cast<std::uint8_t>(s & 0xFF), static_cast<std::uint8_t>((s >> 8) & 0xFF)});
            }
            if (c.sample_bytes == 4) {
                // Now and then a value no receiver sends.
                const float f = i % 1000 == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(v);
                std::uint8_t b[4];
                std::memcpy(b, &f, 4);
                bytes.insert(bytes.end(), b, b + 4);
            }
        }
        // Makes 288001 bytes, still three seconds of whole samples.
        if (c.sample_bytes == 2) bytes.push_back(0x7F);  // cut inside a sample
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the program opens it.
        std::ofstream(dir_.Path() / "rx.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Without this, a run that wrote no log could pass on the rows of the case before.
        std::filesystem::remove(dir_.Path() / "run.csv");
        const std::string source = "pcm:rx.raw:" + std::to_string(c.rate_hz) + ":" + c.format;
        // No --seconds here: the end of the recording has to end the run.
        const auto r = Run({"--clock", "sim", "--source", source});
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_NE(r.err.find("the recording rx.raw ended after 3 s"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_GE(RowsAt(Peaks(dir_.Path() / "run.csv"), tone_hz), 5);
    }
}

}  // namespace
