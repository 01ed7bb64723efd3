// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzMachine.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "MachineFixture.h"
#include "ProgramState.h"
#include "TempDir.h"
#include "platform/Graph.h"
#include "platform/machine/Machine.h"

namespace korvel_fuzz {

// Each call is one complete program run, from boot to shutdown, while the directory is static and
// carries over from call to call.
void RunOnFreshMachine(std::string_view file_name, const std::uint8_t* data, std::size_t size, bool graphics,
                       const std::function<void()>& body) {
    // One directory for the whole run, removed at exit; each input replaces the file.
    static korvel_test::TempDir dir("korvel-fuzz");
    // A static initializer runs once, so only the first call changes directory; the comma
    // expression merely yields a value to store.
    static const bool made_current = (dir.MakeCurrent(), true);
    (void)made_current;
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the body reads them, and opening truncates, so a shorter input keeps no tail of the last.
    std::ofstream(dir.Path() / std::string(file_name), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Machine::Boot(korvel_test::TestConfig({}, dir.Path()));
    korvel_test::ResetProgramState();
    const int code = korvel_test::RunAsProgram([&] {
        if (graphics) korvel_test::StartGraphics();
        body();
        if (graphics) Graph::CloseGraph();
    });
    Machine::Shutdown();
    // Tested after the shutdown, so the machine is down on both paths.
    if (code != 0) {
        std::fprintf(stderr, "the program ended with exit code %d on this input\n", code);
        std::abort();
    }
}

}  // namespace korvel_fuzz
