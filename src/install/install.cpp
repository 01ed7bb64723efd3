// SPDX-License-Identifier: GPL-3.0-or-later
// install: choosing the destination, checking it, creating it and copying
// the distribution files into it, on the 80 x 25 text screen.
#include "install/install.h"

#include <string>
#include <string_view>

#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Rtl.h"
#include "platform/Session.h"

namespace install {
namespace {

constexpr std::uint8_t Black = 0, Blue = 1, LightBlue = 9, Yellow = 14, White = 15;
constexpr char FullBlock = '\xDB', MediumShade = '\xB1';

constexpr std::string_view Suggestion = "C:\\KORVEL4";
// Characters DOS allows in a file name; the selection also takes ':' and '\'.
constexpr std::string_view NameChars = "!#$%&'()-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_{}~";

struct Local {
    Rtl::PStr<255> ParmStr;
    char InstallDrive = 0;
    // The source drive's current directory, read at the start: this machine
    // keeps one current directory, not one per drive, so once the
    // destination drive is current the source drive's would read as its root.
    std::string SourceDir;
    // Where the program file KORVEL comes from: SourceDir, or in an
    // installed tree the BIN directory beside it.
    std::string ProgramDir;
    bool HasSource = false;
    // The file a failed copy stopped at, for the abort box.
    std::string FailedFile;
    Rtl::PStr<255> HD_DirStr;
    Rtl::PStr<255> first;
    Rtl::PStr<255> SubDirName;
    std::int16_t nr = 0;
    bool NameOK = false;
    bool GoodDrive = false;
};
Local local;
auto& ParmStr = local.ParmStr;
auto& InstallDrive = local.InstallDrive;
auto& SourceDir = local.SourceDir;
auto& ProgramDir = local.ProgramDir;
auto& HasSource = local.HasSource;
auto& FailedFile = local.FailedFile;
auto& HD_DirStr = local.HD_DirStr;
auto& first = local.first;
auto& SubDirName = local.SubDirName;
auto& nr = local.nr;
auto& NameOK = local.NameOK;
auto& GoodDrive = local.GoodDrive;

std::string InDir(std::string_view dir, std::string_view name) {
    return std::string(dir) + (dir.ends_with('\\') ? "" : "\\") + std::string(name);
}

bool InNameChars(char c) { return NameChars.find(c) != std::string_view::npos; }

void WriteAt(std::uint8_t x, std::uint8_t y, std::string_view text) {
    Crt::GotoXY(x, y);
    Crt::Write(text);
}

// As with the run time's I/O checking off: the call's error number
// (0: none) instead of a run-time error.
template <typename Call>
std::int16_t Unchecked(Call call) {
    Rtl::IOCheck = false;
    call();
    const std::int16_t result = Rtl::IOResult();
    Rtl::IOCheck = true;
    return result;
}

// Exit code when a file could not be copied: nothing was installed.
constexpr std::int16_t NotInstalled = 3;
constexpr std::string_view ProgramFile = "KORVEL";

// A signal (Ctrl-C, SIGTERM, SIGHUP) ends the installer where it waits or
// between two files: the screen cleared, copies not yet in place removed
// as the batch goes.
void LeaveIfAsked() {
    if (!Session::LeaveRequested()) return;
    MaxWin();
    Crt::TextBackground(Black);
    Crt::ClrScr();
    Rtl::Halt(0);
}

void WaitForKey() {
    // The key is left unread, as the original left it for the command line.
    while (!Crt::KeyPressed()) LeaveIfAsked();
}

char WaitAndReadKey() {
    WaitForKey();
    return Crt::ReadKey();
}

// The name of the program file in `dir` as the directory lists it; empty
// when there is none.
std::string ProgramIn(std::string_view dir) {
    Dos::SearchRec found;
    Dos::FindFirst(InDir(dir, ProgramFile), Dos::Archive | Dos::ReadOnly, found);
    return Dos::DosError == 0 ? found.Name.str() : std::string();
}

bool SameDir(std::string_view a, std::string_view b) {
    const auto trimmed = [](std::string_view d) { return d.ends_with('\\') ? d.substr(0, d.size() - 1) : d; };
    a = trimmed(a);
    b = trimmed(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Rtl::UpCase(a[i]) != Rtl::UpCase(b[i])) return false;
    return true;
}

// The KORVEL this installer came with: its data directory (ParamStr(0)'s)
// and the program beside the data, or in an installed tree in BIN beside
// SHARE\KORVEL. False when there is none.
bool OwnDistribution() {
    std::string data = Rtl::ParamStr(0);
    const std::size_t slash = data.rfind('\\');
    if (slash == std::string::npos) return false;
    data.resize(slash);
    constexpr std::string_view Tree = "\\SHARE\\KORVEL";
    const bool in_tree =
        data.size() > Tree.size() && SameDir(std::string_view(data).substr(data.size() - Tree.size()), Tree);
    std::string program = data;
    if (in_tree && ProgramIn(data).empty()) program = data.substr(0, data.size() - Tree.size()) + "\\BIN";
    if (ProgramIn(program).empty()) return false;
    SourceDir = data;
    ProgramDir = program;
    return true;
}

// One file of the copy: its line, then why it failed when it did.
bool CopyOne(Dos::CopyBatch& copies, std::string_view from, std::string_view name, std::int16_t& error) {
    Crt::WriteLn(std::string(1, InstallDrive) + ":" + std::string(name));
    error = copies.Add(InDir(from, name), InDir(HD_DirStr.view(), name));
    if (error == 0) return true;
    Crt::WriteLn("  not copied (DOS error " + Rtl::Str(error) + ")");
    FailedFile = name;
    return false;
}

std::string Reason(std::int16_t error) {
    switch (error) {
    case Rtl::FileNotFound: return "file not found";
    case Rtl::PathNotFound: return "path not found";
    case Rtl::AccessDenied: return "access denied";
    case Rtl::WriteFault: return "disk full";
    default: return "disk error";
    }
}

}  // namespace

void MaxWin() { Crt::Window(1, 1, 80, 25); }

void Initial() {
    SubDirName = "";
    HD_DirStr = "";
    InstallDrive = 0;
    MaxWin();
    Crt::ClrScr();
}

void MakeBkGnd() {
    Crt::ClrScr();
    Crt::TextBackground(Blue);
    Crt::TextColor(Blue);
    Crt::Write(std::string(4 * 80, FullBlock));
    Crt::TextColor(White);
    WriteAt(1, 3, "  KORVEL EME program              Version 4.01");
    Crt::GotoXY(1, 5);
    Crt::TextBackground(Yellow);
    Crt::TextColor(LightBlue);
    Crt::Write(std::string(20 * 80, MediumShade));
    // The cursor already stands on the last row: the line break scrolls
    // the screen up by one, kept as the original drew it.
    Crt::TextColor(White);
    Crt::WriteLn();
    Crt::Write("     <<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>  <<<<  >>>>");
}

void Frame() {
    Crt::Window(15, 10, 73, 15);
    Crt::TextBackground(Yellow);
    Crt::TextColor(Blue);
    Crt::ClrScr();
    const std::string rule(56, '\xCD');
    WriteAt(1, 1, "\xC9" + rule + "\xBB");
    for (std::uint8_t row = 2; row <= 5; ++row) WriteAt(1, row, "\xBA" + std::string(56, ' ') + "\xBA");
    WriteAt(1, 6, "\xC8" + rule + "\xBC");
}

void MakeInteractBox() {
    Frame();
    Crt::TextColor(White);
    WriteAt(6, 1, " Setup hard drive & directory to install KORVEL ");
    WriteAt(17, 6, " F3 to abort installation ");
}

void Nomenclature(std::int16_t n) {
    Crt::Window(17, 11, 71, 13);
    Crt::ClrScr();
    Crt::TextColor(White);
    Crt::TextBackground(Yellow);
    WriteAt(1, 2, "      Suggested drive & directory: C:\\KORVEL4   ");
    // "drove" is the original's own typo, kept; the highlighted line says "drive".
    WriteAt(1, 3, " Your choice of drove & directory:              ");
    if (n > 1) nr = 0;
    Crt::TextBackground(Black);
    if (nr == 0) WriteAt(1, 2, "      Suggested drive & directory: C:\\KORVEL4");
    else WriteAt(1, 3, " Your choice of drive & directory: " + HD_DirStr);
    Crt::TextBackground(Yellow);
}

void MakeSelection() {
    HD_DirStr = Suggestion;
    for (;;) {
        const char ch = Rtl::UpCase(WaitAndReadKey());
        if (ch == 0) {
            const char scan = Crt::ReadKey();
            if (scan == 0x48 || scan == 0x50) {  // Up, Down
                // The text starts empty on either line; typing on the
                // suggestion's line goes on unseen, kept as the original.
                HD_DirStr = "";
                ++nr;
                Nomenclature(nr);
            } else if (scan == 0x3D) {  // F3
                ErrorBox(7, 0);
            }
        } else if (ch == '\r') {
            return;
        } else if (ch == '\b') {
            if (!HD_DirStr.empty()) HD_DirStr.SetLength(HD_DirStr.Length() - 1);
            Nomenclature(nr);
        } else if (InNameChars(ch) || ch == ':' || ch == '\\') {
            HD_DirStr = HD_DirStr + std::string(1, ch);
            Nomenclature(nr);
        }
    }
}

void IsHDSelectionGood() {
    first = Rtl::Copy(HD_DirStr, 1, 2);
    if (first.Length() < 2 || first[1] < 'A' || first[1] > 'Z' || first[2] != ':') ErrorBox(6, 0);
}

void IsDriveThere(char a) {
    // A drive that is not there has no space (DiskFree -1).
    GoodDrive = Dos::DiskFree(static_cast<std::uint8_t>(a - 'A' + 1)) >= 200000;
    if (!GoodDrive) ErrorBox(2, 0);
}

void IsDirNameOK() {
    const int p = Rtl::Pos("\\", HD_DirStr);
    SubDirName = p > 0 ? Rtl::Copy(HD_DirStr, p + 1, 255) : HD_DirStr.str();
    NameOK = SubDirName.Length() <= 8;
    for (char c : SubDirName.view()) NameOK = NameOK && InNameChars(c);
    if (!NameOK) ErrorBox(5, 0);
}

void ChangeDestinationDrive() {
    if (Unchecked([] { Rtl::ChDir(first); }) != 0) ErrorBox(8, 0);
}

void MakeNewSubDir() {
    const std::int16_t result = Unchecked([] { Rtl::MkDir(HD_DirStr); });
    // An existing directory answers "access denied": it is used as it is.
    if (result != 0 && result != Rtl::AccessDenied) ErrorBox(4, 0);
    Crt::Window(16, 11, 71, 14);
    WriteAt(17, 2, "New  directory  created");
    Crt::Delay(1500);
}

void XfrFiles() {
    if (!HasSource) ErrorBox(3, 0);
    // Installing a directory onto itself would copy nothing.
    if (SameDir(SourceDir, HD_DirStr.view()) || SameDir(ProgramDir, HD_DirStr.view())) ErrorBox(11, 0);
    MaxWin();
    Crt::TextBackground(Black);
    Crt::ClrScr();
    // The copy runs here rather than in a command interpreter; it cannot
    // start when the source drive's directory cannot be read.
    Dos::SearchRec found;
    Dos::FindFirst(InDir(SourceDir, "*.*"), Dos::Archive | Dos::ReadOnly, found);
    if (Dos::DosError != 0 && Dos::DosError != 18) ErrorBox(3, 0);
    // Every file is copied beside its target first and all are put in
    // place at the end: a copy that fails leaves the old files as they were.
    Dos::CopyBatch copies;
    int copied = 0;
    std::int16_t error = 0;
    for (; Dos::DosError == 0; Dos::FindNext(found)) {
        if (!CopyOne(copies, SourceDir, found.Name.view(), error)) break;
        ++copied;
        LeaveIfAsked();
    }
    if (error == 0 && !SameDir(ProgramDir, SourceDir)) {
        if (CopyOne(copies, ProgramDir, ProgramIn(ProgramDir), error)) ++copied;
        LeaveIfAsked();
    }
    if (error == 0) {
        error = copies.PutInPlace();
        if (error != 0) FailedFile = "*.*";
    }
    if (error == 0) Crt::WriteLn(Rtl::Str(copied, 9) + " file(s) copied");
    Crt::Delay(1500);
    Crt::TextBackground(Yellow);
    MaxWin();
    MakeBkGnd();
    if (error != 0) ErrorBox(10, error);
}

void MoveToDestinationDrive_Directory() {
    const std::int16_t result = Unchecked([] { Rtl::ChDir("\\" + SubDirName); });
    if (result != 0) ErrorBox(9, result);
}

void SessionEnd() {
    MaxWin();
    MakeBkGnd();
    Frame();
    Crt::TextColor(White);
    Crt::GotoXY(7, 2);
    Crt::WriteLn(" Installation complete. Type KORVEL to run.");
    WriteAt(20, 4, "E n j o y   KORVEL...");
    WriteAt(18, 6, " anykey to EXIT install ");
    WaitForKey();
    Crt::TextBackground(Black);
    MaxWin();
    Crt::ClrScr();
    Crt::TextColor(White);
    Crt::TextBackground(Black);
    Crt::WriteLn();
    Crt::WriteLn("Type KORVEL to start program");
    // On Linux the program's file is korvel, and the shell that started us
    // stays in its own directory.
    Crt::WriteLn("KORVEL is installed in " + HD_DirStr + "; start it there with ./korvel");
}

void ErrorBox(std::int16_t WhereAt, std::int16_t IoR) {
    Frame();
    Crt::Window(17, 11, 70, 14);
    Crt::ClrScr();
    Crt::TextColor(White);
    Crt::GotoXY(10, 2);
    switch (WhereAt) {
    case 2: Crt::Write("Aborting: Floppy not ready."); break;
    case 3: Crt::Write("Aborting: Unable to xfr files."); break;
    case 4: Crt::Write("Aborting: Unable to create directory."); break;
    case 5: Crt::Write("Aborting: File name failed test."); break;
    case 6: Crt::Write("Aborting: Drive letter is not valid."); break;
    case 7: Crt::Write("Aborting: User Decision."); break;
    case 8:
        Crt::Write("Aborting: Unable to change to destination");
        WriteAt(10, 3, "drive.  " + Rtl::Str(IoR));
        break;
    case 9: Crt::Write("Unable to change to Directory  " + Rtl::Str(IoR)); break;
    case 10:
        Crt::Write("Aborting: Unable to copy " + FailedFile);
        WriteAt(10, 3, "DOS error " + Rtl::Str(IoR) + ": " + Reason(IoR) + ".");
        break;
    case 11: Crt::Write("Aborting: Destination is the source."); break;
    default: break;
    }
    WriteAt(10, 4, "( any key to EXIT program )");
    WaitForKey();
    MaxWin();
    Crt::TextBackground(Black);
    Crt::ClrScr();
    // The original's aborts end with 0; a copy that failed installed nothing.
    Rtl::Halt(WhereAt >= 10 ? NotInstalled : 0);
}

void Main() {
    Initial();
    MakeBkGnd();
    MakeInteractBox();
    std::string dir;
    Dos::GetDir(0, dir);
    InstallDrive = Rtl::UpCase(dir.empty() ? 'C' : dir[0]);
    if (Rtl::ParamCount() > 0 && !Rtl::ParamStr(1).empty()) {
        ParmStr = std::string(1, Rtl::UpCase(Rtl::ParamStr(1)[0]));
        InstallDrive = ParmStr[1];
    }
    if (InstallDrive >= 'A' && InstallDrive <= 'Z')
        Dos::GetDir(static_cast<std::uint8_t>(InstallDrive - 'A' + 1), SourceDir);
    else SourceDir = std::string(1, InstallDrive) + ":\\";  // no drive: the copy cannot start
    ProgramDir = SourceDir;
    // A directory without KORVEL is no distribution: without a DRIVE the
    // installer copies the KORVEL it came with instead, never the directory
    // it happens to be started in.
    HasSource = !ProgramIn(SourceDir).empty() || (ParmStr.empty() && OwnDistribution());
    Nomenclature(0);
    MakeSelection();
    IsHDSelectionGood();
    IsDriveThere(first[1]);
    IsDirNameOK();
    ChangeDestinationDrive();
    MakeNewSubDir();
    XfrFiles();
    MoveToDestinationDrive_Directory();
    SessionEnd();
}

}  // namespace install
