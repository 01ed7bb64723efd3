// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up's reading of CONFIG.KVL on any bytes: it must end with the
// record drive a letter, and what the exit writer makes of the settings
// must load back to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CrLfLines.h"
#include "FuzzMachine.h"
#include "ProgramState.h"
#include "program/f.h"
#include "state/Varibl.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "config_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvel_fuzz::RunOnFreshMachine("CONFIG.KVL", data, size, false, [] {
        Varibl::initializeVaribles();
        if (Varibl::RecordDrive < 'A' || Varibl::RecordDrive > 'Z') Fail("record drive is not a letter");
        if (f::SaveConfigData() != 0) Fail("the exit writer could not create the file");
        const std::string written = korvel_test::FileText("CONFIG.KVL");
        korvel_test::ResetProgramState();
        Varibl::initializeVaribles();
        f::SaveConfigData();
        if (korvel_test::FileText("CONFIG.KVL") != written) Fail("the written settings do not load back to themselves");
    });
    return 0;
}
