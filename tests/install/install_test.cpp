// SPDX-License-Identifier: GPL-3.0-or-later
// The installer as a user meets it: started in a terminal, keys typed, the
// screen read back, the files looked at afterwards.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScreenColours.h"
#include "Subprocess.h"
#include "TempDir.h"
#include "TmuxTerminal.h"

namespace {

namespace fs = std::filesystem;
using korvel_test::CellColour;
using korvel_test::Joined;
using korvel_test::TmuxTerminal;

// Takes a string, not a char, because the block and frame characters are several bytes long in
// UTF-8.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string Trimmed(std::string s) {
    // For a blank or empty row the search gives npos, and npos + 1 wraps to 0, so the whole string
    // is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string ReadAll(const fs::path& p) {
    // Binary mode keeps CR LF as stored. A file that cannot be opened reads as empty, so a missing
    // copy differs from its non-empty original.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file of a directory, hidden ones too, with its bytes and mode.
std::map<std::string, std::pair<std::string, fs::perms>> Files(const fs::path& dir) {
    std::map<std::string, std::pair<std::string, fs::perms>> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        files[e.path().filename().string()] = {ReadAll(e.path()), e.status().permissions()};
    return files;
}

// A key for tmux, or text typed a character at a time.
struct Input {
    // Chooses the route in Give: true sends the text character by character through Type, false
    // sends it as one key name through Keys.
    bool typed;
    std::string text;
};
Input Key(std::string name) { return {false, std::move(name)}; }
Input Typed(std::string text) { return {true, std::move(text)}; }

// C: is a home directory holding the distribution directory, D: another
// drive; the distribution is a runnable program and two data files.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const fs::path& dir : {home, dist, d, elsewhere}) fs::create_directories(dir);
        std::ofstream(dist / "korvel") << "#!/bin/sh\necho korvel\n";
        // A file written through a stream is not executable, so the mode is set here;
        // ExpectInstalledIn later checks that the owner's execute bit survived the copy.
        fs::permissions(dist / "korvel", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        std::ofstream(dist / "KVL.HLP") << "help line\r\n";
        std::ofstream(dist / "EME.WS") << "K1ABC     \r\n";
    }

    // On the sim clock the installer's pauses take no time; `clock` "real"
    // for a test that reads a screen shown only during a pause. `setup` runs
    // in the shell first.
    std::unique_ptr<TmuxTerminal> Start(const std::vector<std::string>& extra, const fs::path& cwd,
                                        const std::string& term = "screen-256color", const std::string& clock = "sim",
                                        const std::string& setup = "") {
        std::vector<std::string> args = {"--clock",        clock, "--drive", "C=" + home.string(), "--drive",
                                         "D=" + d.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return std::make_unique<TmuxTerminal>(root.Path(), KORVEL_INSTALL_BINARY, args, cwd, term, 80, 25, setup);
    }

    // A copy of the distribution in `dir`.
    void CopyDistTo(const fs::path& dir) {
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(dist)) fs::copy_file(e.path(), dir / e.path().filename());
    }

    static void Give(TmuxTerminal& t, const std::vector<Input>& inputs) {
        for (const Input& in : inputs) in.typed ? t.Type(in.text) : t.Keys({in.text});
    }

    // Compares the three files from SetUp byte for byte, so a change to line ends or trailing
    // blanks would show. Other files in the directory are not looked at.
    void ExpectInstalledIn(const fs::path& dir) {
        for (const char* name : {"korvel", "KVL.HLP", "EME.WS"})
            EXPECT_EQ(ReadAll(dir / name), ReadAll(dist / name)) << dir / name;
        EXPECT_NE(fs::status(dir / "korvel").permissions() & fs::perms::owner_exec, fs::perms::none)
            << "the copied program is no longer runnable";
    }

    korvel_test::TempDir root{"korvel-install"};
    fs::path home = root.Path() / "home", dist = home / "dist", d = root.Path() / "d", elsewhere = home / "elsewhere";
};

