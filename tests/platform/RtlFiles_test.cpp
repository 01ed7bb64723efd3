// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: text and untyped files, I/O checking and IOResult.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

#include <csignal>

#include "TempDir.h"
#include "platform/Rtl.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory that is drive C: and the current directory.
class RtlFilesTest : public ::testing::Test {
protected:
    // IOCheck and the pending error belong to the run time, not to a file. Reading IOResult
    // empties the error, so a test does not start with operations blocked by the one before.
    void SetUp() override {
        temp_.MapAsDriveC();
        Rtl::IOCheck = true;
        (void)Rtl::IOResult();
    }
    // Many tests switch checking off; it is put back here even when an assertion failed.
    void TearDown() override {
        Rtl::IOCheck = true;
        (void)Rtl::IOResult();
    }
    // Binary mode keeps CR and LF as they are on disk. A file that cannot be opened gives an empty
    // string.
    std::string Slurp(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void Put(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before Rtl opens it.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // Must stay above dir_, which is bound to its path: members are initialised in the order they
    // are declared.
    korvel_test::TempDir temp_{"korvel-rtl"};
    const fs::path& dir_ = temp_.Path();
};

TEST_F(RtlFilesTest, TextLinesAreWrittenWithCrLf) {
    Rtl::TextFile f;
    Rtl::Assign(f, "CONFIG.KVL");
    Rtl::Rewrite(f);
    Rtl::WriteLn(f, "ON");
    // Write adds no line end, so "12" and "34" share a line, and the WriteLn without text then
    // makes an empty one.
    Rtl::Write(f, "12");
    Rtl::WriteLn(f, "34");
    Rtl::WriteLn(f);
    Rtl::Close(f);
    EXPECT_EQ(Slurp("CONFIG.KVL"), "ON\r\n1234\r\n\r\n");
}

TEST_F(RtlFilesTest, EitherLineEndIsRead) {
    // CR LF, LF and CR each end one line, and CR LF must not count as two. The last line has no
    // end at all, so Eof may turn true only after it has been read.
    Put("mixed.txt", "dos\r\nunix\nmac\rlast");
    Rtl::TextFile f;
    Rtl::Assign(f, "MIXED.TXT");
    Rtl::Reset(f);
    std::string line;
    std::vector<std::string> lines;
    while (!Rtl::Eof(f)) {
        Rtl::ReadLn(f, line);
        lines.push_back(line);
    }
    Rtl::Close(f);
    EXPECT_EQ(lines, (std::vector<std::string>{"dos", "unix", "mac", "last"}));
}

// A short string holds the start of each line; the rest of the line, whatever
// its end, is read past.
TEST_F(RtlFilesTest, AShortStringTakesTheStartOfEachLine) {
    // Four characters are kept of each line: 100000 x's give "xxxx" and the next ReadLn starts at
    // "abcdef", not at the fifth x. "ab" is shorter than the string and comes whole, and the 5000
    // y's end with the file.
    Put("long.txt", std::string(100000, 'x') + "\r\nabcdef\nab\r" + std::string(5000, 'y'));
    Rtl::TextFile f;
    Rtl::Assign(f, "LONG.TXT");
    Rtl::Reset(f);
    Rtl::PStr<4> line;
    std::vector<std::string> lines;
    while (!Rtl::Eof(f)) {
        Rtl::ReadLn(f, line);
        lines.push_back(line.str());
    }
    Rtl::Close(f);
    EXPECT_EQ(lines, (std::vector<std::string>{"xxxx", "abcd", "ab", "yyyy"}));
}

TEST_F(RtlFilesTest, CtrlZEndsTheTextAndReadingPastTheEndGivesEmptyLines) {
    // The byte 0x1A (Ctrl-Z) ends the text, so Eof is true after the first line although more
    // bytes follow.
    Put("z.txt",
        "one\r\n\x1a"
        "garbage");
    Rtl::TextFile f;
    Rtl::Assign(f, "z.txt");
    Rtl::Reset(f);
    // Two characters of "one" fit; the "e" is skipped with the line end and does not turn up in
    // the next read.
    Rtl::PStr<2> cut;
    Rtl::ReadLn(f, cut);
    EXPECT_EQ(cut, "on");
    EXPECT_TRUE(Rtl::Eof(f));
    // Starts non-empty to show that a ReadLn past the end clears the string and does not just
    // leave it alone.
    std::string line = "x";
    Rtl::ReadLn(f, line);
    EXPECT_EQ(line, "");
    Rtl::Close(f);
}

TEST_F(RtlFilesTest, AppendWritesAtTheEnd) {
    // The closing Ctrl-Z has to go when text is appended: left in place, it would end the text
    // before "b" for a later reader.
    Put("log.txt", "a\r\n\x1a");
    Rtl::TextFile f;
    Rtl::Assign(f, "log.txt");
    Rtl::Append(f);
    Rtl::WriteLn(f, "b");
    Rtl::Close(f);
    EXPECT_EQ(Slurp("log.txt"), "a\r\nb\r\n");
}

TEST_F(RtlFilesTest, BinaryBlocksCountsSeekAndSize) {
    Rtl::File f;
    Rtl::Assign(f, "Buffer.DAT");
    Rtl::Rewrite(f);
    std::vector<std::uint8_t> data(4096);
    // The byte values repeat after 256, so the expected byte at an offset within this block is the
    // offset's low eight bits.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i);
    std::uint32_t done = 0;
    Rtl::BlockWrite(f, data.data(), 4096, done);
    EXPECT_EQ(done, 4096u);
    Rtl::BlockWrite(f, data.data(), 100, done);
    EXPECT_EQ(done, 100u);
    EXPECT_EQ(Rtl::FileSize(f), 4196);
    EXPECT_EQ(Rtl::FilePos(f), 4196);
    EXPECT_TRUE(Rtl::Eof(f));
    Rtl::Seek(f, 4000);
    // 500 bytes are asked for at 4000, but the file ends at 4196, so 196 arrive. back[0] is 4000 &
    // 0xFF, that is 160, and back[96] lies at offset 4096, where the second write began again with
    // data[0].
    std::vector<std::uint8_t> back(500, 0);
    Rtl::BlockRead(f, back.data(), 500, done);
    EXPECT_EQ(done, 196u);  // only what is there
    EXPECT_EQ(back[0], static_cast<std::uint8_t>(4000 & 0xFF));
    EXPECT_EQ(back[96], 0);
    EXPECT_TRUE(Rtl::Eof(f));
    // Reading then writing the same file.
    Rtl::Seek(f, 10);
    // Reading two bytes at 10 moves the position to 12, the two marks go to 12 and 13, and the
    // position ends at 14. Reads and writes share one position.
    Rtl::BlockRead(f, back.data(), 2, done);
    const std::uint8_t mark[2] = {0xEE, 0xFF};
    Rtl::BlockWrite(f, mark, 2, done);
    EXPECT_EQ(Rtl::FilePos(f), 14);
    Rtl::Close(f);

    Rtl::File g;
    Rtl::Assign(g, "BUFFER.DAT");  // found whatever the case
    Rtl::Reset(g);
    EXPECT_EQ(Rtl::FileSize(g), 4196);
    // Offset 12 is where the marks were written through f, now read back through a second file
    // variable.
    Rtl::Seek(g, 12);
    std::uint8_t two[2];
    Rtl::BlockRead(g, two, 2, done);
    EXPECT_EQ(two[0], 0xEE);
    EXPECT_EQ(two[1], 0xFF);
    Rtl::Close(g);
    EXPECT_FALSE(fs::exists(dir_ / "BUFFER.DAT"));  // no second file was made
}

TEST_F(RtlFilesTest, RewriteReplacesAnExistingFile) {
    Put("old.bin", std::string(1000, 'x'));
    Rtl::File f;
    // The name finds old.bin in spite of its case, so the existing file is emptied and no second
    // one appears beside it.
    Rtl::Assign(f, "OLD.BIN");
    Rtl::Rewrite(f);
    EXPECT_EQ(Rtl::FileSize(f), 0);
    Rtl::Close(f);
    EXPECT_EQ(fs::file_size(dir_ / "old.bin"), 0u);
}

// Names in the directory, hidden ones included.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted before lists are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RtlFilesTest, AWholeFileReplacesTheOldOneOnlyWhenClosed) {
    Put("CONFIG.KVL", "old\r\n");
    Rtl::TextFile t;
    Rtl::Assign(t, "CONFIG.KVL");
    Rtl::RewriteWhole(t);
    Rtl::WriteLn(t, "new");
    EXPECT_EQ(Slurp("CONFIG.KVL"), "old\r\n") << "the old file stays while the new one is written";
    Rtl::Close(t);
    EXPECT_EQ(Slurp("CONFIG.KVL"), "new\r\n");

    Rtl::File b;  // a binary file whose header is written last
    Rtl::Assign(b, "NAME.WAV");
    Rtl::RewriteWhole(b);
    std::uint32_t done = 0;
    // The four dots hold the place of the header. Going back to 0 and writing "HEAD" over them
    // leaves the data as it is, and the file gets its name only at Close.
    Rtl::BlockWrite(b, "....data", 8, done);
    Rtl::Seek(b, 0);
    Rtl::BlockWrite(b, "HEAD", 4, done);
    EXPECT_FALSE(fs::exists(dir_ / "NAME.WAV"));
    Rtl::Close(b);
    EXPECT_EQ(Slurp("NAME.WAV"), "HEADdata");
    // The listing shows hidden names too, so a leftover working file would be seen here.
    EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"CONFIG.KVL", "NAME.WAV"}));
}

