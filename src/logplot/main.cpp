// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-logplot LOG.csv OUT.png: a measurement log of korvel --log as one
// picture, S/N and peak frequency against UTC.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "logplot/LogCsv.h"
#include "logplot/Plot.h"
#include "platform/graph/Screen.h"

namespace {

// The exit codes and the use of standard error stated here are kept by main and Fail; change them
// together.
constexpr const char* kHelp =
    "korvel-logplot: a measurement log of korvel --log as a picture\n"
    "\n"
    "usage: korvel-logplot LOG.csv OUT.png\n"
    "       korvel-logplot [--help] [--version]\n"
    "\n"
    "Draws the S/N (dB) and the peak frequency (Hz) of every logged waterfall line against UTC,\n"
    "over the whole log, with time marks on the whole hours and the date; lines played back from\n"
    "the browser in magenta. Rows cut short or damaged are skipped and named on standard error.\n"
    "\n"
    "Options:\n"
    "  --help               print this help and exit\n"
    "  --version            print the version and exit\n"
    "\n"
    "Exit codes: 0 the picture was written, 1 the log cannot be read or is no log, or the picture\n"
    "  cannot be written, 2 a bad command line.\n";

// Returns the exit code 1, so that main can report and leave in one statement.
int Fail(const std::string& what) {
    std::cerr << "korvel-logplot: " << what << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Empty without arguments, so the tests below need not look at argv[1].
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && first == "--help") {
        std::cout << kHelp;
        return 0;
    }
    if (argc == 2 && first == "--version") {
        std::cout << "korvel-logplot (" << KORVEL_VERSION_TEXT << ")\n";
        return 0;
    }
    // Also turns away an option given with a second argument, such as "--help x", which would
    // otherwise be opened as a log.
    if (argc != 3 || first.starts_with("--")) {
        std::cerr << "usage: korvel-logplot LOG.csv OUT.png (korvel-logplot --help tells more)\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return Fail(first + ": cannot be opened");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Reaching the end of the file does not set bad(); only a failed read does.
    if (in.bad()) return Fail(first + ": cannot be read");

    LogCsv::Log log;
    std::string error;
    if (!LogCsv::Parse(text, log, error)) return Fail(first + ": " + error);
    constexpr std::size_t kNamed = 5;
    // Twelve skipped rows give five messages and then "7 more rows skipped". They do not change
    // the exit code, as the remaining rows are still drawn.
    for (std::size_t i = 0; i < log.skipped.size() && i < kNamed; ++i)
        std::cerr << "korvel-logplot: " << first << ": " << log.skipped[i] << "; skipped\n";
    if (log.skipped.size() > kNamed)
        std::cerr << "korvel-logplot: " << first << ": " << log.skipped.size() - kNamed << " more rows skipped\n";

    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    const std::string name = first.substr(first.find_last_of('/') + 1);
    const Plot::Picture picture = Plot::Draw(log, name);
    // The pixels go over as a bare pointer, so width and height must match the buffer, as Canvas
    // sets them up.
    if (!Screen::WritePng(argv[2], picture.pixels.data(), picture.width, picture.height, &error))
        return Fail(std::string(argv[2]) + ": " + error);
    std::cout << argv[2] << ": " << log.rows.size() << " lines plotted\n";
    return 0;
}
