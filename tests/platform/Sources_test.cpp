// SPDX-License-Identifier: GPL-3.0-or-later
// The card's audio sources on their own: pacing, the simulated receiver,
// recordings, and the FIFO that carries a live device's samples.
#include <fftw3.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/SilenceSource.h"
#include "platform/sound/SimSource.h"
#include "platform/sound/SpscFifo.h"
#include "platform/sound/WavSource.h"
#include "support/Recording.h"

namespace {

using SoundCard::AudioSource;
using SoundCard::SimSource;
using SoundCard::WavSource;

constexpr std::uint32_t kPeriod_us = 122;
constexpr double kRate_hz = 1e6 / kPeriod_us;

std::vector<std::uint8_t> Take(AudioSource& source, std::size_t count) {
    std::vector<std::uint8_t> samples(count);
    source.Read(samples);
    return samples;
}

TEST(ClockedSourceTest, ReadyCountsWholePeriodsAndAPeriodChangeKeepsEarlierTimes) {
    SoundCard::SilenceSource source;
    EXPECT_EQ(source.Ready(1'000'000), 0u) << "nothing before the card starts it";
    source.SetPeriod(100, 5000);
    EXPECT_EQ(source.Ready(5000), 0u);
    EXPECT_EQ(source.Ready(5099), 0u);
    EXPECT_EQ(source.Ready(5100), 1u);
    EXPECT_EQ(source.Ready(6050), 10u);
    EXPECT_EQ(Take(source, 10), std::vector<std::uint8_t>(10, 128));
    EXPECT_EQ(source.Ready(6050), 0u);
    // The tenth sample was due at 6000: the new period counts from there.
    source.SetPeriod(200, 6050);
    EXPECT_EQ(source.Ready(6199), 0u);
    EXPECT_EQ(source.Ready(6200), 1u);
    source.Skip(1);
    EXPECT_EQ(source.Ready(6200), 0u);
    EXPECT_EQ(source.Ready(7000), 4u);
}

std::vector<std::uint8_t> SimSamples(std::uint64_t seed, std::uint64_t first, std::size_t count) {
    SimSource source(seed);
    source.SetPeriod(kPeriod_us, 0);
    source.Skip(first);
    return Take(source, count);
}

TEST(SimSourceTest, SamplesDependOnSeedAndIndexAlone) {
    const auto whole = SimSamples(3, 0, 20000);
    EXPECT_EQ(SimSamples(3, 0, 20000), whole);
    EXPECT_NE(SimSamples(4, 0, 20000), whole);
    // Read in odd pieces with gaps: the same samples at the same places.
    SimSource pieces(3);
    pieces.SetPeriod(kPeriod_us, 0);
    std::size_t at = 0;
    for (std::size_t piece : {1u, 1000u, 3u, 4096u, 777u}) {
        const auto got = Take(pieces, piece);
        ASSERT_TRUE(std::equal(got.begin(), got.end(), whole.begin() + static_cast<std::ptrdiff_t>(at))) << at;
        at += piece;
        pieces.Skip(999);
        at += 999;
    }
}

// Samples [start, start + count) of a run whose card goes from 122 us to
// 100 us at sample kChangeAt, skipping to start and reading from there.
constexpr std::uint64_t kChangeAt = 3000;  // inside the first block

std::vector<std::uint8_t> ReadAcrossARateChange(std::uint64_t start, std::size_t count) {
    SimSource source(7);
    source.SetPeriod(kPeriod_us, 0);
    source.Skip(std::min(start, kChangeAt));
    std::vector<std::uint8_t> samples;
    if (start < kChangeAt) samples = Take(source, kChangeAt - start);
    source.SetPeriod(100, 0);
    source.Skip(start > kChangeAt ? start - kChangeAt : 0);
    const auto rest = Take(source, count - samples.size());
    samples.insert(samples.end(), rest.begin(), rest.end());
    return samples;
}

TEST(SimSourceTest, AReadStartingAnywhereMatchesOneFromTheStart) {
    // Starts at, just before and just after the block edges, on both sides of
    // a rate change that falls inside a block.
    constexpr std::uint64_t B = SimSource::kBlock;
    constexpr std::size_t kCount = kChangeAt + B;  // from any start, past the change and a block edge
    const auto whole = ReadAcrossARateChange(0, kChangeAt + 3 * B + kCount);
    for (std::uint64_t start : {std::uint64_t{1}, B - 1, B, B + 1, kChangeAt - 1, kChangeAt, kChangeAt + 1,
                                kChangeAt + B - 1, kChangeAt + B, kChangeAt + 2 * B + 17}) {
        const auto got = ReadAcrossARateChange(start, kCount);
        ASSERT_LE(start + got.size(), whole.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin() + static_cast<std::ptrdiff_t>(start)))
            << "from " << start;
    }
}

