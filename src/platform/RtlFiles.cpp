// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: text and untyped files through the machine's drives, with the run
// time's I/O checking: an error is kept until IOResult reads it, and while
// it is kept every further file operation does nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>

#include "platform/Rtl.h"
#include "platform/machine/DiskFile.h"
#include "platform/machine/Drives.h"
#include "platform/machine/NewFile.h"
#include "platform/machine/Quote.h"

namespace Rtl {
namespace {

// File operations follow a common shape: a guard (Ready, Usable or Blocked), the stdio or POSIX
// work, Fail on trouble, then Check, which ends the program or leaves the error for IOResult.
// InOutRes is shared by text files, untyped files and directory calls, so trouble with one file
// holds back the others too. A file goes from Assign through an opening call to reads or writes
// and then Close. Close reports a failed final flush and puts a whole-written file in place, while
// reopening or reassigning an open file drops its stream silently.
constexpr int CtrlZ = 0x1A;  // end of a DOS text file

std::int16_t InOutRes = 0;

// The last file operation that failed, as the host saw it, for the line
// after "Runtime error N".
struct Fault {
    std::int16_t code = 0;
    std::string operation, file, reason;
    bool old_kept = false;  // a file written whole: the old one stays
};
Fault last_fault;

void Note(std::int16_t code, const char* operation, const std::string& dos_name, const std::string& host, int err,
          bool old_kept = false) {
    std::string reason = err != 0 ? std::strerror(err) : "refused";
    if (host.empty() && dos_name.size() >= 2 && dos_name[1] == ':')
        reason =
            std::string("drive ") + UpCase(dos_name[0]) + ": is not mapped (--drive " + UpCase(dos_name[0]) + "=DIR)";
    // A host path is quoted as it may hold anything; a DOS name is shown as typed.
    last_fault = {code, operation, host.empty() ? dos_name : Quote::Quoted(host), reason, old_kept};
}

// The first error wins, so a later failure in the same call cannot hide the cause.
void Fail(std::int16_t code) {
    if (InOutRes == 0) InOutRes = code;
}

// A failure of `operation` on the file named `dos_name` (host errno `err`).
void Fail(std::int16_t code, const char* operation, const std::string& dos_name, int err, bool old_kept = false) {
    if (InOutRes != 0) return;
    InOutRes = code;
    Note(code, operation, dos_name, Drives::HostPath(dos_name), err, old_kept);
}

int WriteErrno = 0;  // the host's reason for the last failed write

void FailWrite(const std::string& dos_name) {
    WriteErrno = errno;
    Fail(WriteFault, "write", dos_name, WriteErrno);
}

// {$I+}: the compiler's check after every I/O call.
void Check() {
    if (IOCheck && InOutRes != 0) {
        std::int16_t code = InOutRes;
        // Cleared before RunError, which does not return here: exit procedures that run afterwards
        // would otherwise find their file calls blocked.
        InOutRes = 0;
        RunError(code);
    }
}

bool Blocked() { return InOutRes != 0; }

bool IsDirectory(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Works on the text alone: "/c/dos/a.txt" gives "/c/dos", "/a.txt" gives "/", and a bare "a.txt"
// gives ".", the current directory.
std::string ParentOf(const std::string& host) {
    std::size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : host.substr(0, slash);
}

std::string Host(const std::string& dos_name) { return Drives::HostPath(dos_name); }

FileHandle Open(const std::string& dos_name, const char* mode, std::int16_t& error, int& err) {
    error = 0;
    err = 0;
    const std::string host = Host(dos_name);
    if (host.empty()) {
        error = PathNotFound;
        return {};
    }
    FileHandle f(OpenDiskFile(host, mode, err));
    if (!f) error = DosErrorOf(err, host);
    return f;
}

const char* OpenOperation(const char* stdio_mode) { return stdio_mode[0] == 'w' ? "create" : "open"; }

// Drops whatever the file had open without reporting anything. A whole file that was not closed is
// discarded here, so its target is not replaced.
template <typename F>
void CloseQuietly(F& f) {
    f.handle.reset();
    f.mode = FileMode::Closed;
    f.replacing.Discard();
}

// The stream of a file to be written whole, created beside its target.
template <typename F>
FileHandle OpenWhole(F& f, std::int16_t& error, int& err) {
    error = 0;
    err = 0;
    const std::string host = Host(f.name);
    if (host.empty()) {
        error = PathNotFound;
        return {};
    }
    FileHandle handle(OpenBeside(host, f.replacing, err));
    if (!handle) error = DosErrorOf(err, host);
    return handle;
}

// Guard for calls that need a name but no open stream: opening and erasing. With an error already
// kept it returns false and leaves that error as it is.
template <typename F>
bool Ready(F& f) {
    if (Blocked()) return false;
    if (!f.assigned) {
        Fail(FileNotAssigned);
        return false;
    }
    return true;
}

// Guard for calls on an open file. After it returns true no error is kept and the handle is not
// null, which CloseFile relies on when it tests Blocked again.
template <typename F>
bool Usable(F& f) {
    if (Blocked()) return false;
    if (f.mode == FileMode::Closed || !f.handle) {
        Fail(FileNotOpen);
        return false;
    }
    return true;
}

template <typename F>
void EraseFile(F& f) {
    if (Ready(f)) {
        const std::string host = Host(f.name);
        if (host.empty()) Fail(PathNotFound, "erase", f.name, 0);
        else if (IsDirectory(host)) Fail(AccessDenied, "erase", f.name, EISDIR);
        else if (unlink(host.c_str()) != 0) Fail(DosErrorOf(errno, host), "erase", f.name, errno);
    }
    Check();
}

bool Failed(const TextFile&) { return false; }
bool Failed(const File& f) { return f.failed; }

template <typename F>
void CloseFile(F& f) {
    if (Usable(f)) {
        const bool writing = f.mode != FileMode::Input;
        std::FILE* raw = f.handle.release();
        f.mode = FileMode::Closed;
        // A whole file goes in place only if no write to it ever failed.
        const bool whole = f.replacing.Pending();
        errno = 0;
        const bool synced = !whole || (!std::ferror(raw) && !Failed(f) && FinishWriting(raw));
        int err = errno;
        const bool closed = std::fclose(raw) == 0;
        if (err == 0) err = errno;
        if ((!closed || !synced) && writing) Fail(WriteFault, "write", f.name, err, whole);
        if (Blocked()) f.replacing.Discard();  // the old file stays
        else if (!f.replacing.PutInPlace()) Fail(WriteFault, "put in place", f.name, errno, true);
    }
    Check();
}

// Reset, Rewrite and Append of a text file: a fresh stream. False when the
// file is not open afterwards (the error is kept).
bool OpenText(TextFile& f, const char* stdio_mode, FileMode mode) {
    if (!Ready(f)) return false;
    CloseQuietly(f);
    std::int16_t error;
    int err = 0;
    f.handle = stdio_mode == nullptr ? OpenWhole(f, error, err) : Open(f.name, stdio_mode, error, err);
    if (error) {
        Fail(error, stdio_mode == nullptr ? "create" : OpenOperation(stdio_mode), f.name, err);
        return false;
    }
    f.mode = mode;
    return true;
}

}  // namespace

// Last resort for handles dropped without Close; a failure of fclose goes unseen here.
void FileCloser::operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
}

// Reading also clears, so a second call gives 0 and file operations work again.
std::int16_t IOResult() {
    std::int16_t code = InOutRes;
    InOutRes = 0;
    return code;
}

std::int16_t DosErrorOf(int err, const std::string& host) {
    switch (err) {
    case ENOENT: return IsDirectory(ParentOf(host)) ? FileNotFound : PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return PathNotFound;
    case EMFILE:
    case ENFILE: return TooManyOpenFiles;
    // The disk is full (or the file may grow no further): what a write
    // to a full disk gave under DOS.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WriteFault;
    default: return AccessDenied;  // EACCES, EPERM, EROFS, EISDIR, ...
    }
}

std::string FaultLine(std::int16_t code) {
    if (last_fault.code != code || last_fault.operation.empty()) return {};
    return "cannot " + last_fault.operation + " " + last_fault.file + ": " + last_fault.reason +
           (last_fault.old_kept ? "; the old file is kept" : "");
}

void ForgetFault() { last_fault = {}; }

// ---------------------------------------------------------------- text files

void Assign(TextFile& f, std::string_view dos_name) {
    // Assign has no guard: it works even while an error is kept, and does not look at the disk.
    CloseQuietly(f);
    f.name = std::string(dos_name);
    f.assigned = true;
}

void Reset(TextFile& f) {
    OpenText(f, "rb", FileMode::Input);
    Check();
}

// "wb" empties an existing file at once, unlike RewriteWhole, which leaves the target until Close.
void Rewrite(TextFile& f) {
    OpenText(f, "wb", FileMode::Output);
    Check();
}

void RewriteWhole(TextFile& f) {
    OpenText(f, nullptr, FileMode::Output);
    Check();
}

void Append(TextFile& f) {
    if (OpenText(f, "r+b", FileMode::Output)) {
        // As the run time did: a Ctrl-Z in the last 128 bytes ends the
        // text, and writing goes on from there.
        std::FILE* raw = f.handle.get();
        std::fseek(raw, 0, SEEK_END);
        const long size = std::ftell(raw);
        const long from = std::max(0L, size - 128);
        std::fseek(raw, from, SEEK_SET);
        long end = size;
        for (long at = from; at < size; ++at) {
            if (std::fgetc(raw) == CtrlZ) {
                end = at;
                break;
            }
        }
        if (end < size) {
            std::fflush(raw);
            if (ftruncate(fileno(raw), end) != 0) Fail(WriteFault, "write", f.name, errno);
        }
        std::fseek(raw, 0, SEEK_END);
    }
    Check();
}

void ReadLn(TextFile& f, std::string& line) { ReadLn(f, line, std::string::npos); }

void ReadLn(TextFile& f, std::string& line, std::size_t max_chars) {
    line.clear();
    if (Usable(f)) {
        if (f.mode != FileMode::Input) {
            Fail(FileNotOpenForInput);
        } else {
            std::FILE* raw = f.handle.get();
            // One thread owns a file: no stream lock for each character.
            for (;;) {
                int c = getc_unlocked(raw);
                if (c == EOF) break;
                if (c == CtrlZ) {
                    std::ungetc(c, raw);  // stays, so Eof sees it
                    break;
                }
                if (c == '\n') break;
                if (c == '\r') {
                    int next = std::getc(raw);
                    if (next != '\n' && next != EOF) std::ungetc(next, raw);
                    break;
                }
                if (line.size() < max_chars) line += static_cast<char>(c);
            }
            if (std::ferror(raw)) Fail(ReadFault, "read", f.name, errno);
        }
    }
    Check();
}

void Write(TextFile& f, std::string_view text) {
    if (Usable(f)) {
        if (f.mode != FileMode::Output) Fail(FileNotOpenForOutput);
        else if (std::fwrite(text.data(), 1, text.size(), f.handle.get()) != text.size())
            Fail(WriteFault, "write", f.name, errno, f.replacing.Pending());
    }
    Check();
}

void WriteLn(TextFile& f, std::string_view text) {
    std::string s(text);
    // Joined first so that text and line ending go through one Write, with one error check.
    s += "\r\n";
    Write(f, s);
}

// Peeks one character and puts it back. The answer starts as true, so a loop that reads until Eof
// also ends when the file is closed or an error is kept.
bool Eof(TextFile& f) {
    bool at_end = true;
    if (Usable(f)) {
        if (f.mode != FileMode::Input) {
            Fail(FileNotOpenForInput);
        } else {
            std::FILE* raw = f.handle.get();
            int c = std::getc(raw);
            if (c != EOF) std::ungetc(c, raw);
            at_end = c == EOF || c == CtrlZ;
            if (std::ferror(raw)) Fail(ReadFault);
        }
    }
    Check();
    return at_end;
}

void Close(TextFile& f) { CloseFile(f); }

void Erase(TextFile& f) { EraseFile(f); }

// ---------------------------------------------------------------- untyped files

namespace {

// stdio wants a seek between reading and writing the same stream. Its error
// flag is sticky, but a DOS file kept no error from one call to the next:
// each transfer is judged on its own, and the failure is remembered for the
// Close of a file written whole.
void Turn(File& f, File::Direction to) {
    std::FILE* raw = f.handle.get();
    if (std::ferror(raw)) {
        f.failed = true;
        std::clearerr(raw);
    }
    if (f.last != File::Direction::None && f.last != to) std::fseek(raw, 0, SEEK_CUR);
    f.last = to;
}

// Limits only the upper side, as callers pass no negative values: 3000000000 becomes 2147483647.
std::int32_t Clamp32(long long v) { return static_cast<std::int32_t>(std::min<long long>(v, INT32_MAX)); }

}  // namespace

void Assign(File& f, std::string_view dos_name) {
    CloseQuietly(f);
    f.name = std::string(dos_name);
    f.assigned = true;
    f.last = File::Direction::None;
}

void Reset(File& f) {
    if (Ready(f)) {
        CloseQuietly(f);
        f.last = File::Direction::None;
        f.failed = false;
        std::int16_t error;
        int err = 0;
        f.handle = Open(f.name, "r+b", error, err);
        if (error == AccessDenied) {
            // A file the host will not let us write is still read; writing
            // it is then "access denied".
            f.handle = Open(f.name, "rb", error, err);
            if (!error) f.mode = FileMode::Input;
        } else if (!error) {
            f.mode = FileMode::InOut;
        }
        if (error) Fail(error, "open", f.name, err);
    }
    Check();
}

namespace {

void Create(File& f, bool whole) {
    if (Ready(f)) {
        CloseQuietly(f);
        f.last = File::Direction::None;
        f.failed = false;
        std::int16_t error;
        int err = 0;
        f.handle = whole ? OpenWhole(f, error, err) : Open(f.name, "w+b", error, err);
        if (error) Fail(error, "create", f.name, err);
        else f.mode = FileMode::InOut;
    }
    Check();
}

}  // namespace

void Rewrite(File& f) { Create(f, false); }

void RewriteWhole(File& f) { Create(f, true); }

void BlockRead(File& f, void* buffer, std::uint32_t count, std::uint32_t& result) {
    result = 0;
    if (Usable(f)) {
        if (f.mode == FileMode::Output) {
            Fail(FileNotOpenForInput);
        } else {
            Turn(f, File::Direction::Reading);
            result = static_cast<std::uint32_t>(std::fread(buffer, 1, count, f.handle.get()));
            if (result < count && std::ferror(f.handle.get())) Fail(ReadFault, "read", f.name, errno);
        }
    }
    Check();
}

void BlockWrite(File& f, const void* buffer, std::uint32_t count, std::uint32_t& result) {
    result = 0;
    if (Usable(f)) {
        if (f.mode == FileMode::Input) {
            Fail(AccessDenied, "write", f.name, EACCES);
        } else {
            Turn(f, File::Direction::Writing);
            errno = 0;
            result = static_cast<std::uint32_t>(std::fwrite(buffer, 1, count, f.handle.get()));
            // A short write is the caller's to judge; the host's reason is kept for its report.
            if (result < count) Note(WriteFault, "write", f.name, Host(f.name), errno, f.replacing.Pending());
            if (result < count && std::ferror(f.handle.get())) FailWrite(f.name);
        }
    }
    Check();
}

void Seek(File& f, std::int32_t position) {
    if (Usable(f)) {
        if (position < 0 || std::fseek(f.handle.get(), position, SEEK_SET) != 0)
            Fail(DiskSeekError, "seek in", f.name, errno);
        f.last = File::Direction::None;
    }
    Check();
}

std::int32_t FilePos(File& f) {
    long long at = 0;
    if (Usable(f)) {
        at = std::ftell(f.handle.get());
        if (at < 0) {
            Fail(DiskSeekError);
            at = 0;
        }
    }
    Check();
    return Clamp32(at);
}

std::int32_t FileSize(File& f) {
    long long size = 0;
    if (Usable(f)) {
        if (f.last == File::Direction::Writing && std::fflush(f.handle.get()) != 0) FailWrite(f.name);
        struct stat st {};
        if (fstat(fileno(f.handle.get()), &st) == 0) size = st.st_size;
        else Fail(ReadFault);
    }
    Check();
    return Clamp32(size);
}

void Truncate(File& f) {
    if (Usable(f)) {
        std::FILE* raw = f.handle.get();
        const long at = std::ftell(raw);
        // Cut even when the flush fails: what it could not write lies past the cut.
        if (std::fflush(raw) != 0) FailWrite(f.name);
        if (at < 0 || ftruncate(fileno(raw), at) != 0) FailWrite(f.name);
    }
    Check();
}

void SayWriteFailed(const File& f, std::string_view consequence) {
    std::cerr << "korvel: cannot write " << Quote::Quoted(Host(f.name)) << ": " << std::strerror(WriteErrno) << "; "
              << consequence << "\n";
}

bool Eof(File& f) {
    bool at_end = true;
    if (Usable(f)) {
        // FilePos and FileSize do their own checks. With IOCheck off, a failed FilePos gives 0 and
        // the then blocked FileSize gives 0 too, so the answer is true.
        std::int32_t at = FilePos(f);
        at_end = at >= FileSize(f);
    }
    Check();
    return at_end;
}

void Close(File& f) {
    CloseFile(f);
    f.last = File::Direction::None;
}

void Erase(File& f) { EraseFile(f); }

// ---------------------------------------------------------------- directories

void MkDir(std::string_view dos_name) {
    if (!Blocked()) {
        const std::string host = Host(std::string(dos_name));
        if (host.empty()) Fail(PathNotFound, "make directory", std::string(dos_name), 0);
        else if (mkdir(host.c_str(), 0777) != 0)
            Fail(errno == ENOENT || errno == ENOTDIR ? PathNotFound : AccessDenied, "make directory",
                 std::string(dos_name), errno);
    }
    Check();
}

void ChDir(std::string_view dos_name) {
    if (!Blocked()) {
        if (dos_name.size() == 2 && dos_name[1] == ':') {
            // A drive alone: that drive becomes current (its current
            // directory is where the host already is, when inside it).
            const char letter = UpCase(dos_name[0]);
            const std::string root = Drives::Root(letter);
            if (root.empty()) Fail(InvalidDrive);
            else if (Drives::CurrentDrive() != letter && chdir(root.c_str()) != 0) Fail(PathNotFound);
        } else {
            const std::string host = Host(std::string(dos_name));
            if (host.empty()) Fail(PathNotFound, "change to directory", std::string(dos_name), 0);
            else if (chdir(host.c_str()) != 0)
                Fail(errno == EACCES ? AccessDenied : PathNotFound, "change to directory", std::string(dos_name),
                     errno);
        }
    }
    Check();
}

void RmDir(std::string_view dos_name) {
    if (!Blocked()) {
        const std::string host = Host(std::string(dos_name));
        if (host.empty()) Fail(PathNotFound, "remove directory", std::string(dos_name), 0);
        else if (rmdir(host.c_str()) != 0)
            Fail(errno == ENOENT || errno == ENOTDIR ? PathNotFound : AccessDenied, "remove directory",
                 std::string(dos_name), errno);
    }
    Check();
}

}  // namespace Rtl