TEST_F(RtlFilesTest, AWholeFileLeftUnclosedLeavesTheOldOneAndNoTrace) {
    Put("CONFIG.KVL", "old\r\n");
    Rtl::TextFile t;
    Rtl::Assign(t, "CONFIG.KVL");
    Rtl::RewriteWhole(t);
    Rtl::WriteLn(t, "half");
    Rtl::Assign(t, "CONFIG.KVL");  // dropped, as a run-time error would drop it
    EXPECT_EQ(Slurp("CONFIG.KVL"), "old\r\n");
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"CONFIG.KVL"});
}

// 0 when writing PIC.GIF whole past a 64-byte file size limit was a write
// fault, a later write that fits was none, and the close failed all the same.
int WriteBeyondAFileSizeLimit() {
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that Rtl can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // Lowering the hard limit too cannot be undone by an ordinary process, so this function is
    // only fit for a child that exits afterwards.
    limit.rlim_cur = limit.rlim_max = 64;
    setrlimit(RLIMIT_FSIZE, &limit);
    // With checking off, each error waits in IOResult, where it must be fetched before the next
    // operation can do anything.
    Rtl::IOCheck = false;
    Rtl::File f;
    Rtl::Assign(f, "PIC.GIF");
    Rtl::RewriteWhole(f);
    const std::string block(4096, 'p');
    std::uint32_t done = 0;
    Rtl::BlockWrite(f, block.data(), 4096, done);
    const std::int16_t write_error = Rtl::IOResult();
    // Ten bytes at offset 0 fit below the limit of 64, so this write succeeds. Close must still
    // remember the earlier fault, or a damaged file would replace the good one.
    Rtl::Seek(f, 0);
    Rtl::BlockWrite(f, block.data(), 10, done);
    const std::int16_t later_error = Rtl::IOResult();
    Rtl::Close(f);
    const std::int16_t close_error = Rtl::IOResult();
    return write_error == Rtl::WriteFault && later_error == 0 && done == 10 && close_error == Rtl::WriteFault ? 0 : 1;
}

