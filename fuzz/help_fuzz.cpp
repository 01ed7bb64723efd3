// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer on any KVL.HLP: every item gives three rows of at most 45
// characters, and the box draws them, whatever bytes they hold.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzMachine.h"
#include "config/Config.h"
#include "platform/machine/Keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvel_fuzz::RunOnFreshMachine("KVL.HLP", data, size, true, [size] {
        std::array<std::string, 3> rows;
        for (std::int16_t wp = 1; wp <= 18; ++wp) {
            if (!Config::ReadHelpRows(wp, rows)) {
                std::fprintf(stderr, "help_fuzz: KVL.HLP did not open\n");
                std::abort();
            }
            for (const std::string& row : rows)
                if (row.size() > 45) {
                    std::fprintf(stderr, "help_fuzz: a row of %zu characters\n", row.size());
                    std::abort();
                }
        }
        Keyboard::Push(' ', 0x39);  // the key that closes the box
        Config::ReadHelpLine(static_cast<std::int16_t>(size % 19));
    });
    return 0;
}
