// SPDX-License-Identifier: GPL-3.0-or-later
// SoundRec: the ring is one binary file of whole 4096-byte blocks whose
// position is the write position; an export copies blocks from it in age
// order into a new WAV file and puts the position back.
#include "media/SoundRec.h"

#include <algorithm>
#include <string>

#include "engine/WinRol.h"
#include "platform/Dos.h"
#include "platform/Rtl.h"
#include "platform/Session.h"
#include "state/Varibl.h"

namespace SoundRec {

using namespace Varibl;

namespace {

void PutLE(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <std::size_t N>
void PutChars(std::uint8_t* at, const std::array<char, N>& chars) {
    for (std::size_t i = 0; i < N; ++i) at[i] = static_cast<std::uint8_t>(chars[i]);
}

// Copies ring blocks from `from` into the WAV file until nothing more is
// read or the ring position reaches `to` or the ring's end; at least one
// read is made.
void CopyRing(std::int32_t from, std::int32_t to) {
    Rtl::Seek(SoundFile, from);
    std::uint32_t NumRead = 0;
    std::int32_t at = from;
    do {
        Rtl::BlockRead(SoundFile, SoundBuffer.data(), BlockBytes, NumRead);
        if (NumRead > 0) {
            // What was read, not a whole block: a short block left by a full
            // disk must not make the header claim bytes the file lacks.
            WAVhdr.WavLength += static_cast<std::int32_t>(NumRead);
            std::uint32_t NumWritten = 0;
            Rtl::BlockWrite(SoundFile2, SoundBuffer.data(), NumRead, NumWritten);
            if (NumWritten != NumRead) Rtl::RunError(Rtl::WriteFault);
        }
        at = Rtl::FilePos(SoundFile);
    } while (NumRead != 0 && at < to && at < SoundFileLimit);
}

// Writes WavFileName + ".WAV" with the blocks `copy` takes from the ring; the
// ring's position is put back afterwards. Nothing at all on a nearly full drive.
template <typename Copy>
void ExportWav(const Copy& copy) {
    if (Dos::DiskFree(0) <= MinDiskFree) return;  // silently: the picture saved before it stays
    const Rtl::PStr<12> name = WavFileName + ".WAV";
    Rtl::Assign(SoundFile2, name.view());
    Rtl::RewriteWhole(SoundFile2);  // a failed or killed export leaves the old file, or none
    WAVhdr = {};
    Rtl::Seek(SoundFile2, WAVRecordBytes);

    const std::int32_t OrgFilePos = Rtl::FilePos(SoundFile);
    copy();

    WAVhdr.FileLength = WAVhdr.WavLength + 36;
    Rtl::Seek(SoundFile2, 0);
    const auto header = HeaderBytes(WAVhdr);
    std::uint32_t written = 0;
    Rtl::BlockWrite(SoundFile2, header.data(), WAVRecordBytes, written);
    if (written != WAVRecordBytes) Rtl::RunError(Rtl::WriteFault);
    Rtl::Close(SoundFile2);
    Rtl::Seek(SoundFile, OrgFilePos);
}

}  // namespace

void ResetState() { state = {}; }

std::array<std::uint8_t, WAVRecordBytes> HeaderBytes(const WAVRecord& header) {
    std::array<std::uint8_t, WAVRecordBytes> bytes{};
    std::uint8_t* b = bytes.data();
    PutChars(b + 0, header.RIFFName);
    PutLE(b + 4, static_cast<std::uint32_t>(header.FileLength), 4);
    PutChars(b + 8, header.WaveName);
    PutLE(b + 16, static_cast<std::uint32_t>(header.Unknown1), 4);
    PutLE(b + 20, header.PCMcode, 2);
    PutLE(b + 22, header.NumChan, 2);
    PutLE(b + 24, static_cast<std::uint32_t>(header.SampRate), 4);
    PutLE(b + 28, static_cast<std::uint32_t>(header.AvgBPS), 4);
    PutLE(b + 32, header.Unknown2, 2);
    PutLE(b + 34, header.BitsPS, 2);
    PutChars(b + 36, header.dataname);
    PutLE(b + 40, static_cast<std::uint32_t>(header.WavLength), 4);
    return bytes;
}

void OpenSoundFile() {
    std::string dir;
    Dos::GetDir(0, dir);
    const Rtl::PStr<12> current = dir;
    // Case-sensitive, as the original compared it.
    const std::string name = !current.empty() && current[1] == RecordDrive ? std::string("Buffer.DAT")
                                                                           : RecordDrive + std::string(":\\Buffer.Dat");
    Rtl::Assign(SoundFile, name);
    // Any letter passes the setup check: a drive that cannot hold the ring
    // must not stop every later start before the menu can be reached.
    const bool checking = Rtl::IOCheck;
    Rtl::IOCheck = false;
    Rtl::Rewrite(SoundFile);  // plainly: the ring must be there under its name all through the run
    const std::int16_t error = Rtl::IOResult();
    Rtl::IOCheck = checking;
    if (error == 0) return;
    if (name != "Buffer.DAT")
        Session::Say(Rtl::FaultLine(error) + "; Buffer.DAT goes into the current directory instead");
    Rtl::Assign(SoundFile, "Buffer.DAT");
    Rtl::Rewrite(SoundFile);
}

void RecordSample(std::uint8_t sample) {
    SoundBuffer[SoundBufferCnt] = sample;
    ++SoundBufferCnt;
    if (SoundBufferCnt < BlockBytes) return;
    std::int32_t at = Rtl::FilePos(SoundFile);
    if (at >= SoundFileLimit) {
        Rtl::Seek(SoundFile, 0);
        CircleAroundOnce = true;
        at = 0;
    }
    // A short write (a full disk) is not an error: recording goes on, the
    // next block in the next block's place, so the ring stays whole blocks.
    const bool checking = Rtl::IOCheck;
    Rtl::IOCheck = false;
    std::uint32_t written = 0;
    Rtl::BlockWrite(SoundFile, SoundBuffer.data(), BlockBytes, written);
    if (written != BlockBytes) {
        Rtl::IOResult();
        Rtl::Seek(SoundFile, at + static_cast<std::int32_t>(BlockBytes));
    }
    Rtl::IOResult();
    Rtl::IOCheck = checking;
    ++BlocksWritten;
    SoundBufferCnt = 0;
}

void ResetSoundBuffer() {
    RowBlocks = {};
    if (AutoRecord && !GIFmode) {
        CircleAroundOnce = false;
        BlocksWritten = 0;
        // Not shortened: blocks past the new position keep older audio until overwritten.
        Rtl::Seek(SoundFile, 0);
    }
    LineStart = BlocksWritten;
}

void LineEnd(bool drawn) {
    if (drawn && LineCnt >= 0 && LineCnt < DataRows)
        RowBlocks[static_cast<std::size_t>(LineCnt)] = {LineStart, BlocksWritten - LineStart};
    LineStart = BlocksWritten;
}

void ScrollRows() {
    const auto step = static_cast<std::size_t>(lowwindowsize);
    for (std::size_t i = 0; i + step < RowBlocks.size(); ++i) RowBlocks[i] = RowBlocks[i + step];
    // The bottom window comes up empty, and the rows below the waterfall hold none.
    for (std::size_t i = static_cast<std::size_t>(firstlineofbotwind); i < RowBlocks.size(); ++i) RowBlocks[i] = {};
}

void CkAutoRecord() {
    AutoRecord = !AutoRecord;
    WinRol::ClearScreen_s();
}

void SaveWAVFile(std::int16_t StartWavLine, std::int16_t EndWavLine) {
    ExportWav([&] {
        std::int32_t StartCirclePos = (StartWavLine - 1) * static_cast<std::int32_t>(BlockBytes);
        if (CircleAroundOnce) {
            StartCirclePos += Rtl::FilePos(SoundFile);
            if (StartCirclePos >= SoundFileLimit) StartCirclePos -= SoundFileLimit;
        }
        // One block fewer than the lines between: (1, 270) exports 268. Kept on purpose.
        std::int32_t EndCirclePos =
            StartCirclePos + (EndWavLine - StartWavLine - 1) * static_cast<std::int32_t>(BlockBytes);
        // A start before the ring's first block reads nothing, as the original's
        // seek past the end did.
        if (StartCirclePos >= 0) CopyRing(StartCirclePos, EndCirclePos);
        if (EndCirclePos > SoundFileLimit) EndCirclePos -= SoundFileLimit;
        if (EndCirclePos <= StartCirclePos) CopyRing(0, EndCirclePos);  // the range wraps
    });
}

void SavePartWavFile() {
    // Each row keeps the blocks drawn into it, moved with it when the display
    // scrolls, so the box's rows are the audio it exports whatever the state.
    const std::int32_t top = std::max<std::int32_t>(WAVstart - menusize, 0);
    const std::int32_t bottom = std::min<std::int32_t>(WAVend - menusize, DataRows - 1);
    const std::int32_t ringBlocks = SoundFileLimit / static_cast<std::int32_t>(BlockBytes);
    ExportWav([&] {
        for (std::int32_t row = top; row <= bottom; ++row) {
            const RowAudio& audio = RowBlocks[static_cast<std::size_t>(row)];
            for (std::int32_t block = audio.first; block < audio.first + audio.count; ++block) {
                if (block < BlocksWritten - ringBlocks) continue;  // overwritten since
                const std::int32_t at = block % ringBlocks * static_cast<std::int32_t>(BlockBytes);
                CopyRing(at, at + static_cast<std::int32_t>(BlockBytes));
            }
        }
    });
}

}  // namespace SoundRec
