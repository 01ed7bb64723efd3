// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-logplot on logs the real program wrote, and on logs it must refuse.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Graph.h"
#include "support/PngRead.h"
#include "support/ScriptedRun.h"
#include "support/Subprocess.h"

namespace {

using korvel_test::Picture;

// Runs the plotter inside the test's own directory dir_, so a log written by WriteFile or by a
// scripted run is named relatively and the picture lands beside it.
class LogPlot : public ScriptedRun {
protected:
    LogPlot() : ScriptedRun("korvel-log-plot") {}
    // The picture is out.png on each call, so two calls in one test share it. The last argument is
    // the time limit in seconds.
    korvel_test::ProcessResult PlotLog(const std::string& log) {
        return korvel_test::RunProcess(KORVEL_LOGPLOT_BINARY, {log, "out.png"}, dir_.Path(), 60);
    }
    // Binary mode keeps CR LF and NUL bytes as given. The temporary stream closes at the end of
    // the statement, so the file is complete before the plotter reads it.
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_.Path() / name, std::ios::binary) << text;
    }
};

// Both corners are inside the counted area: x 101 to 1409 covers 1309 columns.
int Count(const Picture& p, int colour, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += p.At(x, y) == colour;
    return n;
}

// Twelve columns, ending in a newline so that rows can be appended directly.
constexpr const char* kHeader =
    "utc,pass,peak_hz,sn_db,colour_level,colour,band,integration,gate,az_deg,el_deg,source\n";

TEST_F(LogPlot, ALogOfTheProgramBecomesAPictureOfBothReadouts) {
    ASSERT_EQ(Play("", {"--passes", "40", "--log", "run.csv"}).exit_code, 0);
    // A row cut short, as a kill while writing would leave it.
    std::ofstream(dir_.Path() / "run.csv", std::ios::app) << "2026-12-22T12:00:20.503Z,41,10";
    const auto r = PlotLog("run.csv");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("40 lines plotted"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("line 42: 3 fields, not 12; skipped"), std::string::npos) << r.err;
    const Picture p = Shot("out.png");
    ASSERT_EQ(p.width, 1440);
    ASSERT_EQ(p.height, 860);
    // S/N dots in the upper panel, the peak's in the lower, none outside.
    EXPECT_GT(Count(p, Graph::LightCyan, 101, 100, 1409, 419), 40 * 9 / 2);
    EXPECT_GT(Count(p, Graph::Yellow, 101, 471, 1409, 789), 40 * 9 / 2);
    EXPECT_EQ(Count(p, Graph::LightCyan, 101, 471, 1409, 789), 0);
}

TEST_F(LogPlot, AnHourOfLogHasItsMarksAndDate) {
    std::string log = kHeader;
    for (int s = 0; s < 7200; s += 30) {
        char row[160];
        // From 23:00 on the last day of the year to 01:00 on the first.
        const bool next_day = s >= 3600;
        // 240 rows, 30 s apart. At s = 3570 the time is 23:59:30 on pass 120; at s = 3600 it is
        // 00:00:00 on pass 121, with peak 1036 and S/N 9. The adjacent commas leave azimuth and
        // elevation empty.
        std::snprintf(row, sizeof row, "%s%02d:%02d:%02d.000Z,%d,%d,%d,150,manual,narrow,20,off,,,live\n",
                      next_day ? "2027-01-01T" : "2026-12-31T", next_day ? 0 : 23, s / 60 % 60, s % 60, s / 30 + 1,
                      1000 + s / 100, s / 400);
        log += row;
    }
    WriteFile("night.csv", log);
    const auto r = PlotLog("night.csv");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Picture p = Shot("out.png");
    // Midnight in the middle: a white line through both panels.
    int white_columns = 0;
    // A column counts once 40 of its 101 pixels are white, so a broken line passes and small marks
    // do not.
    for (int x = 700; x <= 760; ++x) white_columns += Count(p, Graph::White, x, 200, x, 300) >= 40;
    EXPECT_EQ(white_columns, 1);
    // Labels under the lower panel.
    EXPECT_GT(Count(p, Graph::White, 101, 798, 1409, 850), 100);
}

TEST_F(LogPlot, LogsThatCannotBePlottedSayWhy) {
    WriteFile("empty.csv", "");
    WriteFile("config.csv", "52.37N\r\n4.89E\r\n");
    WriteFile("header.csv", kHeader);
    // The explicit length keeps the three NULs; without it the string would end after eight bytes.
    WriteFile("binary.csv", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
    // The row has all twelve fields, so only its time is at fault.
    WriteFile("broken.csv", std::string(kHeader) + "yesterday,1,1000,5,150,manual,narrow,20,off,,,live\n");
    const struct {
        const char* file;
        const char* said;
    } cases[] = {
        {"empty.csv", "the log is empty"},
        {"config.csv", "not a KORVEL log"},
        {"binary.csv", "not a KORVEL log"},
        {"header.csv", "its header and no rows"},
        {"broken.csv", "no row of the log can be read (line 2: the time is not"},
        {"missing.csv", "cannot be opened"},
    };
    for (const auto& c : cases) {
        const auto r = PlotLog(c.file);
        EXPECT_EQ(r.exit_code, 1) << c.file;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.file << ": " << r.err;
        // The cases share one directory, so a picture left by one would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "out.png")) << c.file;
    }
    // A missing output name is a usage error, told apart from an unplottable log by exit code 2.
    const auto usage = korvel_test::RunProcess(KORVEL_LOGPLOT_BINARY, {"only.csv"}, dir_.Path(), 60);
    EXPECT_EQ(usage.exit_code, 2);
}

}  // namespace
