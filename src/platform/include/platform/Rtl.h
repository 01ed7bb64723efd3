// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: the run-time library the program was written against: length-prefixed
// strings, rounding, number/text conversion, heap blocks, exit procedures and
// files with the run time's I/O checking.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Rtl {

// ---------------------------------------------------------------- strings

// A string of at most N characters. Assigning a longer text cuts it at N
// without notice; several behaviours of the program rest on that cut.
// Indexing is 1-based as in the original: s[1] is the first character.
template <std::size_t N>
class PStr {
    static_assert(N >= 1 && N <= 255, "a length-prefixed string holds 1..255 characters");

public:
    PStr() = default;
    PStr(std::string_view text) { assign(text); }
    PStr(const char* text) { assign(text); }
    PStr(const std::string& text) { assign(text); }
    template <std::size_t M>
    PStr(const PStr<M>& other) {
        assign(other.view());
    }

    PStr& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    PStr& operator=(const char* text) {
        assign(text);
        return *this;
    }
    PStr& operator=(const std::string& text) {
        assign(text);
        return *this;
    }
    template <std::size_t M>
    PStr& operator=(const PStr<M>& other) {
        assign(other.view());
        return *this;
    }

    static constexpr std::size_t MaxLength() { return N; }
    std::size_t Length() const { return length_; }
    bool empty() const { return length_ == 0; }
    std::string_view view() const { return {chars_.data(), length_}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

    char& operator[](std::size_t one_based) { return chars_[one_based - 1]; }
    char operator[](std::size_t one_based) const { return chars_[one_based - 1]; }

    // Sets the length byte, as `s[0] := chr(n)` did; never beyond N.
    void SetLength(std::size_t n) {
        n = std::min(n, N);
        for (std::size_t i = length_; i < n; ++i) chars_[i] = ' ';
        length_ = static_cast<std::uint8_t>(n);
    }

    friend bool operator==(const PStr& a, std::string_view b) { return a.view() == b; }
    template <std::size_t M>
    friend bool operator==(const PStr& a, const PStr<M>& b) {
        return a.view() == b.view();
    }

private:
    void assign(std::string_view text) {
        length_ = static_cast<std::uint8_t>(std::min(text.size(), N));
        std::copy_n(text.data(), length_, chars_.data());
    }

    std::uint8_t length_ = 0;
    std::array<char, N> chars_{};
};

template <std::size_t N>
std::string operator+(const PStr<N>& a, std::string_view b) {
    return a.str() + std::string(b);
}
template <std::size_t N>
std::string operator+(std::string_view a, const PStr<N>& b) {
    return std::string(a) + b.str();
}
template <std::size_t N, std::size_t M>
std::string operator+(const PStr<N>& a, const PStr<M>& b) {
    return a.str() + b.str();
}

// Copy(s, index, count) with 1-based index, as the original's Copy.
std::string Copy(std::string_view s, int index, int count);
// Pos(sub, s): 1-based position of sub in s, 0 when absent.
int Pos(std::string_view sub, std::string_view s);
std::string UpCaseStr(std::string_view s);
char UpCase(char c);

// ---------------------------------------------------------------- numbers

// Nearest integer, halves to the even neighbour. Out of the 32-bit range is
// run-time error 207, as in the original run time.
std::int32_t Round(long double x);
// Cuts toward zero; out of the 32-bit range is run-time error 207.
std::int32_t Trunc(long double x);
long double Frac(long double x);

// Text to number: leading blanks skipped, the rest must convert. When it does
// not, value is 0 and code is the 1-based position of the first bad character
// (0 on success).
void Val(std::string_view text, std::int16_t& value, std::int16_t& code);
void Val(std::string_view text, std::uint16_t& value, std::int16_t& code);
void Val(std::string_view text, std::int32_t& value, std::int16_t& code);
void Val(std::string_view text, float& value, std::int16_t& code);
void Val(std::string_view text, double& value, std::int16_t& code);
void Val(std::string_view text, long double& value, std::int16_t& code);

// Number to text, right-aligned in a field of `width` (blank-padded; a wider
// number is never cut).
std::string StrInt(std::int64_t value, int width);
// Reals with `decimals` digits after the point; decimals < 0 gives the run
// time's scientific form (" 1.2345678900E+02", width 17 when none is given).
std::string StrReal(long double value, int width, int decimals);

template <std::integral T>
std::string Str(T value, int width = 0) {
    return StrInt(static_cast<std::int64_t>(value), width);
}
template <std::floating_point T>
std::string Str(T value, int width = 0, int decimals = -1) {
    return StrReal(value, width, decimals);
}

// ---------------------------------------------------------------- heap

// A heap block of up to 65,520 bytes, owned. Allocation beyond that, or when
// the heap is exhausted, is run-time error 203 (heap overflow).
class HeapBlock {
public:
    HeapBlock() = default;
    explicit HeapBlock(std::size_t size_bytes);
    ~HeapBlock();
    HeapBlock(const HeapBlock& other);
    HeapBlock& operator=(const HeapBlock& other);
    HeapBlock(HeapBlock&& other) noexcept;
    HeapBlock& operator=(HeapBlock&& other) noexcept;
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    bool allocated() const { return !bytes_.empty(); }
    void Free();

private:
    std::vector<std::uint8_t> bytes_;
};
static constexpr std::size_t MaxHeapBlock = 65520;
// The machine's heap: 16 MiB, what a protected-mode program of a 16 MB PC had.
static constexpr std::size_t DefaultHeapSize = 16u << 20;
// Largest block that can be allocated now (the heap's free bytes).
std::int32_t MaxAvail();
// Test hook: the total heap, in bytes (0: back to DefaultHeapSize).
void SetHeapLimit(std::size_t size_bytes);

// ---------------------------------------------------------------- exit

// The exit procedure chain, as the original run time kept it: ExitProc is
// the head; an exit procedure saves the previous value when it installs
// itself and puts it back when it runs. At program end the run time calls
// ExitProc until it stays empty, so procedures run last-installed first.
using ExitProcedure = void (*)();
inline ExitProcedure ExitProc = nullptr;
inline std::int16_t ExitCode = 0;
// Set by RunError: the program ended by a run-time error.
inline bool ErrorAddr = false;

[[noreturn]] void Halt(std::int16_t code = 0);
[[noreturn]] void RunError(std::int16_t code);
// Runs the program body, then the exit chain; returns the exit code. A
// run-time error reports "Runtime error N" on standard error after the chain,
// then one line naming the failed operation, the file as a host path and the
// host's reason (or what the error number means).
// A C++ exception escaping the body (or an exit procedure) is a run-time
// error too: std::bad_alloc 203, std::out_of_range 201, anything else 216.
// Halt or RunError outside RunProgram run the chain and end the process.
int RunProgram(void (*body)());
// Platform only. The run time as a program finds it when it is loaded: no
// exit procedure, ExitCode 0, I/O checking on with no error kept, and the
// whole heap (blocks still held stay counted).
void ResetRunTime();

// ---------------------------------------------------------------- parameters

// The program's parameters as the run time handed them over: ParamStr(0) is
// the program's own file as a DOS name ("Y:\KORVEL.EXE"), ParamStr(1..) its
// parameters; beyond ParamCount the text is empty.
std::uint16_t ParamCount();
std::string ParamStr(std::uint16_t index);
// Platform only: set by the machine before the program starts.
void SetParams(std::string program, std::vector<std::string> params);

// ---------------------------------------------------------------- files

// Run-time error numbers of the original run time.
enum IoError : std::int16_t {
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFileHandle = 6,
    InvalidDrive = 15,
    ReadFault = 100,
    WriteFault = 101,
    FileNotAssigned = 102,
    FileNotOpen = 103,
    FileNotOpenForInput = 104,
    FileNotOpenForOutput = 105,
    InvalidNumericFormat = 106,
    DiskSeekError = 156,
    HeapOverflow = 203,
    InvalidFloatingPointOperation = 207,
};

// {$I+} / {$I-}: with checking on a failed file operation is a run-time
// error; with it off the error is kept for IOResult, and while it is unread
// every further file operation does nothing.
inline bool IOCheck = true;
// Returns the kept error number (0: none) and clears it.
std::int16_t IOResult();
// What the host said about the last file operation that failed with `code`,
// for a message ("cannot create \"/home/op/CONFIG.KVL\": Permission
// denied"); empty when the last failure was another.
std::string FaultLine(std::int16_t code);
void ForgetFault();

struct FileCloser {
    void operator()(std::FILE* f) const;
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

enum class FileMode { Closed, Input, Output, InOut };

// A file written beside the one it replaces (RewriteWhole): Close puts it in
// place in one step; dropped without a successful Close it is removed, so the
// old file stays as it was. Platform only.
class NewFile {
public:
    NewFile() = default;
    NewFile(std::string temp_host, std::string target_host);
    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&& other) noexcept;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();
    bool Pending() const { return !temp_host_.empty(); }
    // Renames the new file over the target; false (and the new file gone) on failure.
    bool PutInPlace();
    void Discard();

private:
    std::string temp_host_, target_host_;
};

// A text file: lines written end with CR LF; either line end is read, and a
// Ctrl-Z ends the text as it did under DOS.
struct TextFile {
    std::string name;  // the DOS name given to Assign
    FileHandle handle;
    FileMode mode = FileMode::Closed;
    bool assigned = false;
    NewFile replacing;  // set by RewriteWhole until Close
};

// An untyped file with a record size of 1 byte.
struct File {
    enum class Direction : std::uint8_t { None, Reading, Writing };
    std::string name;
    FileHandle handle;
    FileMode mode = FileMode::Closed;
    bool assigned = false;
    Direction last = Direction::None;  // a stdio stream needs a seek between read and write
    bool failed = false;               // a transfer failed since the file was opened
    NewFile replacing;                 // set by RewriteWhole until Close
};

void Assign(TextFile& f, std::string_view dos_name);
void Reset(TextFile& f);    // open for reading
void Rewrite(TextFile& f);  // create (replacing) for writing
// Rewrite for a file that must be written whole: the new text goes to a file
// beside the old one, which Close puts in its place in one step. A crash, a
// kill or a write error before Close leaves the old file as it was.
void RewriteWhole(TextFile& f);
void Append(TextFile& f);  // open for writing at the end
void ReadLn(TextFile& f, std::string& line);
// At most max_chars of the line; the rest of it is read past, never held, so
// a file without line ends costs no more memory than a short line.
void ReadLn(TextFile& f, std::string& line, std::size_t max_chars);
template <std::size_t N>
void ReadLn(TextFile& f, PStr<N>& line) {
    std::string s;
    ReadLn(f, s, N);
    line = s;
}
void Write(TextFile& f, std::string_view text);
void WriteLn(TextFile& f, std::string_view text = {});
bool Eof(TextFile& f);
void Close(TextFile& f);
void Erase(TextFile& f);

void Assign(File& f, std::string_view dos_name);
void Reset(File& f);         // open an existing file for reading and writing
void Rewrite(File& f);       // create, replacing an existing file
void RewriteWhole(File& f);  // as for text files: in place at Close, or not at all
void BlockRead(File& f, void* buffer, std::uint32_t count, std::uint32_t& result);
void BlockWrite(File& f, const void* buffer, std::uint32_t count, std::uint32_t& result);
void Seek(File& f, std::int32_t position);
std::int32_t FilePos(File& f);
std::int32_t FileSize(File& f);  // what is written reaches the system first
// Cuts the file at the current position.
void Truncate(File& f);
// One line on standard error: writing f failed, the file's host path, the
// host's reason, then what follows from it.
void SayWriteFailed(const File& f, std::string_view consequence);
bool Eof(File& f);
void Close(File& f);
void Erase(File& f);

// Directories, through the same name mapping and I/O checking. MkDir of an
// existing directory is "access denied" (5), as DOS answered. ChDir("D:")
// makes drive D: current.
void MkDir(std::string_view dos_name);
void ChDir(std::string_view dos_name);
void RmDir(std::string_view dos_name);

}  // namespace Rtl
