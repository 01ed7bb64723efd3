// SPDX-License-Identifier: GPL-3.0-or-later
// SGR parameters to DOS colours: ANSI numbers red 1 / blue 4 swap places
// with the PC's blue 1 / red 4, and so do yellow 3 / cyan 6.
#include "ScreenColours.h"

#include <sstream>

namespace korvel_test {
namespace {

constexpr int kDosOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Bold stands for the bright half of the colours on an eight-colour terminal.
struct Pen {
    CellColour colour;
    bool bold = false;
    CellColour Shown() const {
        CellColour c = colour;
        if (bold && c.fg >= 0 && c.fg < 8) c.fg += 8;
        return c;
    }
};

void Apply(const std::string& params, Pen& pen) {
    CellColour& colour = pen.colour;
    std::vector<int> numbers;
    std::istringstream in(params);
    for (std::string n; std::getline(in, n, ';');) numbers.push_back(n.empty() ? 0 : std::stoi(n));
    if (numbers.empty()) numbers.push_back(0);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        if (n == 0) pen = {};
        else if (n == 1) pen.bold = true;
        else if (n == 22) pen.bold = false;
        else if (n >= 30 && n <= 37) colour.fg = kDosOf[n - 30];
        else if (n >= 90 && n <= 97) colour.fg = kDosOf[n - 90] + 8;
        else if (n == 39) colour.fg = -1;
        else if (n >= 40 && n <= 47) colour.bg = kDosOf[n - 40];
        else if (n >= 100 && n <= 107) colour.bg = kDosOf[n - 100] + 8;
        else if (n == 49) colour.bg = -1;
        else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
            const int c = numbers[i + 2];
            const int dos = c < 16 ? kDosOf[c & 7] + (c & 8) : -1;
            (n == 38 ? colour.fg : colour.bg) = dos;
            i += 2;
        }
    }
}

}  // namespace

std::vector<std::vector<CellColour>> ScreenColours(const std::vector<std::string>& rows) {
    std::vector<std::vector<CellColour>> screen;
    Pen current;
    for (const std::string& row : rows) {
        std::vector<CellColour>& cells = screen.emplace_back();
        for (std::size_t i = 0; i < row.size();) {
            if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
                const std::size_t end = row.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
                if (end == std::string::npos) break;
                if (row[end] == 'm') Apply(row.substr(i + 2, end - i - 2), current);
                i = end + 1;
                continue;
            }
            // One cell per character; continuation bytes of UTF-8 add none.
            if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) cells.push_back(current.Shown());
            ++i;
        }
    }
    return screen;
}

}  // namespace korvel_test