// FNV-1a: a short stand-in for thousands of samples.
std::uint64_t Digest(const std::vector<std::uint8_t>& samples) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::uint8_t s : samples) hash = (hash ^ s) * 0x100000001B3ull;
    return hash;
}

TEST(SimSourceTest, SamplesArePinned) {
    // Reproducible runs, and the snapshots and figures taken from sim runs,
    // rely on these exact samples. A change to the receiver that moves them
    // must be meant: renew them in the same change and say so.
    EXPECT_EQ(SimSamples(1, 0, 8), (std::vector<std::uint8_t>{132, 138, 135, 131, 132, 115, 93, 111}));
    struct Case {
        std::uint64_t seed, first;
        std::size_t count;
        std::uint64_t digest;
    };
    for (const Case c : {Case{1, 0, 8192, 2966139588326654747u}, Case{1, 10'000'000, 4096, 6608328411902553596u},
                         Case{99, 123'457, 777, 14924815769116285360u}}) {
        EXPECT_EQ(Digest(SimSamples(c.seed, c.first, c.count)), c.digest) << "seed " << c.seed << " from " << c.first;
    }
    EXPECT_EQ(Digest(ReadAcrossARateChange(kChangeAt - 100, 4096)), 9147348647110566641u) << "across a rate change";
}

// Power spectrum of a 4096-sample block (bins of rate / 4096, about 2 Hz).
std::vector<double> Spectrum(const std::vector<std::uint8_t>& block) {
    const int n = static_cast<int>(block.size());
    std::vector<double> in(block.begin(), block.end());
    for (double& x : in) x -= 128;
    std::vector<fftw_complex> out(static_cast<std::size_t>(n / 2 + 1));
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in.data(), out.data(), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    std::vector<double> power(out.size());
    for (std::size_t k = 0; k < out.size(); ++k) power[k] = out[k][0] * out[k][0] + out[k][1] * out[k][1];
    return power;
}

std::size_t Bin(double hz, double rate_hz = kRate_hz) {
    return static_cast<std::size_t>(std::lround(hz * 4096 / rate_hz));
}

struct Line {
    double peak_hz;
    double sn_db;  // peak bin over the median bin of the band
};

Line CarrierLine(const std::vector<std::uint8_t>& block, double rate_hz = kRate_hz) {
    const auto power = Spectrum(block);
    const auto first = power.begin() + static_cast<std::ptrdiff_t>(Bin(190, rate_hz));
    const auto last = power.begin() + static_cast<std::ptrdiff_t>(Bin(2750, rate_hz));
    const auto peak = std::max_element(first, last);
    std::vector<double> band(first, last);
    std::nth_element(band.begin(), band.begin() + static_cast<std::ptrdiff_t>(band.size() / 2), band.end());
    const double median = band[band.size() / 2];
    return {static_cast<double>(peak - power.begin()) * rate_hz / 4096, 10 * std::log10(*peak / median)};
}

TEST(SimSourceTest, CarrierNearOneKilohertzStandsClearOfTheNoise) {
    double sum_db = 0;
    int blocks = 0;
    for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
        for (double at_s : {0.0, 7.5, 40.0, 300.0, 1234.5}) {
            const auto block = SimSamples(seed, static_cast<std::uint64_t>(at_s * kRate_hz), 4096);
            const Line line = CarrierLine(block);
            SCOPED_TRACE("seed " + std::to_string(seed) + " at " + std::to_string(at_s) + " s");
            EXPECT_NEAR(line.peak_hz, 1000, 30);
            EXPECT_GT(line.sn_db, 8);
            sum_db += line.sn_db;
            ++blocks;
        }
    }
    const double mean_db = sum_db / blocks;
    RecordProperty("mean_sn_db", std::to_string(mean_db));
    std::printf("sim carrier over median bin: %.1f dB on average\n", mean_db);
    EXPECT_GT(mean_db, 10);
    EXPECT_LT(mean_db, 20);
}

TEST(SimSourceTest, AtAnotherRateTheCarrierStaysNearOneKilohertz) {
    for (std::uint32_t period_us : {100u, 150u}) {
        SCOPED_TRACE(period_us);
        SimSource source(2);
        source.SetPeriod(kPeriod_us, 0);
        source.Skip(60'000);
        source.SetPeriod(period_us, 0);
        source.Skip(1000);
        const Line line = CarrierLine(Take(source, 4096), 1e6 / period_us);
        EXPECT_NEAR(line.peak_hz, 1000, 30);
        EXPECT_GT(line.sn_db, 8);
    }
}

TEST(SimSourceTest, CarrierDriftsAFewHertzAMinute) {
    std::vector<double> peaks;
    for (int minute = 0; minute <= 30; ++minute)
        peaks.push_back(CarrierLine(SimSamples(5, static_cast<std::uint64_t>(minute * 60 * kRate_hz), 4096)).peak_hz);
    for (std::size_t i = 1; i < peaks.size(); ++i)
        EXPECT_LE(std::abs(peaks[i] - peaks[i - 1]), 8) << i;  // 3.1 Hz and a bin either way
    const auto [low, high] = std::minmax_element(peaks.begin(), peaks.end());
    EXPECT_GT(*high - *low, 10) << "in half an hour the carrier moves";
}

TEST(SimSourceTest, NoiseIsModerateBandLimitedAndNeverClips) {
    const auto samples = SimSamples(11, 0, static_cast<std::size_t>(60 * kRate_hz));
    double sum_squares = 0;
    for (std::uint8_t s : samples) sum_squares += (s - 128.0) * (s - 128.0);
    const double rms = std::sqrt(sum_squares / static_cast<double>(samples.size()));
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    RecordProperty("noise_rms", std::to_string(rms));
    EXPECT_GT(rms, 8);
    EXPECT_LT(rms, 15);
    EXPECT_GT(*low, 60);
    EXPECT_LT(*high, 196);
    // Average power inside the band against below 80 Hz and above 3600 Hz.
    std::vector<double> in_band, outside;
    for (std::size_t at = 0; at + 4096 <= samples.size(); at += 4096 * 8) {
        const auto power = Spectrum({samples.begin() + static_cast<std::ptrdiff_t>(at),
                                     samples.begin() + static_cast<std::ptrdiff_t>(at + 4096)});
        for (std::size_t k = 1; k < power.size(); ++k) {
            if (k >= Bin(300) && k <= Bin(2500) && (k < Bin(950) || k > Bin(1050))) in_band.push_back(power[k]);
            if (k <= Bin(80) || k >= Bin(3600)) outside.push_back(power[k]);
        }
    }
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return sum / static_cast<double>(v.size());
    };
    EXPECT_GT(10 * std::log10(mean(in_band) / mean(outside)), 20);
}

class WavSourceTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path_); }

    // Writes a recording of the given frames, channels interleaved.
    void Write(int rate_hz, int channels, int format, const std::vector<double>& frames) {
        ASSERT_TRUE(korvel_test::WriteRecording(path_, rate_hz, frames, channels, format));
    }

    std::unique_ptr<WavSource> Open(std::uint32_t period_us) {
        auto source = WavSource::Open(path_.string());
        if (source) source->SetPeriod(period_us, 0);
        return source;
    }

    std::filesystem::path path_ =
        std::filesystem::temp_directory_path() / ("sources_" + std::to_string(getpid()) + ".wav");
};

