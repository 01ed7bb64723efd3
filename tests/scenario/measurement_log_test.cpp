// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement log (--log) of the real program: a row per waterfall line
// with the readouts the screen shows, appended across runs, whole after a
// kill, following playback, and a write failure that does not stop the run.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Graph.h"
#include "support/ExportedWav.h"
#include "support/ProgramState.h"
#include "support/Recording.h"
#include "support/ScriptedRun.h"

namespace {

using korvel_test::Picture;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kHeader = "utc,pass,peak_hz,sn_db,colour_level,colour,band,integration,gate,az_deg,el_deg,source";
enum Column { kUtc, kPass, kPeak, kSn, kLevel, kColour, kBand, kInteg, kGate, kAz, kEl, kSource, kColumns };

// The log's lines; the header apart. No field of these runs holds a comma.
Rows ReadLog(const std::filesystem::path& path, std::string* header = nullptr) {
    std::ifstream in(path);
    Rows rows;
    std::string line;
    if (std::getline(in, line) && header) *header = line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
        if (!line.empty() && line.back() == ',') fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

// Seconds of the day of an ISO 8601 UTC stamp such as 2026-12-22T12:00:01.503Z.
double SecondsOfDay(const std::string& utc) {
    EXPECT_EQ(utc.size(), 24u) << utc;
    EXPECT_EQ(utc.back(), 'Z') << utc;
    if (utc.size() != 24) return -1;
    return std::stoi(utc.substr(11, 2)) * 3600 + std::stoi(utc.substr(14, 2)) * 60 + std::stod(utc.substr(17, 6));
}

// Non-black pixels of the S/N readout's box.
std::vector<bool> ReadoutInk(const Picture& p) {
    std::vector<bool> ink;
    for (int y = 41; y <= 48; ++y)
        for (int x = 580; x <= 602; ++x) ink.push_back(p.At(x, y) != Graph::Black);
    return ink;
}

// The readout as the graphics library draws the text there.
std::vector<bool> ReadoutInk(const std::string& text) {
    korvel_test::StartGraphics();
    Graph::SetViewPort(580, 41, 602, 48, true);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetColor(Graph::Yellow);
    Graph::OutTextXY(11, 4, text);
    Graph::SetViewPort(0, 0, 639, 349, true);
    std::vector<bool> ink;
    for (int y = 41; y <= 48; ++y)
        for (int x = 580; x <= 602; ++x)
            ink.push_back(Graph::GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) != Graph::Black);
    Graph::CloseGraph();
    return ink;
}

class MeasurementLog : public ScriptedRun {
protected:
    MeasurementLog() : ScriptedRun("korvel-measurement-log") {}
    std::filesystem::path Log() { return dir_.Path() / "run.csv"; }
    // A 1000 Hz tone in noise, fading in and out so the S/N moves.
    void WriteTone() {
        std::vector<double> frames = korvel_test::Tone(48000, 1000, 40, 0.05);
        std::mt19937 noise(7);
        std::normal_distribution<double> gauss(0, 0.1);
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] =
                frames[i] * (1 + 0.8 * std::sin(2 * M_PI * 0.5 * static_cast<double>(i) / 48000)) + gauss(noise);
        ASSERT_TRUE(korvel_test::WriteRecording(dir_.Path() / "tone.wav", 48000, frames));
    }
};

