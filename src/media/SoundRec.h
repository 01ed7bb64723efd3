// SPDX-License-Identifier: GPL-3.0-or-later
// SoundRec: the record ring Buffer.DAT, which keeps the last 271 blocks of
// raw receiver audio while recording is on, and its export as a WAV file.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Rtl.h"

namespace SoundRec {

constexpr std::uint32_t BlockBytes = 4096;     // one capture block, one waterfall line
constexpr std::int64_t MinDiskFree = 1200000;  // an export needs more than this on the current drive

// The WAV file's header: 44 bytes, little-endian, before the samples.
struct WAVRecord {
    std::array<char, 4> RIFFName{'R', 'I', 'F', 'F'};
    std::int32_t FileLength = 0;  // whole file less 8: WavLength + 36
    std::array<char, 8> WaveName{'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    std::int32_t Unknown1 = 16;  // length of the format chunk
    std::uint16_t PCMcode = 1;
    std::uint16_t NumChan = 1;
    std::int32_t SampRate = 8192;
    std::int32_t AvgBPS = 8192;
    std::uint16_t Unknown2 = 1;  // bytes per sample frame
    std::uint16_t BitsPS = 8;
    std::array<char, 4> dataname{'d', 'a', 't', 'a'};
    std::int32_t WavLength = 0;  // sample bytes that follow
};
constexpr std::uint32_t WAVRecordBytes = 44;

// The header as it is written to the file.
std::array<std::uint8_t, WAVRecordBytes> HeaderBytes(const WAVRecord& header);

constexpr std::int16_t DataRows = 270;  // rows of the data window a box can cover

// The blocks drawn into one waterfall row: `count` blocks from number
// `first` (blocks numbered from the ring's start); none when count is 0.
struct RowAudio {
    std::int32_t first = 0;
    std::int32_t count = 0;
};

// The module's state with its start values.
struct State {
    Rtl::File SoundFile;               // the ring; its position is where the next block goes
    Rtl::File SoundFile2;              // the WAV file of an export
    std::uint16_t SoundBufferCnt = 0;  // samples of the block being collected
    WAVRecord WAVhdr;
    std::int32_t BlocksWritten = 0;              // blocks recorded since the ring started
    std::int32_t LineStart = 0;                  // number of the first block of the line being collected
    std::array<RowAudio, DataRows> RowBlocks{};  // what each row of the screen shows
};
inline State state;

// Puts the module's state back to its start values (open files are closed).
void ResetState();

inline auto& SoundFile = state.SoundFile;
inline auto& SoundFile2 = state.SoundFile2;
inline auto& SoundBufferCnt = state.SoundBufferCnt;
inline auto& WAVhdr = state.WAVhdr;
inline auto& BlocksWritten = state.BlocksWritten;
inline auto& LineStart = state.LineStart;
inline auto& RowBlocks = state.RowBlocks;

// Start-up: creates the ring empty, in the current directory when it lies
// on RecordDrive, else at that drive's root. Whether or not recording is on.
// A drive that cannot hold it (not mapped, not writable): the current
// directory, said in a line on standard error.
void OpenSoundFile();
// The recording step: one raw sample; every 4096th writes a block to the
// ring, wrapping to its start at SoundFileLimit.
void RecordSample(std::uint8_t sample);
// The screen was cleared: no row holds audio. Restarts the ring (only while
// recording and not playing back).
void ResetSoundBuffer();
// A waterfall line is complete: when `drawn`, row LineCnt shows the blocks
// recorded since the last line ended.
void LineEnd(bool drawn);
// The display scrolled by one step: every row's audio moves up with it.
void ScrollRows();
// Recording on/off, then a clear screen, which restarts the ring.
void CkAutoRecord();
// Writes WavFileName + ".WAV" from ring lines StartWavLine .. EndWavLine
// (line 1 the oldest block); the ring's position stays where it was.
void SaveWAVFile(std::int16_t StartWavLine, std::int16_t EndWavLine);
// Writes WavFileName + ".WAV" from the blocks behind the rows of the pending
// selection (WAVstart .. WAVend), top row first, as far as the ring still
// holds them; the ring's position stays where it was.
void SavePartWavFile();

}  // namespace SoundRec
