// SPDX-License-Identifier: GPL-3.0-or-later
// CONFIG.KVL: the default file, the main loader's conversions and one-way
// flags, both writers, hostile files, and a writer killed mid-way.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "config/Config.h"
#include "platform/Rtl.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/CrLfLines.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;

// The 14 settings and the Az/El panel's readable colours: blue, yellow data, white letters.
constexpr const char* kDefaultFile =
    "\r\n\r\n\r\nOFF\r\nC\r\nON\r\nON\r\n0\r\nOFF\r\nON\r\n-28\r\n20\r\nON\r\n150\r\n1\r\n14\r\n15\r\n";

// The last line gets its CR LF too; a case that needs an unfinished last line has to append it by
// hand.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

class ConfigFile : public ProgramTest {
protected:
    // Binary mode keeps the CR LF pairs and odd bytes as given. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before a loader opens it.
    void Write(const std::string& text) { std::ofstream(Dir() / "CONFIG.KVL", std::ios::binary) << text; }
    std::string Read() const { return korvel_test::FileText(Dir() / "CONFIG.KVL"); }
    std::vector<std::string> ReadLines() const { return korvel_test::CrLfLines(Dir() / "CONFIG.KVL"); }
    // Line n (1-based) of the file as it is now.
    std::string Line(std::size_t n) const {
        // The file is read again on each call, so a line asked for after a save is the saved one.
        // A short file gives "<missing>", which fails the comparison instead of reading past the
        // end.
        const std::vector<std::string> lines = ReadLines();
        return n <= lines.size() ? lines[n - 1] : "<missing>";
    }
    // A file of 21 lines with line n (1-based) replaced.
    static std::string With(std::size_t n, const std::string& text) {
        std::vector<std::string> lines = {"41.52 N", "88.50 W", "EN52", "OFF",  "C",     "",    "OFF",
                                          "0",       "",        "OFF",  "-28",  "20",    "ON",  "150",
                                          "1",       "14",      "15",   "12.5", "-3.25", "OFF", "OFF"};
        lines[n - 1] = text;
        return Lines(lines);
    }
};

TEST_F(ConfigFile, MissingFileIsReplacedByTheDefaultAndLoads) {
    initializeVaribles();
    EXPECT_EQ(Read(), kDefaultFile);
    EXPECT_FALSE(AutoRecord);
    EXPECT_EQ(RecordDrive, 'C');
    EXPECT_TRUE(TODflag);
    EXPECT_EQ(Varibl::timezone, 0);
    EXPECT_TRUE(useVU);
    // The file holds the bias relative to 128, so -28 becomes 128 - 28 = 100.
    EXPECT_EQ(DCbiasX, 100);
    EXPECT_EQ(IntegLimit, 20);
    EXPECT_EQ(p[12], "20");
    EXPECT_TRUE(HistoryMode);
    EXPECT_FALSE(Auto);
    EXPECT_EQ(ColorLevel, 150);
    // Lines 18-21 are missing: empty texts, tracking off, the object.
    EXPECT_TRUE(RAparams.empty());
    EXPECT_TRUE(DECparams.empty());
    EXPECT_FALSE(TrackONOff);
    EXPECT_FALSE(MoonOrObject);
    EXPECT_FALSE(AzElFlag);
    EXPECT_EQ(bkulr, Graph::Blue);
    EXPECT_EQ(datkulr, Graph::Yellow);
    EXPECT_EQ(ltrkulr, Graph::White);
}

// It is the text "0" that is passed over, not the value: an empty line and "x" also convert to 0,
// yet they do replace the old offset.
TEST_F(ConfigFile, OffsetLineZeroLeavesTheOffset) {
    struct Case {
        const char* line8;
        std::int16_t expected;
    };
    for (const Case c : {Case{"0", 3}, Case{"-5", -5}, Case{"", 0}, Case{"x", 0}, Case{" 7", 7}}) {
        // Put back for each case, since only a nonzero start can tell an offset left alone from
        // one set to 0.
        Varibl::timezone = 3;
        Write(With(8, c.line8));
        f::LoadConfigData();
        EXPECT_EQ(Varibl::timezone, c.expected) << '"' << c.line8 << '"';
    }
}

