// SPDX-License-Identifier: GPL-3.0-or-later
// The record ring and its WAV export: blocks in age order before and after
// a wrap, the line mapping of a selection, the free-space rule, and files
// that a failed or killed export leaves behind. Every WAV written is read
// back with libsndfile as well.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "display/Frame.h"
#include "engine/FFTUn.h"
#include "media/SoundRec.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/machine/Drives.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

namespace fs = std::filesystem;
constexpr int Block = 4096;
constexpr int RingBlocks = 271;

// Block `id` is recognisable anywhere: its number in the first two bytes,
// then a pattern that depends on both.
std::uint8_t SampleOf(int id, int i) {
    if (i == 0) return static_cast<std::uint8_t>(id & 0xFF);
    if (i == 1) return static_cast<std::uint8_t>(id >> 8);
    return static_cast<std::uint8_t>(id * 37 + i);
}

void Record(int first_id, int count) {
    for (int id = first_id; id < first_id + count; ++id)
        for (int i = 0; i < Block; ++i) SoundRec::RecordSample(SampleOf(id, i));
}

std::vector<int> Ids(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t LE32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The blocks of the samples after the header, by number; -1 for a block
// that is not a whole recorded one.
std::vector<int> BlockIds(const std::vector<std::uint8_t>& file) {
    std::vector<int> ids;
    for (std::size_t at = SoundRec::WAVRecordBytes; at + Block <= file.size(); at += Block) {
        int id = file[at] | file[at + 1] << 8;
        for (int i = 0; i < Block; ++i)
            if (file[at + i] != SampleOf(id, i)) id = -1;
        ids.push_back(id);
    }
    return ids;
}

// The header as the table gives it, for `samples` sample bytes.
std::vector<std::uint8_t> ExpectedHeader(std::uint32_t samples) {
    std::vector<std::uint8_t> h;
    auto text = [&](const char* s) {
        while (*s) h.push_back(static_cast<std::uint8_t>(*s++));
    };
    auto num = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    text("RIFF");
    num(samples + 36, 4);
    text("WAVEfmt ");
    num(16, 4);
    num(1, 2);
    num(1, 2);
    num(8192, 4);
    num(8192, 4);
    num(1, 2);
    num(8, 2);
    text("data");
    num(samples, 4);
    return h;
}

// An independent reader agrees: 8192 Hz, 8-bit unsigned, mono, `frames` long.
void ExpectLibsndfileReads(const fs::path& path, sf_count_t frames) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << path << ": " << sf_strerror(nullptr);
    EXPECT_EQ(info.samplerate, 8192);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(info.frames, frames);
    sf_close(f);
}

// The ring opened as at start-up, recording on, the name typed "TEST".
class Ring : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Varibl::AutoRecord = true;
        SoundRec::OpenSoundFile();
        Varibl::WavFileName = "TEST";
    }
    // Exports and checks the header, the length and libsndfile's view;
    // returns the block numbers in the file.
    std::vector<int> Export(std::int16_t start_line, std::int16_t end_line) {
        SoundRec::SaveWAVFile(start_line, end_line);
        return CheckedWav();
    }
    std::vector<int> CheckedWav() {
        const auto file = ReadAll(Dir() / "TEST.WAV");
        if (file.size() < SoundRec::WAVRecordBytes) {
            ADD_FAILURE() << "no whole TEST.WAV";
            return {};
        }
        const std::uint32_t samples = static_cast<std::uint32_t>(file.size() - SoundRec::WAVRecordBytes);
        EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 44), ExpectedHeader(samples));
        ExpectLibsndfileReads(Dir() / "TEST.WAV", samples);
        return BlockIds(file);
    }
    std::int32_t RingPos() { return Rtl::FilePos(SoundRec::SoundFile); }
    // The ring's blocks by number, read once the ring is closed.
    std::vector<int> RingIds() {
        SoundRec::ResetState();
        auto ring = ReadAll(Dir() / "Buffer.DAT");
        ring.insert(ring.begin(), SoundRec::WAVRecordBytes, 0);
        return BlockIds(ring);
    }
};