TEST_F(WavSourceTest, ToneKeepsItsFrequencyWhenResampled) {
    std::vector<double> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5 * std::sin(2 * std::numbers::pi * 500 * i / 44100.0);
    Write(44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, tone);
    auto source = Open(kPeriod_us);
    ASSERT_NE(source, nullptr);
    const auto block = Take(*source, 4096);
    const auto power = Spectrum(block);
    const auto peak = std::max_element(power.begin() + 1, power.end()) - power.begin();
    EXPECT_NEAR(static_cast<double>(peak) * kRate_hz / 4096, 500, 2.1);
    const auto [low, high] = std::minmax_element(block.begin(), block.end());
    EXPECT_NEAR(*high, 192, 1);
    EXPECT_NEAR(*low, 64, 1);
}

TEST_F(WavSourceTest, WhatLiesAboveTheCardsHalfRateDoesNotFoldIntoTheBand) {
    // 6 kHz would land at 8197 - 6000 = 2197 Hz, inside the band; 2 kHz stays.
    struct Case {
        double tone_hz;
        int swing;  // counts either side of 128
    };
    for (const Case c : {Case{6000, 0}, Case{5500, 0}, Case{2000, 64}}) {
        SCOPED_TRACE(c.tone_hz);
        std::vector<double> tone(48000);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5 * std::sin(2 * std::numbers::pi * c.tone_hz * static_cast<double>(i) / 48000.0);
        Write(48000, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, tone);
        auto source = Open(kPeriod_us);
        ASSERT_NE(source, nullptr);
        source->Skip(100);  // past the file's sudden start
        const auto block = Take(*source, 4096);
        const auto [low, high] = std::minmax_element(block.begin(), block.end());
        EXPECT_NEAR(*high, 128 + c.swing, 1);
        EXPECT_NEAR(*low, 128 - c.swing, 1);
    }
}

