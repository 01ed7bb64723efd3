// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-ltd2png: a long-term store (lngtrm01.ltd) put together as one tall
// picture, the top panel first, then every stored strip in file order.
#include <cstdio>
#include <string>
#include <string_view>

#include "ltd2png/LongTermFile.h"
#include "platform/graph/Screen.h"

namespace {

constexpr const char* kHelp =
    "usage: korvel-ltd2png [--help] [--version] FILE.ltd OUT.png\n"
    "Puts a KORVEL long-term store (lngtrm01.ltd) together as one PNG, 640 pixels\n"
    "wide: the top panel, then every stored strip of 25 waterfall rows in the order\n"
    "it was written, with the time marks the waterfall carried. A damaged or cut\n"
    "store is said on standard error; the picture then ends before the fault.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Exit status: 0 a whole store; 1 a store that is damaged, cut or cannot be read,\n"
    "or a picture that cannot be written; 2 a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
    // Just two slots: the loop below turns away a third path before it can be stored, so
    // paths[given++] stays inside the array.
    std::string paths[2];
    int given = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("korvel-ltd2png (%s)\n", KORVEL_VERSION_TEXT);
            return 0;
        }
        // A lone "-" has size 1 and so passes as a file name; a longer argument that starts with a
        // dash and is neither option ends the run with status 2.
        if ((arg.size() > 1 && arg[0] == '-') || given == 2) {
            std::fprintf(stderr, "korvel-ltd2png: unexpected argument \"%s\"; usage: korvel-ltd2png FILE.ltd OUT.png\n",
                         argv[i]);
            return 2;
        }
        paths[given++] = argv[i];
    }
    if (given != 2) {
        std::fprintf(stderr, "korvel-ltd2png: usage: korvel-ltd2png FILE.ltd OUT.png (--help says more)\n");
        return 2;
    }
    ltd2png::LongTermFile file;
    std::string reason;
    // A false result does not stop the run. The fault is reported, and whatever was read before it
    // is still stacked and written.
    const bool whole = ltd2png::ReadLongTermFile(paths[0], file, reason);
    if (!whole) std::fprintf(stderr, "korvel-ltd2png: %s: %s\n", paths[0].c_str(), reason.c_str());
    // A zero height in the header marks a store from which not even the panel came, so no picture
    // is attempted.
    if (file.header.height == 0) return 1;  // nothing to show
    const ltd2png::LtdPicture all = ltd2png::Stacked(file);
    // On failure this overwrites the read fault in reason, which has already been printed by then.
    if (!Screen::WritePng(paths[1], all.pixels.data(), all.width, all.height, &reason)) {
        std::fprintf(stderr, "korvel-ltd2png: cannot write %s: %s\n", paths[1].c_str(), reason.c_str());
        return 1;
    }
    std::printf("%s: the panel and %zu strips, %d x %d\n", paths[1].c_str(), file.strips.size(), all.width, all.height);
    // The picture can be written and the status still be 1, so that a script notices a damaged or
    // cut store.
    return whole ? 0 : 1;
}