TEST_F(Ring, TenBlocksBeforeAWrapExportWholeAndRecordingGoesOn) {
    Record(0, 10);
    EXPECT_EQ(Export(1, 270), Ids(0, 9));
    const auto file = ReadAll(Dir() / "TEST.WAV");
    EXPECT_EQ(file.size(), 44u + 40960u);
    EXPECT_EQ(LE32(file, 4), 40996u) << "FileLength";
    EXPECT_EQ(LE32(file, 40), 40960u) << "WavLength";
    EXPECT_EQ(RingPos(), 10 * Block) << "the export leaves the write position";
    // The next block lands right after the tenth: nothing lost or doubled.
    Record(10, 1);
    EXPECT_EQ(RingIds(), Ids(0, 10));
}

TEST_F(Ring, AfterAWrapTheOldest268BlocksComeInAgeOrder) {
    Record(0, RingBlocks + 100);  // the write position is back at block 100
    EXPECT_TRUE(Varibl::CircleAroundOnce);
    EXPECT_EQ(fs::file_size(Dir() / "Buffer.DAT"), 1110016u);
    const std::int32_t before = RingPos();
    // Ids 100..370 are in the ring; the three newest stay out.
    EXPECT_EQ(Export(1, 270), Ids(100, 367));
    EXPECT_EQ(fs::file_size(Dir() / "TEST.WAV"), 44u + 268u * 4096u);
    EXPECT_EQ(RingPos(), before);
}

TEST_F(Ring, AWrapExactlyAtTheEndStartsWithTheFirstBlock) {
    Record(0, RingBlocks + 1);  // block 271 went to position 0
    EXPECT_EQ(Export(1, 270), Ids(1, 268));
}

TEST_F(Ring, AfterAResetTheExportRunsOnIntoOlderAudio) {
    Record(0, RingBlocks + 100);
    SoundRec::ResetSoundBuffer();
    EXPECT_FALSE(Varibl::CircleAroundOnce);
    EXPECT_EQ(RingPos(), 0);
    Record(1000, 5);
    // Positions 5..99 still hold the second lap (276..370), 100.. the first.
    std::vector<int> expected = Ids(1000, 1004);
    for (int id : Ids(276, 370)) expected.push_back(id);
    for (int id : Ids(100, 267)) expected.push_back(id);
    EXPECT_EQ(Export(1, 270), expected);
}

TEST_F(Ring, ResetIsOnlyForARecordingThatIsNotAPlayback) {
    Record(0, 3);
    for (auto [record, playback] : {std::pair{false, false}, std::pair{true, true}}) {
        Varibl::AutoRecord = record;
        Varibl::GIFmode = playback;
        SoundRec::ResetSoundBuffer();
        EXPECT_EQ(RingPos(), 3 * Block) << "AutoRecord " << record << ", GIFmode " << playback;
    }
}

TEST_F(Ring, SavingTwiceUnderOneNameReplacesTheFile) {
    Record(0, 10);
    Export(1, 270);
    Record(10, 2);
    EXPECT_EQ(Export(1, 270), Ids(0, 11));
}

// Lines drawn as the run loop draws them, `per_line` blocks each from block
// `first_id`, `drawn` deciding which are shown: rows from 0 down, a flip
// after row 259 moving the display up by ten rows.
void DrawLines(int first_id, int lines, int per_line, bool (*drawn)(int line) = nullptr) {
    for (int line = 0; line < lines; ++line) {
        Record(first_id + line * per_line, per_line);
        const bool shown = drawn == nullptr || drawn(line);
        SoundRec::LineEnd(shown);
        if (!shown) continue;
        if (Varibl::LineCnt >= Varibl::scrnsize) {
            SoundRec::ScrollRows();
            Varibl::LineCnt = static_cast<std::int16_t>(Varibl::firstlineofbotwind - 1);
        }
        ++Varibl::LineCnt;
    }
}

struct Selection {
    const char* name;
    int lines, per_line;
    bool (*drawn)(int line);
    int top, bottom;  // the box's screen rows
    std::vector<int> ids;
};

class SelectionExport : public Ring, public ::testing::WithParamInterface<Selection> {
protected:
    void SetUp() override {
        Ring::SetUp();
        Varibl::LineCnt = 0;
    }
};

