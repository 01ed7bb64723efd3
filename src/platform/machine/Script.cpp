// SPDX-License-Identifier: GPL-3.0-or-later
// Input scripts: parsing into timed events, and playing them on the clock.
#include "platform/machine/Script.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <iostream>
#include <sstream>

#include "platform/graph/Screen.h"
#include "platform/machine/KeyMap.h"
#include "platform/machine/Keyboard.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MouseHost.h"
#include "platform/machine/Quote.h"

namespace Script {
namespace {

// A click holds the button long enough for the program's polls to see it.
constexpr std::int64_t click_hold_us = 100'000;
// A drag moves in steps, then holds at the end before the release.
constexpr int drag_steps = 10;
// From press to release a drag takes 10 * 30 ms + 100 ms = 400 ms of script time.
constexpr std::int64_t drag_step_us = 30'000;
constexpr std::int64_t drag_hold_us = 100'000;

// Splits at runs of blanks and tabs, so a line of blanks gives an empty list. The views point into
// `line` and are good only as long as its text lives.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        std::size_t end = line.find_first_of(" \t", at);
        if (end == std::string_view::npos) end = line.size();
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The whole word must be a number within signed 16 bits: "12x", "+5" and "40000" are all refused.
// `value` may already be overwritten when this returns false. The range also keeps the products of
// a drag well inside an int.
bool ToInt(std::string_view word, int& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size() && value >= -32768 && value <= 32767;
}

bool ToButton(std::string_view word, std::uint16_t& button) {
    if (word == "left") button = 1;
    else if (word == "right") button = 2;
    else return false;
    return true;
}

constexpr std::int64_t max_span_us = Machine::max_span_s * 1'000'000;

// The script's time as its lines move it on, kept within what it may span.
struct Timeline {
    std::int64_t start_us = 0, now_us = 0;
    // Compares with what is left of the span instead of adding first, so a huge delta cannot
    // overflow the sum. A refused delta leaves the time as it was; landing exactly on the limit is
    // allowed.
    bool Advance(std::int64_t delta_us) {
        if (delta_us > max_span_us - (now_us - start_us)) return false;
        now_us += delta_us;
        return true;
    }
};

using Quote::Quoted;

// One line into events; `error` says what is wrong with it.
bool ParseLine(std::string_view line, Timeline& time, std::vector<Event>& events, std::string& error) {
    std::vector<std::string_view> w = Words(line);
    // Blank lines, and lines that held only a comment, add no event and are no error.
    if (w.empty()) return true;
    const std::string_view verb = w[0];
    // A reference, so each event pushed below gets the time as the latest advance left it.
    std::int64_t& now_us = time.now_us;
    const auto too_long = [&] {
        error = "times add up past " + std::to_string(Machine::max_span_s) + " s, the longest a script may run";
        return false;
    };
    const auto advance = [&](std::int64_t delta_us) { return time.Advance(delta_us) || too_long(); };
    // Counts the values after the verb, which is w[0] itself. Each branch calls it before it reads
    // w[1] and up, so those accesses stay within the list.
    auto want = [&](std::size_t count) {
        if (w.size() == count + 1) return true;
        error = std::string(verb) + " takes " + std::to_string(count) + " value" + (count == 1 ? "" : "s");
        return false;
    };
    auto move = [&](int x, int y) { events.push_back({Event::Kind::Move, now_us, 0, 0, x, y, 0, {}}); };
    auto press = [&](std::uint16_t button, int x, int y) {
        events.push_back({Event::Kind::Press, now_us, 0, 0, x, y, button, {}});
    };
    auto release = [&](std::uint16_t button) {
        events.push_back({Event::Kind::Release, now_us, 0, 0, 0, 0, button, {}});
    };

    if (verb == "wait") {
        double seconds = 0;
        if (!want(1)) return false;
        auto [end, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), seconds);
        // from_chars also reads "inf" and "nan", and a NaN would pass the test for negative
        // numbers, hence isfinite.
        if (ec != std::errc() || end != w[1].data() + w[1].size() || !std::isfinite(seconds) || seconds < 0) {
            error = "wait needs a number of seconds, not " + Quoted(w[1]);
            return false;
        }
        // Refused before the product, which the clock could not hold beyond the span.
        if (seconds > static_cast<double>(Machine::max_span_s)) return too_long();
        // A wait pushes no event; it only moves the time of what follows: "wait 0.25" puts the
        // next event 250000 us later.
        if (!advance(std::llround(seconds * 1e6))) return false;
    } else if (verb == "key") {
        if (!want(1)) return false;
        auto stroke = KeyMap::ByName(w[1]);
        if (!stroke) {
            error = "unknown key " + Quoted(w[1]);
            return false;
        }
        events.push_back({Event::Kind::Key, now_us, stroke->ch, stroke->scan, 0, 0, 0, {}});
    } else if (verb == "type") {
        // The text is the rest of the line after one blank, blanks kept.
        std::string_view text = line.substr(line.find(verb) + verb.size());
        if (!text.empty()) text.remove_prefix(1);
        // Trailing blanks go, leading ones beyond the first stay: "type  a b " types " a b". A
        // text of blanks only becomes empty and is refused below.
        if (auto last = text.find_last_not_of(" \t"); last != std::string_view::npos) text = text.substr(0, last + 1);
        else text = {};
        if (text.empty()) {
            error = "type needs a text";
            return false;
        }
        for (char c : text) {
            auto stroke = KeyMap::ForChar(c);
            if (!stroke) {
                error = "no key types " + Quoted(std::string_view(&c, 1));
                return false;
            }
            // All keys of one text carry the same time; their order in the list is what keeps them
            // in sequence.
            events.push_back({Event::Kind::Key, now_us, stroke->ch, stroke->scan, 0, 0, 0, {}});
        }
    } else if (verb == "move") {
        int x = 0, y = 0;
        if (!want(2)) return false;
        if (!ToInt(w[1], x) || !ToInt(w[2], y)) {
            error = "move needs X Y";
            return false;
        }
        move(x, y);
    } else if (verb == "press" || verb == "click") {
        int x = 0, y = 0;
        std::uint16_t button = 0;
        if (!want(3)) return false;
        if (!ToButton(w[1], button) || !ToInt(w[2], x) || !ToInt(w[3], y)) {
            error = std::string(verb) + " needs left|right X Y";
            return false;
        }
        // The move has to come first: when a press is played only its button is used, so this
        // event is what brings the pointer to X Y.
        move(x, y);
        press(button, x, y);
        if (verb == "click") {
            // Time itself moves on here, so the event of the next line falls due no earlier than
            // the release, 100 ms after the press.
            if (!advance(click_hold_us)) return false;
            release(button);
        }
    } else if (verb == "release") {
        std::uint16_t button = 0;
        if (!want(1)) return false;
        if (!ToButton(w[1], button)) {
            error = "release needs left|right";
            return false;
        }
        release(button);
    } else if (verb == "drag") {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::uint16_t button = 0;
        if (!want(5)) return false;
        if (!ToButton(w[1], button) || !ToInt(w[2], x1) || !ToInt(w[3], y1) || !ToInt(w[4], x2) || !ToInt(w[5], y2)) {
            error = "drag needs left|right X1 Y1 X2 Y2";
            return false;
        }
        move(x1, y1);
        press(button, x1, y1);
        for (int step = 1; step <= drag_steps; ++step) {
            if (!advance(drag_step_us)) return false;
            // Multiplies before dividing, so that rounding does not add up and the last step lands
            // exactly on the end point. From 10 to 25, step 1 gives 10 + 15 / 10 = 11, step 5
            // gives 17 and step 10 gives 25.
            move(x1 + (x2 - x1) * step / drag_steps, y1 + (y2 - y1) * step / drag_steps);
        }
        if (!advance(drag_hold_us)) return false;
        release(button);
    } else if (verb == "snapshot") {
        if (!want(1)) return false;
        // The path is a single word, as a blank in it would fail the count above. It is copied
        // because the view ends with the line.
        events.push_back({Event::Kind::Snapshot, now_us, 0, 0, 0, 0, 0, std::string(w[1])});
    } else if (verb == "quit") {
        if (!want(0)) return false;
        events.push_back({Event::Kind::Quit, now_us, 0, 0, 0, 0, 0, {}});
    } else {
        error = "unknown event " + Quoted(verb);
        return false;
    }
    return true;
}

// Fire and NextAt_us look only at the front, so the events must be in order of time. Parse
// delivers them so, since its time never runs backwards.
std::deque<Event> playing;
// Stays set until the next Play; Stop does not clear it.
bool snapshot_failed = false;

void Apply(const Event& e) {
    switch (e.kind) {
    case Event::Kind::Key: Keyboard::Push(e.ch, e.scan); break;
    case Event::Kind::Move: MouseHost::MoveTo(e.x, e.y); break;
    case Event::Kind::Press: MouseHost::SetButton(e.button, true); break;
    case Event::Kind::Release: MouseHost::SetButton(e.button, false); break;
    case Event::Kind::Snapshot:
        // The run goes on; its exit code says the picture is missing.
        if (std::string reason; !Screen::WritePng(e.path, &reason)) {
            std::cerr << "korvel: cannot write snapshot " << Quoted(e.path) << ": " << reason << "\n";
            snapshot_failed = true;
        }
        break;
    case Event::Kind::Quit: Machine::RequestLeave(); break;
    }
}

}  // namespace

