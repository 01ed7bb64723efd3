// SPDX-License-Identifier: GPL-3.0-or-later
// Running a text-mode program on the terminal: its own small command line,
// then the same boot and shutdown as the analyser's.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Rtl.h"
#include "platform/machine/Drives.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MachineInternal.h"
#include "platform/machine/Options.h"
#include "platform/machine/Quote.h"

namespace Machine {
namespace {

struct TerminalCommandLine {
    Config config;
    std::vector<std::string> params;
    bool help = false, version = false;
    std::string error;
};

bool IsMachineOption(const std::string& arg, std::string_view option) {
    return arg == option || (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=');
}

// --help, --version, --drive and --clock (read by the machine's own option
// parser, so their values are checked alike); anything else starting with
// "-" is an unknown option, the rest are parameters of the program.
TerminalCommandLine ParseTerminal(const std::vector<std::string>& args, std::string_view name) {
    TerminalCommandLine line;
    std::vector<std::string> machine_options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") line.help = true;
        else if (arg == "--version") line.version = true;
        else if (IsMachineOption(arg, "--drive") || IsMachineOption(arg, "--clock")) {
            machine_options.push_back(arg);
            if (arg.find('=') == std::string::npos && i + 1 < args.size()) machine_options.push_back(args[++i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            line.error =
                "unknown option " + Quote::Quoted(arg) + " (" + std::string(name) + " --help lists the options)";
            return line;
        } else {
            line.params.push_back(arg);
        }
    }
    Options::Parsed machine = Options::Parse(machine_options);
    line.error = machine.error;
    line.config.drives = machine.config.drives;
    line.config.clock = machine.config.clock;
    return line;
}

std::string HostCurrentDir() {
    std::error_code ec;
    return std::filesystem::current_path(ec).string();
}

}  // namespace

int RunInTerminal(int argc, char** argv, void (*program)(), const TerminalProgram& about) {
    TerminalCommandLine line = ParseTerminal(std::vector<std::string>(argv + 1, argv + argc), about.name);
    if (!line.error.empty()) {
        std::cerr << about.name << ": " << line.error << "\n";
        return 2;
    }
    if (line.help) {
        std::cout << about.help;
        return 0;
    }
    if (line.version) {
        std::cout << about.version << "\n";
        return 0;
    }
    line.config.source = "none";
    line.config.backend = about.backend;
    line.config.sim_waits_for_keys = true;
    const std::string started_in = HostCurrentDir();
    try {
        Boot(line.config);
    } catch (const BootError& e) {
        std::cerr << about.name << ": " << e.what() << "\n";
        return e.exit_code;
    }
    // Its own name as the machine gave it at boot, with its parameters.
    Rtl::SetParams(Rtl::ParamStr(0), std::move(line.params));
    int code = Rtl::RunProgram(program);
    // Ended because a signal asked it to: the shell's code for that signal.
    if (const int signal_number = Internal::LeaveSignal(); signal_number != 0) code = 128 + signal_number;
    const std::string dos_dir = Drives::CurrentDir(Drives::CurrentDrive());
    Shutdown();  // the terminal is itself again from here
    if (const std::string now_in = HostCurrentDir(); now_in != started_in)
        std::cout << about.name << ": the current directory is now " << dos_dir << ", that is " << now_in
                  << "; your shell keeps its own: cd " << Quote::Quoted(now_in) << "\n";
    return code;
}

}  // namespace Machine