// Each row exports the blocks drawn into it, whatever has happened since.
TEST_P(SelectionExport, RowsExportTheirOwnBlocks) {
    const Selection& s = GetParam();
    DrawLines(0, s.lines, s.per_line, s.drawn);
    Varibl::WAVstart = s.top;
    Varibl::WAVend = s.bottom;
    SoundRec::SavePartWavFile();
    EXPECT_EQ(CheckedWav(), s.ids);
    EXPECT_EQ(RingPos(), s.lines * s.per_line % RingBlocks * Block) << "the write position stays";
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, SelectionExport,
    ::testing::Values(Selection{"RecordedRows", 40, 1, nullptr, 82, 93, Ids(2, 13)},
                      Selection{"UnrecordedRowsGiveAHeaderOnly", 10, 1, nullptr, 130, 150, {}},
                      Selection{"FirstRow", 40, 1, nullptr, 80, 95, Ids(0, 15)},
                      // Flipped once after row 259: line 264 is at row 254, row 2 holds line 12.
                      Selection{"ScrolledDisplay", 265, 1, nullptr, 82, 93, Ids(12, 23)},
                      // Twelve flips: line 370 at row 250, row 2 holds line 122; blocks 100.. are in the ring.
                      Selection{"WrappedRing", RingBlocks + 100, 1, nullptr, 82, 93, Ids(122, 133)},
                      // Lines 268..273 lie at ring positions 268..270 and 0..2.
                      Selection{"AcrossTheRingsEnd", 300, 1, nullptr, 298, 303, Ids(268, 273)},
                      Selection{"ThreeBlocksALine", 50, 3, nullptr, 82, 84, Ids(6, 14)},
                      // 600 blocks: the ring keeps 329.., the rows' older blocks are gone.
                      Selection{"OverwrittenBlocksAreLeftOut", 200, 3, nullptr, 180, 200, Ids(329, 362)},
                      // Every other line kept off the screen by the gate: rows hold the shown ones only.
                      Selection{"LinesNotShownHaveNoRow", 40, 1, [](int line) { return line % 2 == 0; }, 81, 82,
                                Concat(Ids(2, 2), Ids(4, 4))},
                      Selection{"RowsBelowTheWaterfall", 300, 1, nullptr, 330, 349, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ring, AClearLeavesNoRowWithAudio) {
    Varibl::LineCnt = 0;
    DrawLines(0, 30, 1);
    SoundRec::ResetSoundBuffer();
    Varibl::WAVstart = 80;
    Varibl::WAVend = 120;
    SoundRec::SavePartWavFile();
    EXPECT_EQ(CheckedWav(), std::vector<int>{});
}

TEST_F(Ring, ThePartOfCopySamplesandLevelIsTheRawBytesWhileRecordingAndNotPlayingBack) {
    std::vector<std::uint8_t> card(16385);
    for (int i = 0; i < Block; ++i) card[static_cast<std::size_t>(i)] = SampleOf(7, i);
    FFTUn::SampleP = card.data();
    FFTUn::BufferOffset = 0;
    Varibl::InputOffset = 0;
    for (auto [record, playback, blocks] : {std::tuple{true, false, 1}, std::tuple{false, false, 1},
                                            std::tuple{true, true, 1}, std::tuple{true, false, 2}}) {
        Varibl::AutoRecord = record;
        Varibl::GIFmode = playback;
        FFTUn::CopySamplesandLevel();
        EXPECT_EQ(RingPos(), blocks * Block) << "AutoRecord " << record << ", GIFmode " << playback;
    }
    FFTUn::SampleP = nullptr;
    EXPECT_EQ(RingIds(), (std::vector<int>{7, 7}));
}

// Where the ring goes: the current directory when it lies on the record
// drive (compared case-sensitively), else that drive's root; any old ring
// is replaced by an empty one.
class RingPlace : public ProgramTest {
protected:
    void SetUp() override {
        config.drives.push_back({'D', other_.Path().string()});
        ProgramTest::SetUp();
        fs::create_directory(Dir() / "EME");
        Rtl::ChDir("C:\\EME");
    }
    korvel_test::TempDir other_{"korvel-drive-d"};
};

TEST_F(RingPlace, CurrentDirectoryOrTheRecordDrivesRoot) {
    const struct {
        char drive;
        fs::path where;
    } cases[] = {{'C', Dir() / "EME" / "Buffer.DAT"}, {'c', Dir() / "Buffer.Dat"}, {'D', other_.Path() / "Buffer.Dat"}};
    for (const auto& c : cases) {
        std::ofstream(c.where) << "old audio";
        Varibl::RecordDrive = c.drive;
        SoundRec::OpenSoundFile();
        ASSERT_TRUE(fs::exists(c.where)) << c.drive;
        EXPECT_EQ(fs::file_size(c.where), 0u) << c.drive << ": created empty";
        SoundRec::ResetState();
        fs::remove(c.where);
    }
}

// A record drive that is not there must not stop every start: the ring
// goes into the current directory, and one line says why.
TEST_F(RingPlace, AnUnmappedRecordDriveFallsBackToTheCurrentDirectory) {
    Varibl::RecordDrive = 'Q';  // no such drive
    testing::internal::CaptureStderr();
    SoundRec::OpenSoundFile();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "korvel: cannot create Q:\\Buffer.Dat: drive Q: is not mapped (--drive Q=DIR); Buffer.DAT goes into "
              "the current directory instead\n");
    EXPECT_TRUE(fs::exists(Dir() / "EME" / "Buffer.DAT"));
}

TEST_F(RingPlace, ARingThatCannotBeCreatedEndsTheProgram) {
    fs::create_directory(Dir() / "EME" / "Buffer.DAT");  // not even the current directory can hold it
    Varibl::RecordDrive = 'Q';
    testing::internal::CaptureStderr();
    EXPECT_EQ(korvel_test::RunAsProgram([] { SoundRec::OpenSoundFile(); }), Rtl::AccessDenied);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot create \"" + (Dir() / "EME" / "Buffer.DAT").string() + "\": Is a directory"),
              std::string::npos)
        << err;
}