TEST_F(ConfigFile, FlagsOfLinesFourSevenTenOnlySwitchOn) {
    // All start switched on, so the "OFF" lines would clear them if the loader assigned the flags
    // instead of only setting them.
    AutoRecord = TODflag = useVU = true;
    HistoryMode = true;
    Write(With(13, "OFF"));  // lines 4, 7, 10 are "OFF" too
    f::LoadConfigData();
    EXPECT_TRUE(AutoRecord);
    EXPECT_TRUE(TODflag);
    EXPECT_TRUE(useVU);
    EXPECT_FALSE(HistoryMode) << "line 13 sets its flag either way";
    Write(With(4, "on"));  // words compare exactly
    AutoRecord = false;
    f::LoadConfigData();
    EXPECT_FALSE(AutoRecord);
}

TEST_F(ConfigFile, BiasAndColourLevelLines) {
    Write(With(11, "-28"));
    Auto = true;
    f::LoadConfigData();
    EXPECT_EQ(DCbiasX, 100);
    EXPECT_EQ(ColorLevel, 150);
    EXPECT_TRUE(Auto) << "a number on line 14 does not clear Auto";
    Auto = false;
    EXPECT_EQ(f::SaveConfigData(), 0);
    EXPECT_EQ(Line(11), "-28");
    EXPECT_EQ(Line(14), "150");
    Write(With(14, "Auto"));
    f::LoadConfigData();
    EXPECT_TRUE(Auto);
    f::SaveConfigData();
    EXPECT_EQ(Line(14), "Auto");
}

TEST_F(ConfigFile, TrackingLineSwitchesTheAzElReadoutOn) {
    // One line sets three flags: tracking, the readout and NewTimeWritten.
    Write(With(20, "ON"));
    f::LoadConfigData();
    EXPECT_TRUE(TrackONOff);
    EXPECT_TRUE(AzElFlag);
    EXPECT_TRUE(NewTimeWritten);
    EXPECT_EQ(RAparams, "12.5");
    EXPECT_EQ(DECparams, "-3.25");
    EXPECT_DOUBLE_EQ(rawulatd, 41.52);
    EXPECT_DOUBLE_EQ(rawulond, 88.50);
    EXPECT_EQ(kulrP[2], "14");
}

TEST_F(ConfigFile, ExitWriterWritesTheRunningSettingsBack) {
    const std::string file = With(20, "ON");
    Write(file);
    f::LoadConfigData();
    p[6] = "ON";  // never written by the exit writer
    p[9] = "XY";
    EXPECT_EQ(f::SaveConfigData(), 0);
    EXPECT_EQ(Read(), file);
}

TEST_F(ConfigFile, SetupWriterWritesFieldNineAndEmptiesSix) {
    Write(With(1, "41.52 N"));
    f::LoadConfigData();
    // Each field gets a text of its own, so one written on the wrong line can be told from the
    // right one.
    for (std::size_t i = 1; i <= 13; ++i) p[i] = "F" + std::to_string(i);
    Config::RAstr = "1.5";
    Config::DECstr = "-2";
    bkulr = 9;
    TrackONOff = true;
    Config::SaveConfigData();
    const std::vector<std::string> lines = ReadLines();
    // Stops the test here if the count is wrong, since the checks below index up to the last line.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[5], "") << "line 6";
    EXPECT_EQ(lines[8], "F9");
    EXPECT_EQ(lines[13], "150");
    EXPECT_EQ(lines[14], "9");
    EXPECT_EQ(lines[17], "1.5");
    EXPECT_EQ(lines[18], "-2");
    EXPECT_EQ(lines[19], "ON");
    EXPECT_EQ(lines[20], "OFF");
}