TEST_F(RtlFilesTest, AWholeFileThatCannotBeWrittenKeepsTheOldOne) {
    Put("PIC.GIF", "old picture");
    // A file size limit stands in for a full disk; the child reports the error it saw.
    EXPECT_EXIT(std::exit(WriteBeyondAFileSizeLimit()), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Slurp("PIC.GIF"), "old picture");
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"PIC.GIF"});
}

TEST_F(RtlFilesTest, EraseRemovesTheFile) {
    Put("gone.wav", "x");
    Rtl::File f;
    Rtl::Assign(f, "GONE.WAV");
    Rtl::Erase(f);
    EXPECT_FALSE(fs::exists(dir_ / "gone.wav"));
    // The second Erase is meant to fail, and with checking on its error would not be left for
    // IOResult.
    Rtl::IOCheck = false;
    Rtl::Erase(f);
    EXPECT_EQ(Rtl::IOResult(), Rtl::FileNotFound);
}

TEST_F(RtlFilesTest, CheckingOffKeepsTheErrorForIOResult) {
    Rtl::IOCheck = false;
    Rtl::TextFile f;
    Rtl::Assign(f, "MISSING.TXT");
    Rtl::Reset(f);
    // The unread error blocks what follows: this Rewrite does nothing.
    Rtl::TextFile g;
    Rtl::Assign(g, "NEW.TXT");
    Rtl::Rewrite(g);
    EXPECT_FALSE(fs::exists(dir_ / "NEW.TXT"));
    // This is the error of the Reset on f; g added none of its own because its Rewrite was
    // skipped.
    EXPECT_EQ(Rtl::IOResult(), Rtl::FileNotFound);
    EXPECT_EQ(Rtl::IOResult(), 0);  // read once
    Rtl::Rewrite(g);
    EXPECT_EQ(Rtl::IOResult(), 0);
    EXPECT_TRUE(fs::exists(dir_ / "NEW.TXT"));
    Rtl::Close(g);
}