// A drive D: of its own size; the export checks the current drive's free
// space. A tmpfs where mounting one is allowed, else a drive whose free
// space the machine reports as that size, so an ordinary account runs it.
struct DiskCase {
    const char* name;
    std::int64_t size_bytes;
    bool tmpfs;
    bool written;
};

class SmallDisk : public Ring, public ::testing::WithParamInterface<DiskCase> {
protected:
    void SetUp() override {
        const DiskCase& c = GetParam();
        if (c.tmpfs) {
            const std::string options = "size=" + std::to_string(c.size_bytes);
            if (mount("tmpfs", disk_.Path().c_str(), "tmpfs", 0, options.c_str()) != 0)
                GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
            mounted_ = true;
        }
        config.drives.push_back({'D', disk_.Path().string()});
        ProgramTest::SetUp();
        if (!c.tmpfs) Drives::CapFreeSpace('D', c.size_bytes);
        Rtl::ChDir("D:");
        Varibl::AutoRecord = true;
        SoundRec::OpenSoundFile();  // D: is not the record drive: C:\Buffer.Dat
        Varibl::WavFileName = "TEST";
    }
    void TearDown() override {
        if (GetParam().tmpfs && !mounted_) return;  // skipped before the machine started
        ProgramTest::TearDown();
        if (mounted_) umount2(disk_.Path().c_str(), MNT_DETACH);
    }
    korvel_test::TempDir disk_{"korvel-small-disk"};
    bool mounted_ = false;
};

TEST_P(SmallDisk, MoreThan1200000BytesFreeOrNoExport) {
    Record(0, 10);
    ASSERT_TRUE(fs::exists(Dir() / "Buffer.Dat"));
    SoundRec::SaveWAVFile(1, 270);
    const bool written = fs::exists(disk_.Path() / "TEST.WAV");
    EXPECT_EQ(written, GetParam().written) << GetParam().name;
    if (written) ExpectLibsndfileReads(disk_.Path() / "TEST.WAV", 40960);
    EXPECT_EQ(RingPos(), 10 * Block);
}