TEST_F(MeasurementLog, SixtyPassesOfAToneGiveSixtyRowsThatAgreeWithTheScreen) {
    WriteTone();
    const auto r =
        Play("", {"--source", "wav:tone.wav", "--passes", "60", "--log", "run.csv", "--snapshot", "end.png"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string header;
    const Rows rows = ReadLog(Log(), &header);
    EXPECT_EQ(header, kHeader);
    ASSERT_EQ(rows.size(), 60u);
    const Picture end = Shot("end.png");
    const double pass_s = 4096.0 / 8197;  // the card's block at time constant 134
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        ASSERT_EQ(row.size(), static_cast<std::size_t>(kColumns)) << i;
        EXPECT_EQ(row[kPass], std::to_string(i + 1));
        EXPECT_EQ(row[kColour], "manual");
        EXPECT_EQ(row[kLevel], "150");
        EXPECT_EQ(row[kBand], "narrow");
        EXPECT_EQ(row[kInteg], "20");
        EXPECT_EQ(row[kGate], "off");
        EXPECT_EQ(row[kAz], "");
        EXPECT_EQ(row[kSource], "wav:tone.wav");
        EXPECT_NEAR(std::stoi(row[kPeak]), 1000, 2) << "row " << i + 1;  // a bin is 2 Hz
        if (i > 0) {
            EXPECT_NEAR(SecondsOfDay(row[kUtc]) - SecondsOfDay(rows[i - 1][kUtc]), pass_s, 0.006) << "row " << i + 1;
        }
        // The S/N graph: the line's S/N, one pixel a dB leftwards from the right
        // edge, at the line's row; reference dots every tenth row.
        const int x = 639 - std::max(std::stoi(row[kSn]), 0), y = 80 + static_cast<int>(i);
        const bool dot = i % 10 == 0 && (x == 609 || x == 619 || x == 629);
        EXPECT_EQ(end.At(x, y), dot ? Graph::Yellow : Graph::LightCyan) << "row " << i + 1 << " S/N " << row[kSn];
    }
    // The program's clock with no offset from UTC set: the sim clock's start.
    EXPECT_EQ(rows.front()[kUtc].substr(0, 20), "2026-12-22T12:00:00.");
    // The readout shows the last line's number.
    EXPECT_EQ(ReadoutInk(end), ReadoutInk(rows.back()[kSn])) << rows.back()[kSn];
}

TEST_F(MeasurementLog, AKilledRunLeavesWholeRowsAndTheNextRunAppends) {
    // The real clock, killed after three seconds.
    const auto killed =
        korvel_test::RunProcess(KORVEL_BINARY, {"--headless", "--source", "sim", "--log", "run.csv"}, dir_.Path(), 3);
    ASSERT_TRUE(killed.timed_out);
    const Rows first = ReadLog(Log());
    ASSERT_GE(first.size(), 3u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].size(), static_cast<std::size_t>(kColumns)) << i;
        EXPECT_EQ(first[i][kPass], std::to_string(i + 1));
        EXPECT_GE(SecondsOfDay(first[i][kUtc]), 0);
    }
    std::ifstream whole(Log(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(whole)), {});
    EXPECT_EQ(text.back(), '\n');

    const auto again = Play("", {"--passes", "3", "--log", "run.csv"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    std::string header;
    const Rows both = ReadLog(Log(), &header);
    EXPECT_EQ(header, kHeader);
    ASSERT_EQ(both.size(), first.size() + 3);
    EXPECT_EQ(both[first.size()][kPass], "1");
    EXPECT_EQ(both.back()[kUtc].substr(0, 19), "2026-12-22T12:00:01");
}

TEST_F(MeasurementLog, AFileThatIsNoLogIsRefusedAndAFailingDiskIsSaidOnce) {
    const std::string notes = "call,time\nPA3ABC,12:00\n";
    std::ofstream(dir_.Path() / "notes.csv") << notes;
    const auto refused = Play("", {"--passes", "2", "--log", "notes.csv"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_NE(refused.err.find("--log"), std::string::npos) << refused.err;
    std::ifstream kept(dir_.Path() / "notes.csv", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), notes);

    const auto full = Play("", {"--passes", "20", "--log", "/dev/full", "--snapshot", "full.png"});
    EXPECT_EQ(full.exit_code, 0) << full.err;
    std::size_t said = 0;
    for (std::size_t at = 0; (at = full.err.find("cannot write the log", at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 1u) << full.err;
    // The analyser went on: twenty lines in the waterfall.
    const Picture p = Shot("full.png");
    int lit = 0;
    for (int x = 0; x < 600; ++x) lit += p.At(x, 80 + 19) != 0;
    EXPECT_GT(lit, 100);
}

TEST_F(MeasurementLog, TheGateWritesRowsOnlyForLinesDrawnInItsOpenPeriods) {
    // Open for 4 blocks, closed for 2, set up after five seconds.
    const auto r = Play("wait 5\nclick left 20 4\nwait 0.5\ntype 4\nkey Tab\ntype 2\nkey Enter\nwait 12\nquit\n",
                        {"--log", "run.csv"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Rows rows = ReadLog(Log());
    std::vector<int> gated;  // passes of the rows since the gate was set
    std::string gates;
    for (const auto& row : rows) {
        if (row[kGate] == "off") {
            EXPECT_TRUE(gated.empty()) << "a row without the gate after it was set";
            continue;
        }
        gated.push_back(std::stoi(row[kPass]));
        gates += row[kGate] == "closed" ? 'c' : 'o';
    }
    ASSERT_GE(gated.size(), 12u);
    // After the first period: four lines in six passes, the fourth closing the period.
    for (std::size_t i = 5; i + 4 < gated.size(); i += 4) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gates.substr(i, 4), "oooc");
        EXPECT_EQ(gated[i + 4] - gated[i], 6);
    }
}

TEST_F(MeasurementLog, PlaybackRowsAreMarkedAndATrackedMoonHasItsPosition) {
    std::ofstream(dir_.Path() / "moon.WAV", std::ios::binary) << korvel_test::ExportedWav(8 * 4096, 8 * 4096);
    // The default settings with a station, tracking on, the Moon.
    std::ofstream config(dir_.Path() / "CONFIG.KVL", std::ios::binary);
    for (const char* line : {"52.37N", "4.89E", "",    "OFF", "C",  "",   "ON", "0", "",   "ON", "-28",
                             "1",      "ON",    "150", "0",   "15", "14", "",   "",  "ON", "ON"})
        config << line << "\r\n";
    config.close();
    const auto r =
        Play("wait 6\nkey F3\nwait 0.5\nkey Right\nkey Enter\nwait 3\nkey F3\nwait 0.5\nkey Esc\nwait 2\nquit\n",
             {"--log", "run.csv"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Rows rows = ReadLog(Log());
    std::size_t live_before = 0, played = 0, live_after = 0, placed = 0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), static_cast<std::size_t>(kColumns));
        const bool playback = row[kSource] == "playback:moon.WAV";
        if (playback) {
            ++played;
        } else {
            EXPECT_EQ(row[kSource], "sim");
            ++(played == 0 ? live_before : live_after);
        }
        if (row[kAz].empty()) continue;
        ++placed;
        // Tenths of a degree, within the sky.
        ASSERT_EQ(row[kAz].size() - row[kAz].find('.'), 2u) << row[kAz];
        EXPECT_GT(std::stod(row[kAz]), 0);
        EXPECT_LE(std::stod(row[kAz]), 360);
        EXPECT_LE(std::fabs(std::stod(row[kEl])), 90);
    }
    EXPECT_GT(live_before, 5u);
    EXPECT_EQ(played, 8u);  // one line a block at integration 1
    EXPECT_GT(live_after, 0u);
    // The first lines come before the Az/El panel's first position (five passes).
    EXPECT_TRUE(rows.front()[kAz].empty());
    EXPECT_GE(placed, rows.size() - 5);
}

}  // namespace
