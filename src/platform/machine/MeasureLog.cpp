// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement log's file: opened for appending at boot, a row written
// with one write and flushed to the file at once, so a kill loses at most
// the row being written.
#include "platform/machine/MeasureLog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/machine/Machine.h"
#include "platform/machine/Quote.h"

namespace MeasureLog {

const char* const kHeader = "utc,pass,peak_hz,sn_db,colour_level,colour,band,integration,gate,az_deg,el_deg,source";

namespace {

int fd = -1;
std::string log_path;
bool said_failure = false;

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
    throw Machine::BootError("bad value for --log: " + Quote::Quoted(path) + ": " + why, 2);
}

std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Writes all of `text`; false with errno set when the file takes less.
bool WriteAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// An existing log must start with the header, so another file named by
// mistake is never appended to. The text to write before the first row:
// the header for an empty file, a line end after a row cut short.
std::string Lead(const std::string& path) {
    struct stat st {};
    if (fstat(fd, &st) != 0) Refuse(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode) || st.st_size == 0) return std::string(kHeader) + "\n";
    const std::size_t header_size = std::strlen(kHeader);
    std::string first(header_size + 2, '\0');
    const ssize_t got = pread(fd, first.data(), first.size(), 0);
    first.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    const bool header = first.starts_with(kHeader) &&
                        (first.size() == header_size || first[header_size] == '\n' || first[header_size] == '\r');
    if (!header) Refuse(path, "the file exists and is no KORVEL log (its first line is not the header)");
    char last = '\n';
    if (pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') return "\n";
    return {};
}

void Write(const std::string& text) {
    if (WriteAll(text) || said_failure) return;
    said_failure = true;
    std::cerr << "korvel: cannot write the log " << Quote::Quoted(log_path) << ": " << std::strerror(errno)
              << "; the analyser goes on without it\n";
}

}  // namespace

void Open(const std::string& path) {
    Close();
    said_failure = false;
    if (path.empty()) return;
    fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A device or a pipe may be write-only.
        fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) Refuse(path, std::strerror(errno));
    }
    log_path = path;
    std::string lead;
    try {
        lead = Lead(path);
    } catch (...) {
        Close();
        throw;
    }
    if (!lead.empty()) Write(lead);
}

void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
}

bool IsOpen() { return fd >= 0; }

void WriteRow(const std::vector<std::string>& fields) {
    if (fd < 0) return;
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + Field(fields[i]);
    Write(row + '\n');
}

}  // namespace MeasureLog
