// SPDX-License-Identifier: GPL-3.0-or-later
// Usage: korvel_ltd2png FILE.ltd OUT.png: a long-term store put together as
// one tall picture, the top panel first, then every stored strip in order.
#include <cstdio>
#include <string>

#include "LongTermFile.h"
#include "platform/graph/Screen.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvel_ltd2png FILE.ltd OUT.png\n");
        return 2;
    }
    korvel_test::LongTermFile file;
    std::string reason;
    if (!korvel_test::ReadLongTermFile(argv[1], file, reason)) {
        std::fprintf(stderr, "korvel_ltd2png: %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    const korvel_test::LtdPicture all = korvel_test::Stacked(file);
    if (!Screen::WritePng(argv[2], all.pixels.data(), all.width, all.height, &reason)) {
        std::fprintf(stderr, "korvel_ltd2png: %s: %s\n", argv[2], reason.c_str());
        return 1;
    }
    std::printf("%s: header and %zu strips, %d x %d\n", argv[2], file.strips.size(), all.width, all.height);
    return 0;
}