// Each IOResult both checks a number and clears it, so the next step really runs. Leaving one out
// would make the following operations do nothing.
TEST_F(RtlFilesTest, ErrorNumbersOfTheRunTime) {
    Rtl::IOCheck = false;
    Rtl::TextFile t;
    Rtl::Reset(t);
    EXPECT_EQ(Rtl::IOResult(), Rtl::FileNotAssigned);
    // A missing directory is told apart from a missing file: here the path fails, not the name at
    // its end.
    Rtl::Assign(t, "NODIR\\X.TXT");
    Rtl::Reset(t);
    EXPECT_EQ(Rtl::IOResult(), Rtl::PathNotFound);
    Rtl::Assign(t, "t.txt");
    Rtl::WriteLn(t, "x");
    EXPECT_EQ(Rtl::IOResult(), Rtl::FileNotOpen);
    // Rewrite opens a text for writing only, so the ReadLn is refused; after Reset it is the
    // WriteLn that is refused.
    Rtl::Rewrite(t);
    std::string line;
    Rtl::ReadLn(t, line);
    EXPECT_EQ(Rtl::IOResult(), Rtl::FileNotOpenForInput);
    Rtl::Close(t);
    Rtl::Reset(t);
    Rtl::WriteLn(t, "x");
    EXPECT_EQ(Rtl::IOResult(), Rtl::FileNotOpenForOutput);
    Rtl::Close(t);
    // The second Close finds the file already closed.
    Rtl::Close(t);
    EXPECT_EQ(Rtl::IOResult(), Rtl::FileNotOpen);
    fs::create_directory(dir_ / "sub");
    Rtl::Assign(t, "SUB");
    Rtl::Rewrite(t);
    EXPECT_EQ(Rtl::IOResult(), Rtl::AccessDenied);
    Rtl::File b;
    // Going up from the root of drive C: is refused, so no name can reach outside the mapped
    // directory this way.
    Rtl::Assign(b, "C:\\..\\escape.bin");
    Rtl::Rewrite(b);
    EXPECT_EQ(Rtl::IOResult(), Rtl::PathNotFound);
}

TEST_F(RtlFilesTest, CheckingOnIsARunErrorThroughRunProgram) {
    testing::internal::CaptureStderr();
    const int code = Rtl::RunProgram([] {
        Rtl::TextFile f;
        Rtl::Assign(f, "KVL.HLP");
        Rtl::Reset(f);
        Rtl::Halt(0);  // never reached
    });
    // The number of the I/O error becomes the exit code of the run.
    EXPECT_EQ(code, Rtl::FileNotFound);
    // The run time's own text, then the operation, the host path and the host's reason.
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "Runtime error 2\nkorvel: cannot open \"" + (dir_ / "KVL.HLP").string() + "\": No such file or directory\n");
    EXPECT_EQ(Rtl::IOResult(), 0);  // the check took the error
}

TEST_F(RtlFilesTest, AnUnreadErrorStopsTheNextCheckedOperation) {
    testing::internal::CaptureStderr();
    const int code = Rtl::RunProgram([] {
        Rtl::IOCheck = false;
        Rtl::File f;
        Rtl::Assign(f, "none.bin");
        Rtl::Reset(f);
        Rtl::IOCheck = true;
        Rtl::File g;
        Rtl::Assign(g, "new.bin");
        Rtl::Rewrite(g);  // does nothing, and its check finds the kept error
    });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, Rtl::FileNotFound);
    EXPECT_FALSE(fs::exists(dir_ / "new.bin"));
}

TEST_F(RtlFilesTest, Directories) {
    Rtl::IOCheck = false;
    Rtl::MkDir("KORVEL4");
    EXPECT_EQ(Rtl::IOResult(), 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "KORVEL4"));
    // The name differs only in case, yet it counts as the same directory.
    Rtl::MkDir("korvel4");
    EXPECT_EQ(Rtl::IOResult(), Rtl::AccessDenied);  // it exists
    // A leading backslash starts from the root of the drive, not from the current directory.
    Rtl::ChDir("\\korvel4");
    EXPECT_EQ(Rtl::IOResult(), 0);
    EXPECT_EQ(fs::current_path(), dir_ / "KORVEL4");
    Rtl::ChDir("\\NOPE");
    EXPECT_EQ(Rtl::IOResult(), Rtl::PathNotFound);
    Rtl::ChDir("Q:");
    EXPECT_EQ(Rtl::IOResult(), Rtl::InvalidDrive);
    // The two failed changes left KORVEL4 as the current directory, so one step up returns to the
    // root, where RmDir can find it by its plain name.
    Rtl::ChDir("..");
    EXPECT_EQ(Rtl::IOResult(), 0);
    Rtl::RmDir("KORVEL4");
    EXPECT_EQ(Rtl::IOResult(), 0);
    EXPECT_FALSE(fs::exists(dir_ / "KORVEL4"));
}

}  // namespace