TEST_F(WavSourceTest, StereoIsMixedToMonoAndTheEndIsSilence) {
    // Left and right in opposite phase cancel; their common part remains.
    std::vector<double> frames;
    for (int i = 0; i < 8000; ++i) {
        const double tone = 0.4 * std::sin(i * 0.3);
        frames.push_back(0.25 + tone);
        frames.push_back(0.25 - tone);
    }
    Write(8000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, frames);
    auto source = Open(125);  // the file's own rate: no resampling
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Take(*source, 8000), std::vector<std::uint8_t>(8000, 160));
    EXPECT_EQ(Take(*source, 5000), std::vector<std::uint8_t>(5000, 128));
}

TEST_F(WavSourceTest, RecordingPlaysInFileTimeAcrossARateChangeAndSkips) {
    // An 8-bit ramp the card's samples can be traced back to.
    std::vector<double> ramp;
    for (int i = 0; i < 20000; ++i) ramp.push_back(((i % 200) - 100) / 127.0);  // exact bytes once written
    Write(8000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, ramp);
    auto source = Open(125);
    ASSERT_NE(source, nullptr);
    auto frame_byte = [](int frame) { return static_cast<std::uint8_t>(28 + frame % 200); };
    const auto first = Take(*source, 800);
    for (int i = 0; i < 800; ++i) ASSERT_EQ(first[i], frame_byte(i)) << i;
    // Half the rate: every other frame, going on from frame 800. The card is
    // now slower than the file, so the ramp is low-passed: only its straight
    // part, away from the jump at frame 800, is every other frame exactly.
    source->SetPeriod(250, 100'000);
    const auto slower = Take(*source, 50);
    for (int i = 20; i < 50; ++i) ASSERT_EQ(slower[i], frame_byte(800 + 2 * i)) << i;
    // A skip over a chunk boundary lands where time says.
    source->Skip(5000);
    EXPECT_EQ(Take(*source, 1)[0], frame_byte(800 + 2 * 5050));
}

TEST_F(WavSourceTest, UnreadableFileIsRefusedWithTheLibrarysMessage) {
    {
        std::FILE* junk = std::fopen(path_.c_str(), "w");
        ASSERT_NE(junk, nullptr);
        std::fputs("not a recording", junk);
        std::fclose(junk);
    }
    std::string why;
    EXPECT_EQ(WavSource::Open(path_.string(), &why), nullptr);
    EXPECT_EQ(why, "Format not recognised.") << "libsndfile's reason";
}

TEST(SpscFifoTest, KeepsOrderAcrossTheWrapAndDropsWhatDoesNotFit) {
    SoundCard::SpscFifo<int, 8> fifo;
    const std::vector<int> five{1, 2, 3, 4, 5};
    EXPECT_EQ(fifo.Push(five), 5u);
    std::vector<int> out(3);
    EXPECT_EQ(fifo.Pop(out), 3u);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fifo.Push(five), 5u);  // wraps
    EXPECT_EQ(fifo.Push(five), 1u) << "full at 8";
    EXPECT_EQ(fifo.Size(), 8u);
    EXPECT_EQ(fifo.Drop(2), 2u);  // 4 and 5
    out.assign(10, 0);
    EXPECT_EQ(fifo.Pop(out), 6u);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 6), (std::vector<int>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(fifo.Pop(out), 0u);
    EXPECT_EQ(fifo.Drop(1), 0u);
}

TEST(SpscFifoTest, TwoThreadsPassASequenceIntact) {
    SoundCard::SpscFifo<std::uint32_t, 256> fifo;
    constexpr std::uint32_t kCount = 2'000'000;
    std::thread producer([&] {
        std::uint32_t next = 0;
        std::vector<std::uint32_t> batch;
        while (next < kCount) {
            batch.clear();
            for (std::uint32_t i = 0; i < 37 && next + i < kCount; ++i) batch.push_back(next + i);
            next += static_cast<std::uint32_t>(fifo.Push(batch));
        }
    });
    std::uint32_t expected = 0;
    bool in_order = true;
    std::vector<std::uint32_t> out(50);
    while (expected < kCount) {
        const std::size_t got = fifo.Pop(out);
        for (std::size_t i = 0; i < got; ++i) in_order = in_order && out[i] == expected++;
    }
    producer.join();
    EXPECT_TRUE(in_order);
    EXPECT_EQ(fifo.Size(), 0u);
}

}  // namespace