// Each check on a bad text, the others left good.
TEST_F(ConfigFile, ChecksBeforeSaving) {
    // Sets every field the checks are tried on, so calling it again removes whatever the case
    // before had spoiled.
    const auto good = [] {
        for (std::size_t i = 1; i <= 13; ++i) p[i] = "";
        p[1] = "41.52 N";
        p[2] = "88.50 W";
        p[3] = "EN52UM";
        p[4] = "OFF";
        p[5] = "C";
        p[8] = "-5";
        p[11] = "-28";
        p[12] = "20";
        kulrP[1] = "0";
        kulrP[2] = "15";
        kulrP[3] = "7";
    };
    good();
    // All checks must pass on the good texts first; only then can a refusal below be put down to
    // the one field that was changed.
    EXPECT_TRUE(Config::FilterCk1() && Config::FilterCk2() && Config::FilterCk3() && Config::FilterCk4() &&
                Config::FilterCk5() && Config::FilterCk6() && Config::FilterCk7() && Config::FilterCk9());
    struct Case {
        std::size_t field;  // 14..16: the colours
        const char* text;
        // The checks take no arguments and read the shared fields, so the text has to be stored
        // before the call. Only the named check runs for a case, so "ONN" in field 9 passing says
        // no more than that FilterCk3 accepts it.
        bool (*check)();
        bool passes;
    };
    // The limits are tried at their edges: a bias of -128 passes and 129 fails, an integration
    // limit of 999 passes while 0 and 1000 fail, and the colours 16 and -1 fail where the good
    // texts already hold 0 and 15.
    const Case cases[] = {
        {1, "41,5 N", Config::FilterCk1, false},
        {2, "", Config::FilterCk1, true},
        {3, "en52", Config::FilterCk2, false},
        {3, "", Config::FilterCk2, true},
        {4, "X", Config::FilterCk3, false},
        {9, "ONN", Config::FilterCk3, true},
        {13, "On", Config::FilterCk3, false},
        {5, "", Config::FilterCk4, false},
        {5, "d", Config::FilterCk4, false},
        {5, "D:", Config::FilterCk4, true},
        {8, "+5", Config::FilterCk5, false},
        {8, "", Config::FilterCk5, true},
        {11, "-", Config::FilterCk6, true},
        {11, "129", Config::FilterCk6, false},
        {11, "-128", Config::FilterCk6, true},
        {12, "0", Config::FilterCk7, false},
        {12, "999", Config::FilterCk7, true},
        {12, "1000", Config::FilterCk7, false},
        {14, "16", Config::FilterCk9, false},
        {16, "-1", Config::FilterCk9, false},
        {15, "", Config::FilterCk9, true},
        // A position the Moon's routines read as 0 degrees north fails; its plain form passes.
        {1, "41.52N", Config::FilterCk1, false},
        {1, " 41.52 N", Config::FilterCk1, false},
        {1, "41.52 W", Config::FilterCk1, false},
        {1, "41.52", Config::FilterCk1, true},
        {1, "33.87 S", Config::FilterCk1, true},
        {2, "151.21 E", Config::FilterCk1, true},
        {2, "88.50 N", Config::FilterCk1, false},
        {2, "88.50 WW", Config::FilterCk1, false},
        // Letters are no number 0.
        {11, "ABC", Config::FilterCk6, false},
        {11, "-28X", Config::FilterCk6, false},
        {12, "ABC", Config::FilterCk7, false},
        {12, "2O", Config::FilterCk7, false},
    };
    for (const Case& c : cases) {
        good();
        if (c.field <= 13) p[c.field] = c.text;
        else kulrP[c.field - 13] = c.text;
        EXPECT_EQ(c.check(), c.passes) << "field " << c.field << " \"" << c.text << '"';
    }
}