// ------------------------------------------------------------------ screens

TEST_F(InstallTest, FirstScreenIsTheTitleTheShadesAndTheDialogWithTheSuggestionHighlighted) {
    auto t = Start({}, dist);
    // The bottom row is drawn last.
    std::vector<std::string> rows =
        t->WaitFor("<<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>");
    const std::string blocks = Repeat("█", 80), shades = Repeat("▒", 80);
    const std::string left = Repeat("▒", 14), right = " " + Repeat("▒", 7);
    const std::string blank_row = left + "║" + std::string(56, ' ') + "║" + right;
    std::vector<std::string> expected = {blocks, "  KORVEL EME program              Version 4.01" + Repeat("█", 34),
                                         blocks};
    for (int i = 4; i <= 9; ++i) expected.push_back(shades);
    expected.push_back(left + "╔" + Repeat("═", 4) + " Setup hard drive & directory to install KORVEL " +
                       Repeat("═", 4) + "╗" + right);
    expected.push_back(blank_row);
    expected.push_back(left + "║       Suggested drive & directory: C:\\KORVEL4          ║" + right);
    expected.push_back(left + "║  Your choice of drove & directory:                     ║" + right);
    expected.push_back(blank_row);
    expected.push_back(left + "╚" + Repeat("═", 15) + " F3 to abort installation " + Repeat("═", 15) + "╝" + right);
    for (int i = 16; i <= 23; ++i) expected.push_back(shades);
    // The last line break scrolled the screen up by one: the top row is
    // gone and an uncoloured row stands above the arrows.
    expected.push_back("");
    expected.push_back("     <<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>");
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Trimmed(rows[i]), expected[i]) << "row " << i + 1;

    const std::vector<std::vector<CellColour>> colours = korvel_test::ScreenColours(t->Screen(true));
    const CellColour white_on_blue{15, 1}, light_blue_on_yellow{9, 6}, blue_on_yellow{1, 6}, white_on_black{15, 0},
        white_on_yellow{15, 6};
    EXPECT_EQ(colours[1].at(2), white_on_blue) << "title";
    EXPECT_EQ(colours[0].at(0).fg, 1) << "blue blocks";
    EXPECT_EQ(colours[4].at(0), light_blue_on_yellow) << "shade";
    EXPECT_EQ(colours[10].at(14), blue_on_yellow) << "frame";
    EXPECT_EQ(colours[9].at(20), white_on_yellow) << "title on the frame";
    // The highlight: columns 17..61 of row 12 on black, nothing of row 13.
    const auto highlighted = [&](int row) {
        const std::vector<CellColour> cells =
            korvel_test::ScreenColours(t->Screen(true))[static_cast<std::size_t>(row - 1)];
        std::pair<int, int> span{0, 0};
        for (int col = 1; col <= static_cast<int>(cells.size()); ++col)
            if (cells[static_cast<std::size_t>(col - 1)] == white_on_black) span = {span.first ? span.first : col, col};
        return span;
    };
    EXPECT_EQ(highlighted(12), std::make_pair(17, 61));
    EXPECT_EQ(highlighted(13), std::make_pair(0, 0));

    // Down moves the highlight to the operator's line, which starts empty
    // and shows what is typed (lower case comes out in capitals).
    t->Keys({"Down"});
    t->Type("d:\\e");
    rows = t->WaitFor("directory: D:\\E");
    EXPECT_NE(rows[12].find("  Your choice of drive & directory: D:\\E "), std::string::npos) << Joined(rows);
    EXPECT_NE(rows[11].find("      Suggested drive & directory: C:\\KORVEL4    "), std::string::npos);
    EXPECT_EQ(highlighted(13), std::make_pair(17, 55));
    EXPECT_EQ(highlighted(12), std::make_pair(0, 0));
}