// All or nothing: events are gathered in a list of their own and replace the caller's only when
// every line was good. On an error `events` is untouched; on success `error` is.
bool Parse(std::string_view text, std::int64_t start_us, std::vector<Event>& events, std::string& error) {
    Timeline time{start_us, start_us};
    std::vector<Event> parsed;
    int line_number = 0;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        // Counts blank and comment lines too, so the number matches what an editor shows.
        ++line_number;
        // getline removes only the line feed; this takes the carriage return of a CR LF file,
        // which would otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A # starts a comment anywhere in the line, even inside a text or a path, so "type a#b"
        // types just "a".
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::string what;
        if (!ParseLine(line, time, parsed, what)) {
            error = "line " + std::to_string(line_number) + ": " + what;
            return false;
        }
    }
    events = std::move(parsed);
    return true;
}

// Replaces whatever was still waiting from an earlier script.
void Play(std::vector<Event> events) {
    playing.assign(events.begin(), events.end());
    snapshot_failed = false;
}

void Fire(std::int64_t now_us) {
    while (!playing.empty() && playing.front().at_us <= now_us) {
        // Taken out of the queue before it is applied, so the event cannot fire twice and the loop
        // holds no reference into the queue while Apply runs.
        Event e = std::move(playing.front());
        playing.pop_front();
        Apply(e);
    }
}

// The time may already have passed if Fire has not been called since.
std::optional<std::int64_t> NextAt_us() {
    if (playing.empty()) return std::nullopt;
    return playing.front().at_us;
}

// Also true before the first Play and after Stop.
bool Finished() { return playing.empty(); }

bool SnapshotFailed() { return snapshot_failed; }

void Stop() { playing.clear(); }

}  // namespace Script