// 1 MiB free is too little; 2 MiB is enough; the limit itself is too little.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SmallDisk,
    ::testing::Values(DiskCase{"TmpfsTooLittle", 1 << 20, true, false}, DiskCase{"TmpfsEnough", 2 << 20, true, true},
                      DiskCase{"TooLittle", 1 << 20, false, false}, DiskCase{"ExactlyTheLimit", 1200000, false, false},
                      DiskCase{"OneByteMore", 1200001, false, true}, DiskCase{"Enough", 2 << 20, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Recording on a full disk goes on without an error: the blocks that do not
// fit are lost, nothing else. Once there is room again, F2 exports what the
// ring holds, and recording goes on in the places of the blocks lost.
TEST_F(Ring, AFullDiskWhileRecordingIsNoError) {
    const pid_t child = fork();
    if (child == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t room = limit.rlim_cur;
        limit.rlim_cur = 10 * Block + 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
        _exit(korvel_test::RunAsProgram([&] {
            Record(0, 20);
            if (fs::file_size(Dir() / "Buffer.DAT") != 10u * Block + 100u) Rtl::Halt(1);
            rlimit free{};
            getrlimit(RLIMIT_FSIZE, &free);
            free.rlim_cur = room;
            setrlimit(RLIMIT_FSIZE, &free);
            SoundRec::SaveWAVFile(1, 270);
            Record(20, 1);
        }));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Blocks 0..9 whole and the first 100 bytes of block 10.
    const auto wav = ReadAll(Dir() / "TEST.WAV");
    ASSERT_EQ(wav.size(), 44u + 10u * Block + 100u);
    EXPECT_EQ(BlockIds(wav), Ids(0, 9));
    EXPECT_EQ(LE32(wav, 40), 10u * Block + 100u);
    ExpectLibsndfileReads(Dir() / "TEST.WAV", 10 * Block + 100);
    // Block 20 in the twentieth place: the ring is whole blocks still.
    EXPECT_EQ(fs::file_size(Dir() / "Buffer.DAT"), 21u * Block);
    EXPECT_EQ(RingIds().back(), 20);
}

// An export that cannot be finished: the file size limit stops its writes
// half way, either as a write error or (SIGXFSZ not ignored) as a kill.
class BrokenExport : public Ring, public ::testing::WithParamInterface<bool> {
protected:
    // Runs the export in a child whose files may grow to 200,000 bytes;
    // returns its wait status.
    int ExportInLimitedChild() {
        const pid_t child = fork();
        if (child == 0) {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 200000;
            setrlimit(RLIMIT_FSIZE, &limit);
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            std::signal(SIGXFSZ, GetParam() ? SIG_DFL : SIG_IGN);
            _exit(korvel_test::RunAsProgram([] { SoundRec::SaveWAVFile(1, 270); }));
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }
    // Every visible .WAV file of the directory.
    std::vector<std::string> WavFiles() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Dir())) {
            const std::string name = e.path().filename().string();
            if (name[0] != '.' && e.path().extension() == ".WAV") names.push_back(name);
        }
        return names;
    }
};

TEST_P(BrokenExport, LeavesTheOldFileOrNone) {
    Record(0, 100);  // 409,600 bytes to export
    const int status = ExportInLimitedChild();
    if (GetParam()) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    } else {
        // A write fault, or the seek that flushes the failed write: a run-time error either way.
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_TRUE(WEXITSTATUS(status) == Rtl::WriteFault || WEXITSTATUS(status) == Rtl::DiskSeekError)
            << WEXITSTATUS(status);
    }
    EXPECT_TRUE(WavFiles().empty()) << "no TEST.WAV without its whole length";

    std::ofstream(Dir() / "TEST.WAV") << "the picture's old audio";
    ExportInLimitedChild();
    EXPECT_EQ(WavFiles(), std::vector<std::string>{"TEST.WAV"});
    const auto old = ReadAll(Dir() / "TEST.WAV");
    EXPECT_EQ(std::string(old.begin(), old.end()), "the picture's old audio");
}

INSTANTIATE_TEST_SUITE_P(Ways, BrokenExport, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Killed" : "WriteError"); });

}  // namespace

