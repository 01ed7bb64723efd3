// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-logplot's reading of a log on any bytes: a log it accepts has rows,
// each skipped line says why, and the picture of what it read is drawn whole.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logplot/LogCsv.h"
#include "logplot/Plot.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "logcsv_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LogCsv::Log log;
    std::string error;
    if (!LogCsv::Parse(text, log, error)) {
        if (error.empty()) Fail("a refused log without a reason");
        return 0;
    }
    if (log.rows.empty()) Fail("an accepted log without rows");
    for (const std::string& why : log.skipped)
        if (why.find("line ") != 0) Fail("a skipped line without its number");
    const Plot::Picture picture = Plot::Draw(log, "fuzz.csv");
    if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) Fail("a picture not whole");
    for (std::uint8_t colour : picture.pixels)
        if (colour > 15) Fail("a colour outside the palette");
    return 0;
}
