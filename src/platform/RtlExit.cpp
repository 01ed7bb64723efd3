// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: the program end. Halt and RunError leave the program body by an
// exception that RunProgram catches; the exit chain then runs as the
// original run time ran it.
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/Rtl.h"

namespace Rtl {
namespace {

// Thrown by Halt and RunError; never seen outside this file.
struct ProgramEnd {};

int running_programs = 0;

// Run-time error numbers for C++ exceptions that escape the program, as the
// original run time would have stopped for the same fault.
std::int16_t ErrorFor(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e)) return HeapOverflow;
    if (dynamic_cast<const std::out_of_range*>(&e) || dynamic_cast<const std::range_error*>(&e))
        return 201;                                                // range check
    if (dynamic_cast<const std::overflow_error*>(&e)) return 215;  // arithmetic overflow
    return 216;                                                    // general protection fault: what a stray fault gave
}

void SetError(std::int16_t code) {
    ExitCode = code;
    ErrorAddr = true;
}

// Runs a piece of the program, turning every way out of it into ExitCode.
template <typename F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const ProgramEnd&) {
    } catch (const std::exception& e) {
        SetError(ErrorFor(e));
    } catch (...) {
        SetError(216);
    }
}

void RunExitChain() {
    // The run time empties ExitProc before each call; a procedure that
    // reinstalls the one it saved keeps the chain going.
    while (ExitProc != nullptr) {
        ExitProcedure p = ExitProc;
        ExitProc = nullptr;
        Guarded(p);
    }
}

// What a run-time error that is no file's means, for the line after the number.
const char* Meaning(std::int16_t code) {
    switch (code) {
    case 200: return "division by zero";
    case 201: return "range check error";
    case 203: return "heap overflow";
    case 204: return "invalid pointer operation";
    case 205: return "floating point overflow";
    case 207: return "invalid floating point operation";
    case 215: return "arithmetic overflow";
    case 216: return "general protection fault";
    default: return code < 200 ? "file error" : "program fault";
    }
}

void Report() {
    std::fflush(stdout);
    if (ErrorAddr) {
        std::fprintf(stderr, "Runtime error %d\n", static_cast<int>(ExitCode));
        std::string line = FaultLine(ExitCode);
        if (line.empty()) line = "run-time error " + std::to_string(ExitCode) + ": " + Meaning(ExitCode);
        std::fprintf(stderr, "korvel: %s\n", line.c_str());
    }
    std::fflush(stderr);
}

[[noreturn]] void End() {
    if (running_programs > 0) throw ProgramEnd{};
    // No RunProgram around us: end the process the way the run time did.
    RunExitChain();
    Report();
    std::exit(ExitCode & 0xFF);
}

}  // namespace

void Halt(std::int16_t code) {
    ExitCode = code;
    ErrorAddr = false;
    End();
}

void RunError(std::int16_t code) {
    SetError(code);
    End();
}

void ResetRunTime() {
    ExitProc = nullptr;
    ExitCode = 0;
    ErrorAddr = false;
    IOCheck = true;
    IOResult();  // drops a kept error
    ForgetFault();
    SetHeapLimit(0);
}

int RunProgram(void (*body)()) {
    ExitCode = 0;
    ErrorAddr = false;
    ++running_programs;
    Guarded(body);
    RunExitChain();
    --running_programs;
    Report();
    return ExitCode;
}

}  // namespace Rtl
