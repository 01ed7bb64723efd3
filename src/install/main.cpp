// SPDX-License-Identifier: GPL-3.0-or-later
// install: the virtual PC on the terminal's text screen runs the installer.
#include <string>
#include <string_view>

#include "install/install.h"
#include "platform/backend/Backend.h"
#include "platform/machine/Machine.h"

namespace {

// The name it was started by: install in a distribution directory,
// korvel-install where it is installed.
std::string NameOf(const char* argv0) {
    // A string_view cannot be built from a null pointer, so a missing argv[0] falls back to a
    // fixed name.
    const std::string_view path = argv0 != nullptr ? argv0 : "install";
    const std::size_t slash = path.rfind('/');
    // Without a slash the whole path is the name; otherwise the part after the last slash is, so
    // "/usr/bin/korvel-install" gives "korvel-install".
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The text repeats rules that install.cpp carries out: the suggested directory, the 8-character
// limit, the 80 x 25 screen, exit codes 0 and 3. A change to one of them there has to be made here
// too.
std::string Help(const std::string& name) {
    return name +
           ": copies KORVEL from its distribution directory to a directory of its own\n"
           "\n"
           "usage: " +
           name +
           " [--drive L=DIR]... [--clock real|sim] [--help] [--version] [DRIVE]\n"
           "\n"
           "  DRIVE             the drive holding the distribution files (its first letter counts;\n"
           "                    default: the current drive). Its current directory is copied when it\n"
           "                    holds KORVEL; without DRIVE, elsewhere the KORVEL this installer came\n"
           "                    with is (an installed bin/korvel and share/korvel/).\n"
           "  --drive L=DIR     drive letter L is directory DIR (repeatable; C: is the home directory)\n"
           "  --clock real|sim  host time (default), or virtual time on which the pauses take none\n"
           "  --help            print this help and exit\n"
           "  --version         print the version and exit\n"
           "\n"
           "The installer suggests C:\\KORVEL4; Up or Down switches to a directory of your own\n"
           "(typed as DRIVE:\\NAME, at most 8 characters), Enter accepts, F3 aborts. It runs on\n"
           "an 80 x 25 text screen in the terminal. Every file is copied beside its target and\n"
           "all are put in place at the end, so a copy that fails installs nothing.\n"
           "\n"
           "Exit codes: 0 installed, or aborted at a check or with F3; 1 no terminal to draw on;\n"
           "  2 a bad command line; 3 a file could not be copied (the abort names it and why; old\n"
           "  files are left as they were); 128+N ended by signal N (Ctrl-C, SIGTERM, SIGHUP).\n";
}

}  // namespace

int main(int argc, char** argv) {
    // argc may be 0, and then argv[0] is not a name; null sends NameOf to its fallback.
    const std::string name = NameOf(argc > 0 ? argv[0] : nullptr);
    // KORVEL_VERSION_TEXT has to be a string literal, because it is joined to the literals on
    // either side of it at compile time.
    const std::string version = name + " (" KORVEL_VERSION_TEXT ")", help = Help(name);
    // The installer's Main is handed over as a function to run, not called here. The strings are
    // locals of main and outlive the call, whose result becomes the exit code.
    return Machine::RunInTerminal(argc, argv, &install::Main, {name, version, help, &Backend::MakeTerminal});
}
