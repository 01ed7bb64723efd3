// install: the virtual PC on the terminal's text screen runs the installer.
#include "install/install.h"
#include "platform/backend/Backend.h"
#include "platform/machine/Machine.h"

namespace {

constexpr const char* kHelp =
    "install: copies KORVEL from its distribution directory to a directory of its own\n"
    "\n"
    "usage: install [--drive L=DIR]... [--clock real|sim] [--help] [--version] [DRIVE]\n"
    "\n"
    "  DRIVE             the drive holding the distribution files (its first letter counts;\n"
    "                    default: the current drive, whose current directory is copied)\n"
    "  --drive L=DIR     drive letter L is directory DIR (repeatable; C: is the home directory)\n"
    "  --clock real|sim  host time (default), or virtual time on which the pauses take none\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "The installer suggests C:\\KORVEL4; Up or Down switches to a directory of your own\n"
    "(typed as DRIVE:\\NAME, at most 8 characters), Enter accepts, F3 aborts. It runs on\n"
    "an 80 x 25 text screen in the terminal and ends with exit code 0 in every case.\n";

}  // namespace

int main(int argc, char** argv) {
    return Machine::RunInTerminal(argc, argv, &install::Main,
                                  {"install", "install (" KORVEL_VERSION_TEXT ")", kHelp, &Backend::MakeTerminal});
}