TEST_F(InstallTest, AnEightColourTerminalShowsTheBrightColoursAsBold) {
    // This terminal type has eight colours, so bright ones must arrive as bold plus a base colour.
    // ScreenColours adds 8 for bold: white 7 becomes 15 and blue 1 becomes 9.
    auto t = Start({}, dist, "screen");
    t->WaitFor("<<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>");
    const std::vector<std::vector<CellColour>> colours = korvel_test::ScreenColours(t->Screen(true));
    EXPECT_EQ(colours[1].at(2), (CellColour{15, 1})) << "white title on blue";
    // Index 60 lies in the blocks after the 46-character title. A bold left on from the title
    // would make this 9 instead of 1.
    EXPECT_EQ(colours[1].at(60), (CellColour{1, 1})) << "blue blocks, not bold";
    EXPECT_EQ(colours[4].at(0), (CellColour{9, 6})) << "light blue shade on yellow";
    EXPECT_EQ(colours[11].at(16), (CellColour{15, 0})) << "the highlight";
}

TEST(InstallTerminal, ASmallTerminalIsRefusedSayingWhy) {
    korvel_test::TempDir root("korvel-install-small");
    // Needs no drives: the program is expected to refuse the size and end before it gets that far.
    TmuxTerminal t(root.Path(), KORVEL_INSTALL_BINARY, {}, root.Path(), "screen-256color", 60, 20);
    EXPECT_EQ(t.ExitCode(), 1);
    // Reads the history, not the screen, since the message is longer than 60 columns and would be
    // split over two rows.
    const std::string shown = t.History();
    EXPECT_NE(shown.find("install: the terminal is 60 x 20; the text screen needs at least 80 x 25"), std::string::npos)
        << shown;
}

// ------------------------------------------------------------------ installing

struct InstallCase {
    const char* name;
    std::vector<std::string> params;  // after the drives
    bool from_elsewhere;              // started outside the distribution directory
    bool existing;                    // the destination is there already
    std::vector<Input> inputs;
    // The destination as the installer prints it; host_dir names the same place on disk, as
    // C:\KORVEL4 is home/KORVEL4 and D:\EME is d/EME.
    const char* dos_dir;
    const char* host_dir;  // below the test's root
};

// GoogleTest finds this overload by name and shows the case name in failures, not the raw bytes of
// the struct.
void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

class Installs : public InstallTest, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(Installs, CopyEveryFileAndSayHowToStart) {
    const InstallCase& c = GetParam();
    const fs::path target = root.Path() / c.host_dir;
    if (c.existing) {
        fs::create_directories(target);
        std::ofstream(target / "OLD.TXT") << "kept";
    }
    std::vector<std::string> params = c.params;
    if (c.from_elsewhere) params.insert(params.begin(), {"--drive", "A=" + dist.string()});
    auto t = Start(params, c.from_elsewhere ? elsewhere : dist);
    t->WaitFor("F3 to abort installation");
    Give(*t, c.inputs);
    std::vector<std::string> rows = t->WaitFor("anykey to EXIT install", std::chrono::seconds(15));
    ASSERT_NE(Joined(rows).find("Installation complete. Type KORVEL to run."), std::string::npos) << Joined(rows);
    ExpectInstalledIn(target);
    if (c.existing) {
        EXPECT_EQ(ReadAll(target / "OLD.TXT"), "kept");
    }
    t->Keys({"x"});
    ASSERT_EQ(t->ExitCode(), 0);
    const std::string last = Joined(t->Screen());
    EXPECT_NE(last.find("Type KORVEL to start program"), std::string::npos) << last;
    EXPECT_NE(last.find("KORVEL is installed in " + std::string(c.dos_dir) + "; start it there with ./korvel"),
              std::string::npos)
        << last;
    EXPECT_NE(last.find("install: the current directory is now " + std::string(c.dos_dir)), std::string::npos) << last;
}