// Hostile files load what they can; every other setting keeps its start value.
TEST_F(ConfigFile, HostileFilesLoadWhatCanBeRead) {
    std::string binary;
    // 37 is odd, so its multiples run through all 256 byte values before repeating; 512 steps give
    // each value twice, with NUL, CR and LF among them.
    for (int i = 0; i < 512; ++i) binary += static_cast<char>((i * 37) & 0xFF);
    struct Case {
        std::string name, text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"short", "33.87 S\r\n151.21 E\r\n"},
        {"binary", binary},
        {"long line", std::string(10000, '7') + "\r\nEN52\r\n"},
        {"no final line end", Lines({"1 N", "2 W", "", "ON", "D", "", "ON", "2", "", "ON", "5", "30"}) + "ON"},
        {"bias at the 16-bit limit", With(11, "32767")},
    };
    for (const Case& c : cases) {
        // Needed for each case because some lines can leave a setting as it was: a switch turned
        // on, or an offset followed by "0", would carry over into the next file.
        korvel_test::ResetProgramState();
        Write(c.text);
        f::LoadConfigData();
        SCOPED_TRACE(c.name);
        EXPECT_GE(RecordDrive, 'A');
        EXPECT_LE(RecordDrive, 'Z');
        EXPECT_LE(p[1].Length(), 10u);
        if (c.name == "short") {
            EXPECT_DOUBLE_EQ(rawulatd, -33.87);
            EXPECT_DOUBLE_EQ(rawulond, -151.21);
            EXPECT_EQ(DCbiasX, 128);  // an empty line 11 converts to 0
            EXPECT_EQ(IntegLimit, 0);
            EXPECT_FALSE(TrackONOff);
        } else if (c.name == "long line") {
            // The field keeps ten of the 10000 characters and the rest of the line is dropped, so
            // the next line still lands in field 2.
            EXPECT_EQ(p[1], "7777777777");
            EXPECT_EQ(p[2], "EN52");
        } else if (c.name == "no final line end") {
            // The thirteenth line, "ON" without a line end, is still read, as HistoryMode shows;
            // the bias is 5 + 128 = 133.
            EXPECT_TRUE(AutoRecord);
            EXPECT_EQ(RecordDrive, 'D');
            EXPECT_EQ(Varibl::timezone, 2);
            EXPECT_EQ(DCbiasX, 133);
            EXPECT_EQ(IntegLimit, 30);
            EXPECT_TRUE(HistoryMode);
        } else if (c.name == "bias at the 16-bit limit") {
            // 32767 + 128 = 32895 does not fit in 16 bits and would wrap to -32641; the result is
            // held at the largest value instead.
            EXPECT_EQ(DCbiasX, 32767) << "no wrap to a negative bias";
        }
    }
}

// Either writer killed at any moment leaves either the old file or the new one.
TEST_F(ConfigFile, KilledWriterLeavesAWholeFile) {
    // The plus signs turn the lambdas, which each have a type of their own, into plain function
    // pointers, so one list can hold both.
    for (void (*writer)() : {+[] { f::SaveConfigData(); }, +[] { Config::SaveConfigData(); }}) {
        Write(With(14, "150"));
        f::LoadConfigData();  // the child writes these settings, with Auto off and on in turn
        Auto = false;
        writer();
        const std::string first = Read();
        Auto = true;
        writer();
        const std::string second = Read();
        // If the two were equal, the comparison after each kill could not show that the writer had
        // changed anything.
        ASSERT_NE(first, second);
        // A fixed seed repeats the same delays on each run, though where the kill lands in the
        // child's work still varies.
        std::mt19937 random(12);
        for (int round = 0; round < 25; ++round) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The child never leaves this loop by itself, so it cannot return into the test
                // framework and run the remaining tests a second time.
                for (int i = 0;; ++i) {
                    Auto = i % 2 == 1;
                    writer();
                }
            }
            // Up to 3 milliseconds, so that over the rounds the kill falls at different points of
            // a save.
            usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
            // SIGKILL cannot be caught, so no handler or destructor in the child gets to finish or
            // tidy up the file.
            kill(child, SIGKILL);
            // The file may be read only once the child is gone, or a save could still be under
            // way; the wait also removes the ended process.
            waitpid(child, nullptr, 0);
            const std::string now = Read();
            // An empty, cut or mixed file equals neither text. The file is not written afresh
            // between rounds, so each one starts from what the last kill left.
            ASSERT_TRUE(now == first || now == second) << "round " << round << ": " << now.size() << " bytes";
        }
    }
}

}  // namespace

namespace {

// A CONFIG.KVL that is a directory can be neither read nor replaced: the
// exit writer reports it and writes nothing; the start-up stops with an I/O error.
TEST_F(ConfigFile, FileThatCannotBeReplaced) {
    std::filesystem::create_directory(Dir() / "CONFIG.KVL");
    // The exit writer hands the error back as its result, and the program goes on.
    EXPECT_EQ(f::SaveConfigData(), Rtl::AccessDenied);
    EXPECT_TRUE(std::filesystem::is_directory(Dir() / "CONFIG.KVL"));
    // The loader gives no result to test: with no readable file it tries to make the default one,
    // and that error ends the program. It is therefore run as a program of its own and judged by
    // the exit code.
    const int code = korvel_test::RunAsProgram([] { f::LoadConfigData(); });
    EXPECT_EQ(code, Rtl::AccessDenied) << "the default file cannot be made";
    EXPECT_TRUE(std::filesystem::is_directory(Dir() / "CONFIG.KVL"));
}

}  // namespace
