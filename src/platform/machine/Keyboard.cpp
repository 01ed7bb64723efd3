// SPDX-License-Identifier: GPL-3.0-or-later
// The BIOS keyboard queue: keystrokes as (character, scan code) pairs; a key
// without a character is read as 0 and then its scan code.
#include "platform/machine/Keyboard.h"

#include <deque>
#include <optional>
#include <utility>

namespace Keyboard {
namespace {

std::deque<std::pair<char, std::uint8_t>> queue;
// The scan code still owed after a 0 was read.
std::optional<std::uint8_t> pending_scan;

}  // namespace

void Push(char ch, std::uint8_t scan) { queue.emplace_back(ch, scan); }

bool Waiting() { return pending_scan.has_value() || !queue.empty(); }

char Take() {
    if (pending_scan) {
        char scan = static_cast<char>(*pending_scan);
        pending_scan.reset();
        return scan;
    }
    if (queue.empty()) return 0;
    auto [ch, scan] = queue.front();
    queue.pop_front();
    if (ch == 0) pending_scan = scan;
    return ch;
}

void Clear() {
    queue.clear();
    pending_scan.reset();
}

}  // namespace Keyboard