INSTANTIATE_TEST_SUITE_P(
    Installer, Installs,
    ::testing::Values(
        InstallCase{"EnterAtOnce", {}, false, false, {Key("Enter")}, "C:\\KORVEL4", "home/KORVEL4"},
        InstallCase{"EnterAtOnceReusesTheDirectory", {}, false, true, {Key("Enter")}, "C:\\KORVEL4", "home/KORVEL4"},
        InstallCase{"OwnChoiceOnD",
                    {},
                    false,
                    false,
                    {Key("Down"), Typed("D:\\EMX"), Key("BSpace"), Typed("E"), Key("Enter")},
                    "D:\\EME",
                    "d/EME"},
        // Typing while the suggestion is highlighted extends it unseen.
        InstallCase{
            "TypingOnTheSuggestion", {}, false, false, {Typed("x"), Key("Enter")}, "C:\\KORVEL4X", "home/KORVEL4X"},
        InstallCase{
            "LowerCaseParameterSelectsDriveA", {"a"}, true, false, {Key("Enter")}, "C:\\KORVEL4", "home/KORVEL4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallTest, TheCopyScrollsALinePerFile) {
    for (int i = 1; i <= 30; ++i)
        std::ofstream(dist / ("F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".TXT")) << i;
    auto t = Start({}, dist, "screen-256color", "real");
    t->WaitFor("F3 to abort installation");
    t->Keys({"Enter"});
    // 33 files in name order and the count: the first ten lines have
    // scrolled off, the cursor stands on the last row.
    const std::vector<std::string> rows = t->WaitFor("file(s) copied");
    EXPECT_EQ(Trimmed(rows[0]), "C:F10.TXT") << Joined(rows);
    EXPECT_EQ(Trimmed(rows[20]), "C:F30.TXT");
    EXPECT_EQ(Trimmed(rows[21]), "C:korvel");
    EXPECT_EQ(Trimmed(rows[22]), "C:KVL.HLP");
    EXPECT_EQ(Trimmed(rows[23]), "       33 file(s) copied");
    EXPECT_EQ(Trimmed(rows[24]), "");
    EXPECT_EQ(ReadAll(home / "KORVEL4" / "F30.TXT"), "30");
}

// The distribution directory the build makes installs a KORVEL that runs.
TEST(InstallFromTheBuild, TheInstalledKorvelRuns) {
    korvel_test::TempDir root("korvel-install-dist");
    const fs::path home = root.Path() / "home";
    fs::create_directories(home);
    // Started in the distribution directory, which is drive D:.
    TmuxTerminal t(root.Path(), KORVEL_INSTALL_BINARY,
                   {"--clock", "sim", "--drive", "C=" + home.string(), "--drive", std::string("D=") + KORVEL_DIST_DIR},
                   KORVEL_DIST_DIR);
    t.WaitFor("F3 to abort installation");
    t.Keys({"Enter"});
    t.WaitFor("anykey to EXIT install", std::chrono::seconds(15));
    t.Keys({"x"});
    ASSERT_EQ(t.ExitCode(), 0);
    for (const auto& entry : fs::directory_iterator(KORVEL_DIST_DIR))
        EXPECT_TRUE(fs::exists(home / "KORVEL4" / entry.path().filename())) << entry.path().filename();
    const korvel_test::ProcessResult run =
        korvel_test::RunProcess((home / "KORVEL4" / "korvel").string(), {"--version"}, home);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.rfind("KORVEL ", 0), 0u) << run.out;
}

// ------------------------------------------------------------------ aborting

struct AbortCase {
    const char* name;
    std::vector<std::string> params;
    std::vector<Input> inputs;
    const char* message;
    // Checked after the run to show that the abort came before the directory was made; an empty
    // string skips the check.
    const char* not_created;  // below C:, empty when the abort comes after creating
};

void PrintTo(const AbortCase& c, std::ostream* os) { *os << c.name; }

class Aborts : public InstallTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(Aborts, ShowTheMessageAndEndWithCodeZeroAfterAKey) {
    const AbortCase& c = GetParam();
    auto t = Start(c.params, dist);
    t->WaitFor("F3 to abort installation");
    Give(*t, c.inputs);
    const std::vector<std::string> rows = t->WaitFor(c.message);
    // The message belongs in row 12 and the key hint in row 14, both ten blanks inside the frame.
    // Indexing is safe after a timeout, as there are at least 25 rows.
    EXPECT_NE(rows[11].find(std::string("║          ") + c.message), std::string::npos) << Joined(rows);
    EXPECT_NE(rows[13].find("║          ( any key to EXIT program )"), std::string::npos) << Joined(rows);
    // Having no exit code after 300 ms is the expected result: the program must hold the message
    // until a key comes.
    EXPECT_FALSE(t->ExitCode(std::chrono::milliseconds(300)).has_value()) << "left before a key";
    t->Keys({"x"});
    ASSERT_EQ(t->ExitCode(), 0);
    // Finding nothing but blanks and line breaks means that the dialog was wiped before the
    // program ended.
    EXPECT_EQ(Joined(t->Screen()).find_first_not_of(" \n"), std::string::npos) << "the screen is left clear";
    if (*c.not_created) {
        EXPECT_FALSE(fs::exists(home / c.not_created));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Installer, Aborts,
    ::testing::Values(
        AbortCase{"DownDownEnterLeavesNoText",
                  {},
                  {Key("Down"), Key("Down"), Key("Enter")},
                  "Aborting: Drive letter is not valid.",
                  "KORVEL4"},
        AbortCase{"DeeperPath",
                  {},
                  {Key("Down"), Typed("C:\\KORVEL4\\SUB"), Key("Enter")},
                  "Aborting: File name failed test.",
                  "KORVEL4"},
        AbortCase{"NameOverEightCharacters",
                  {},
                  {Key("Down"), Typed("C:\\TOOLONGNAME"), Key("Enter")},
                  "Aborting: File name failed test.",
                  "TOOLONGNAME"},
        // Without a backslash the whole text is the name, and ':' fails it.
        AbortCase{
            "DriveAlone", {}, {Key("Down"), Typed("C:"), Key("Enter")}, "Aborting: File name failed test.", "KORVEL4"},
        AbortCase{"F3", {}, {Key("Down"), Typed("C:\\X"), Key("F3")}, "Aborting: User Decision.", "X"},
        // A drive that is not there has no free space.
        AbortCase{"MissingDrive", {}, {Key("Down"), Typed("Q:\\EME"), Key("Enter")}, "Aborting: Floppy not ready.", ""},
        // The directory is made before the copy finds no source drive, and stays.
        AbortCase{"MissingSourceDrive", {"q"}, {Key("Enter")}, "Aborting: Unable to xfr files.", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A small disk for a drive: a memory file system of the given size where
// the machine may mount one (as root), or for anyone the same seen through
// the installer's eyes: its free-space query answered by a preloaded
// library, and a file size limit that fails a larger file's writes.
enum class SmallDisk { MemoryFileSystem, Simulated };

class TinyDrive {
public:
    TinyDrive(const fs::path& dir, SmallDisk kind, int size_kib) : dir_(dir) {
        fs::create_directories(dir);
        if (kind == SmallDisk::Simulated) {
            // Written past the limit, a file fails with EFBIG rather than a kill.
            setup_ = "trap '' XFSZ; ulimit -f " + std::to_string(size_kib * 2) +
                     "; export LD_PRELOAD=" KORVEL_SMALL_DISK " KORVEL_TEST_SMALL_DIR='" + dir.string() +
                     "' KORVEL_TEST_SMALL_BYTES=" + std::to_string(size_kib * 1024) +
                     // A sanitizer run: its library need not come first.
                     " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"";
            usable_ = true;
        } else {
            mounted_ = usable_ =
                mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + std::to_string(size_kib) + "k").c_str()) == 0;
        }
    }
    ~TinyDrive() {
        if (mounted_) umount(dir_.c_str());
    }
    TinyDrive(const TinyDrive&) = delete;
    TinyDrive& operator=(const TinyDrive&) = delete;
    bool Usable() const { return usable_; }
    const std::string& Setup() const { return setup_; }

private:
    fs::path dir_;
    std::string setup_;
    bool mounted_ = false, usable_ = false;
};

class SmallDisks : public InstallTest, public ::testing::WithParamInterface<SmallDisk> {
protected:
    // Drive E: on a small disk; skips where it cannot be made.
    std::unique_ptr<TmuxTerminal> StartOnSmallDisk(int size_kib) {
        tiny_ = std::make_unique<TinyDrive>(root.Path() / "tiny", GetParam(), size_kib);
        if (!tiny_->Usable()) return nullptr;
        return Start({"--drive", "E=" + (root.Path() / "tiny").string()}, dist, "screen-256color", "sim",
                     tiny_->Setup());
    }
    std::unique_ptr<TinyDrive> tiny_;
};

TEST_P(SmallDisks, ADriveWithLittleFreeSpaceIsNotReady) {
    auto t = StartOnSmallDisk(64);
    if (!t) GTEST_SKIP() << "no permission to mount a small file system";
    t->WaitFor("F3 to abort installation");
    t->Keys({"Down"});
    t->Type("E:\\EME");
    t->Keys({"Enter"});
    const std::vector<std::string> rows = t->WaitFor("Aborting: Floppy not ready.");
    EXPECT_NE(rows[11].find("Aborting: Floppy not ready."), std::string::npos) << Joined(rows);
    t->Keys({"x"});
    EXPECT_EQ(t->ExitCode(), 0);
    EXPECT_FALSE(fs::exists(root.Path() / "tiny" / "EME"));
}

// A disk that passes the 200,000-byte check and then fills: the installer
// names the file and why, installs nothing and leaves the old files, a
// program among them, as they were.
TEST_P(SmallDisks, ACopyThatRunsOutOfSpaceAbortsAndLeavesTheOldFilesAsTheyWere) {
    // Two files that fit come first (files go in name order), then one that does not.
    std::ofstream(dist / "OVER.DAT") << std::string(300000, 'o');
    for (const bool reinstall : {false, true}) {
        SCOPED_TRACE(reinstall ? "over an existing KORVEL4" : "a first install");
        const fs::path target = root.Path() / "tiny" / "KORVEL4";
        auto t = StartOnSmallDisk(256);
        if (!t) GTEST_SKIP() << "no permission to mount a small file system";
        if (reinstall) {
            fs::create_directories(target);
            std::ofstream(target / "korvel") << "#!/bin/sh\necho the old korvel\n";
            fs::permissions(target / "korvel", fs::perms::owner_all);
            std::ofstream(target / "EME.WS") << "an old list\r\n";
            std::ofstream(target / "OLD.TXT") << "kept";
        }
        const auto before = Files(target);
        t->WaitFor("F3 to abort installation");
        t->Keys({"Down"});
        t->Type("E:\\KORVEL4");
        t->Keys({"Enter"});
        const std::vector<std::string> rows = t->WaitFor("Aborting: Unable to copy");
        EXPECT_NE(rows[11].find("║          Aborting: Unable to copy OVER.DAT"), std::string::npos) << Joined(rows);
        EXPECT_NE(rows[12].find("║          DOS error 101: disk full."), std::string::npos) << Joined(rows);
        EXPECT_EQ(Joined(rows).find("Installation complete"), std::string::npos);
        t->Keys({"x"});
        EXPECT_EQ(t->ExitCode(), 3);
        EXPECT_EQ(Files(target), before) << "a file changed, or a copy was left";
        t.reset();
        tiny_.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Installer, SmallDisks, ::testing::Values(SmallDisk::MemoryFileSystem, SmallDisk::Simulated),
                         [](const auto& info) {
                             return std::string(info.param == SmallDisk::Simulated ? "Simulated" : "MemoryFileSystem");
                         });

TEST_F(InstallTest, ADirectoryInstalledOntoItselfIsRefused) {
    CopyDistTo(home / "KORVEL4");
    const auto before = Files(home / "KORVEL4");
    auto t = Start({}, home / "KORVEL4");
    t->WaitFor("F3 to abort installation");
    t->Keys({"Enter"});
    const std::vector<std::string> rows = t->WaitFor("Aborting: Destination is the source.");
    EXPECT_NE(rows[11].find("║          Aborting: Destination is the source."), std::string::npos) << Joined(rows);
    t->Keys({"x"});
    EXPECT_EQ(t->ExitCode(), 3);
    EXPECT_EQ(Files(home / "KORVEL4"), before);
}

// ------------------------------------------------------------------ the source

// Started where there is no KORVEL (a home directory), the installer copies
// the KORVEL it came with: this build's bin/korvel and share/korvel/.
TEST_F(InstallTest, StartedInAnUnrelatedDirectoryItCopiesTheKorvelItCameWith) {
    std::ofstream(elsewhere / "notes.txt") << "mine";
    std::ofstream(elsewhere / "photo.jpg") << "also mine";
    auto t = Start({}, elsewhere);
    t->WaitFor("F3 to abort installation");
    t->Keys({"Enter"});
    t->WaitFor("anykey to EXIT install");
    t->Keys({"x"});
    ASSERT_EQ(t->ExitCode(), 0);
    const fs::path target = home / "KORVEL4";
    const fs::path shared = fs::path(KORVEL_INSTALL_BINARY).parent_path().parent_path() / "share" / "korvel";
    std::map<std::string, fs::path> expected = {{"korvel", KORVEL_BINARY}};
    for (const auto& e : fs::directory_iterator(shared)) expected[e.path().filename().string()] = e.path();
    std::vector<std::string> names, expected_names;
    for (const auto& [name, file] : Files(target)) names.push_back(name);
    for (const auto& [name, source] : expected) {
        expected_names.push_back(name);
        EXPECT_TRUE(ReadAll(target / name) == ReadAll(source)) << name << " differs from " << source;
    }
    EXPECT_EQ(names, expected_names);
    EXPECT_NE(fs::status(target / "korvel").permissions() & fs::perms::owner_exec, fs::perms::none);

    // Named as the source drive, a directory without KORVEL is not copied.
    auto again = Start({"--drive", "A=" + elsewhere.string(), "a"}, elsewhere);
    again->WaitFor("F3 to abort installation");
    again->Keys({"Down"});
    again->Type("C:\\OTHER");
    again->Keys({"Enter"});
    again->WaitFor("Aborting: Unable to xfr files.");
    again->Keys({"x"});
    EXPECT_EQ(again->ExitCode(), 0);
    EXPECT_TRUE(Files(home / "OTHER").empty());
}

// Started outside every drive, with C: given: the starting directory is the source.
TEST_F(InstallTest, StartedOutsideEveryDriveTheCurrentDirectoryIsTheSource) {
    const fs::path outside = root.Path() / "outside";
    CopyDistTo(outside);
    std::ofstream(outside / "EXTRA.TXT") << "from outside";
    auto t = Start({}, outside);
    t->WaitFor("F3 to abort installation");
    t->Keys({"Enter"});
    t->WaitFor("anykey to EXIT install");
    t->Keys({"x"});
    ASSERT_EQ(t->ExitCode(), 0);
    ExpectInstalledIn(home / "KORVEL4");
    EXPECT_EQ(ReadAll(home / "KORVEL4" / "EXTRA.TXT"), "from outside");
}

// ------------------------------------------------------------------ signals

struct SignalCase {
    const char* name;
    int signal;  // 0: Ctrl-C typed
    int times;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class Signals : public InstallTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(Signals, EndTheInstallerWithTheTerminalAsItWas) {
    const SignalCase& c = GetParam();
    auto t = Start({}, dist);
    t->WaitFor("F3 to abort installation");
    if (c.signal == 0) {
        t->Keys({"C-c"});
    } else {
        const int pid = t->ProgramPid();
        ASSERT_GT(pid, 0);
        for (int i = 0; i < c.times; ++i) kill(pid, c.signal);
    }
    EXPECT_EQ(t->ExitCode(), 128 + (c.signal == 0 ? SIGINT : c.signal)) << t->History();
    const auto [before, after] = t->Modes();
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
    EXPECT_FALSE(fs::exists(home / "KORVEL4"));
}

INSTANTIATE_TEST_SUITE_P(Installer, Signals,
                         ::testing::Values(SignalCase{"CtrlC", 0, 1}, SignalCase{"Term", SIGTERM, 1},
                                           SignalCase{"Hup", SIGHUP, 1}, SignalCase{"TwoTerms", SIGTERM, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the real clock the installer pauses after creating the directory; a
// signal then ends it before anything is put in place.
TEST_F(InstallTest, ASignalDuringTheCopyLeavesNoCopiedFile) {
    auto t = Start({}, dist, "screen-256color", "real");
    t->WaitFor("F3 to abort installation");
    t->Keys({"Enter"});
    t->WaitFor("New  directory  created");
    kill(t->ProgramPid(), SIGTERM);
    EXPECT_EQ(t->ExitCode(), 128 + SIGTERM);
    EXPECT_TRUE(fs::is_directory(home / "KORVEL4"));
    EXPECT_TRUE(Files(home / "KORVEL4").empty());
    const auto [before, after] = t->Modes();
    EXPECT_EQ(after, before);
}

// ------------------------------------------------------------------ command line

TEST(InstallCommandLine, OptionsAndTheNeedForATerminal) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {{"--version"}, 0, "install (KORVEL ", ""},
        {{"--help"}, 0, "usage: install [--drive L=DIR]... [--clock real|sim] [--help] [--version] [DRIVE]", ""},
        {{"--bogus"}, 2, "", "install: unknown option \"--bogus\" (install --help lists the options)"},
        {{"-a"}, 2, "", "install: unknown option \"-a\""},
        {{"--drive", "Q"}, 2, "", "install: bad value for --drive: \"Q\""},
        {{"--drive=C=/nonexistent/korvel"}, 2, "", "is not a directory"},
        {{"--clock", "fast"}, 2, "", "install: bad value for --clock: \"fast\" (allowed: real or sim)"},
        {{"--clock=sim", "--version"}, 0, "install (KORVEL ", ""},
        // Run from a pipe, as by a script: nothing to draw the screen on.
        {{"a"}, 1, "", "install: the text screen needs a terminal for standard input and output"},
    };
    korvel_test::TempDir dir("korvel-install-cli");
    for (const Case& c : cases) {
        const korvel_test::ProcessResult r = korvel_test::RunProcess(KORVEL_INSTALL_BINARY, c.args, dir.Path(), 30);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0] << "\n" << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args[0] << ": " << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args[0] << ": " << r.err;
    }
}

// The selection's checks at their edges: the ':' after the letter, and a
// directory name of nine characters, one past what DOS allows.
INSTANTIATE_TEST_SUITE_P(InstallerEdges, Aborts,
                         ::testing::Values(AbortCase{"NoColonAfterTheLetter",
                                                     {},
                                                     {Key("Down"), Typed("C;\\EME"), Key("Enter")},
                                                     "Aborting: Drive letter is not valid.",
                                                     "EME"},
                                           AbortCase{"NameOfNineCharacters",
                                                     {},
                                                     {Key("Down"), Typed("C:\\ABCDEFGHI"), Key("Enter")},
                                                     "Aborting: File name failed test.",
                                                     "ABCDEFGHI"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