namespace {

// R, r and the Record button switch recording and clear the screen; the
// clear restarts the ring only when recording is on after the switch.
class RecordSwitch : public ProgramTest {};

TEST_F(RecordSwitch, KeysAndButtonToggleAndTheClearRestartsTheRing) {
    RunStarted([&] {
        ASSERT_FALSE(Varibl::AutoRecord);
        ASSERT_EQ(fs::file_size(Dir() / "Buffer.DAT"), 0u) << "created at start-up, recording off";
        const struct {
            const char* how;
            bool on;
            std::int32_t pos;  // the ring position after the switch
        } steps[] = {{"R", true, 0}, {"record", false, 3 * Block}, {"r", true, 0}, {"R", false, 3 * Block}};
        for (const auto& step : steps) {
            Record(0, 3);
            if (std::string(step.how) == "record") {
                Varibl::MouseFlg = 0x1000;
                f::serviceClick();
            } else {
                Key(step.how);
                f::serviceKybdCmd();
            }
            EXPECT_EQ(Varibl::AutoRecord, step.on) << step.how;
            EXPECT_EQ(Rtl::FilePos(SoundRec::SoundFile), step.pos) << step.how;
            EXPECT_EQ(Varibl::LineCnt, -1) << "the screen was cleared";
        }
    });
}

}  // namespace

namespace {

// F2 and the F2 button: the picture, and with recording on its audio.
struct SaveCase {
    const char* name;
    bool recording;
    bool button;        // the panel's F2 rather than the key
    const char* typed;  // empty: ESC at the prompt
    bool gif, wav;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SavePicture : public ProgramTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavePicture, PictureAndWithRecordingTheRing) {
    const SaveCase& c = GetParam();
    RunStarted([&] {
        Varibl::AutoRecord = c.recording;
        Record(0, 10);
        if (c.button) Varibl::MouseFlg = 4;
        else Key("F2");
        if (*c.typed) Type(c.typed);
        Key(*c.typed ? "Enter" : "Esc");
        if (c.button) f::serviceClick();
        else f::serviceKybdCmd();
        EXPECT_EQ(fs::exists(Dir() / "NAME.gif"), c.gif);
        EXPECT_EQ(fs::exists(Dir() / "NAME.WAV"), c.wav);
        if (c.wav) ExpectLibsndfileReads(Dir() / "NAME.WAV", 10 * Block);
        EXPECT_EQ(Rtl::FilePos(SoundRec::SoundFile), 10 * Block);
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, SavePicture,
                         ::testing::Values(SaveCase{"RecordingF2", true, false, "name", true, true},
                                           SaveCase{"RecordingButton", true, true, "name", true, true},
                                           SaveCase{"NotRecording", false, false, "name", true, false},
                                           SaveCase{"EscWritesNothing", true, false, "", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A confirmed selection is saved at the top of the next pass, and its box
// comes off the screen.
class SelectionSave : public ProgramTest {};

TEST_F(SelectionSave, TheRunLoopSavesAConfirmedSelection) {
    RunStarted([&] {
        Varibl::AutoRecord = true;
        Varibl::LineCnt = 0;
        DrawLines(0, 40, 1);
        const int under = korvel_test::PixelOnPage(0, 300, 82);
        Graph::SetViewPort(0, 0, 639, 349, true);
        Frame::holdX = 200, Frame::holdY = 82, Frame::lastXX = 400, Frame::lastYY = 93;
        Frame::SaveArea(200, 82, 400, 93);
        Frame::writelines(200, 82, 400, 93);
        Varibl::WAVstart = 82;
        Varibl::WAVend = 93;
        Varibl::SaveWAV = true;
        Type("sel");
        Key("Enter");
        f::RunLoopPass();
        EXPECT_FALSE(Varibl::SaveWAV);
        ASSERT_TRUE(fs::exists(Dir() / "SEL.gif"));
        const auto wav = ReadAll(Dir() / "SEL.WAV");
        EXPECT_EQ(BlockIds(wav), Ids(2, 13));
        ExpectLibsndfileReads(Dir() / "SEL.WAV", 12 * Block);
        EXPECT_EQ(korvel_test::PixelOnPage(0, 300, 82), under) << "the box is off";
        EXPECT_EQ(korvel_test::PixelOnPage(0, 300, 80 + 39), Graph::LightGray) << "the row marker";
    });
}

}  // namespace
