// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of the machine: every option and its value checked here,
// so that a mistake is reported before any device starts.
#include "platform/machine/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>

#include "platform/machine/Quote.h"
#include "platform/sound/SourceChoice.h"

namespace Options {
namespace {

// Signs, blanks and decimal points fail as well as letters, and the empty string is refused
// because the loop alone would pass it.
bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    // The cast matters: isdigit is undefined for a negative char, which a byte above 0x7F can be.
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The digit test keeps out "-5", which from_chars would read into a signed type. A number too big
// for 64 bits comes back with an error code and leaves value untouched, while "0" is stored and
// then refused, so value counts only when this returns true.
bool ParseCount(const std::string& text, std::int64_t& value) {
    if (!AllDigits(text)) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value > 0;
}

// Accepts fractions and exponents, so "1.5" and "1e3" are good, while "10s" fails because parsing
// stops before the end of the text. from_chars also reads "inf" and "nan", hence the isfinite test
// before the range is checked.
bool ParseSeconds(const std::string& text, double& value) {
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value > 0 &&
           value <= static_cast<double>(Machine::max_span_s);
}

// Splits "c=/tmp" into 'C' and "/tmp". The least length of 3 guarantees a directory of at least
// one character, and only the "=" in second place separates, so later ones belong to the directory
// name. Whether the directory exists is not looked at here. The letter is stored in upper case,
// which the search for duplicates in Parse relies on.
bool ParseDrive(const std::string& text, std::pair<char, std::string>& drive) {
    if (text.size() < 3 || text[1] != '=' || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    drive = {static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))), text.substr(2)};
    return true;
}

// Used both by the --scale check and by its error message, so those two cannot drift apart.
constexpr int max_scale = 16;

}  // namespace

// Works in three steps: the shape is matched, the fields are read, and timegm then shows whether
// they name a real date and time. epoch_s is written only on success.
bool ParseStart(const std::string& text, long long& epoch_s) {
    // YYYY-MM-DDTHH:MM:SS, every field its full width.
    static constexpr const char* pattern = "dddd-dd-ddTdd:dd:dd";
    // The exact length also keeps the index into pattern within bounds below.
    if (text.size() != 19) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char p = pattern[i];
        // A 'd' in the pattern stands for any digit and every other character for itself, so a
        // lower-case "t" or a blank between date and time is refused.
        if (p == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != p) return false;
    }
    // stoi cannot throw here: the loop above has proved each field to be digits, and none is
    // longer than four.
    auto field = [&](std::size_t at, std::size_t n) { return std::stoi(text.substr(at, n)); };
    std::tm t{};
    // struct tm counts years from 1900 and months from 0, so 2024-02 is stored as 124 and 1.
    t.tm_year = field(0, 4) - 1900;
    t.tm_mon = field(5, 2) - 1;
    t.tm_mday = field(8, 2);
    t.tm_hour = field(11, 2);
    t.tm_min = field(14, 2);
    t.tm_sec = field(17, 2);
    // The copy has to be taken before timegm, which rewrites t in place. 2023-02-30 comes back as
    // 2 March and so differs from what was asked; 24:00:00 and a second of 60 roll over and fail
    // the same way.
    std::tm asked = t;
    std::time_t seconds = timegm(&t);
    // timegm normalises out-of-range fields: a changed field was invalid.
    if (t.tm_year != asked.tm_year || t.tm_mon != asked.tm_mon || t.tm_mday != asked.tm_mday ||
        t.tm_hour != asked.tm_hour || t.tm_min != asked.tm_min || t.tm_sec != asked.tm_sec)
        return false;
    epoch_s = seconds;
    return true;
}

// The limits stand here as plain text, while the error messages in Parse build theirs from the
// constants. A change to max_scale, or a new option in the tables of Parse, has to be carried over
// by hand.
const char* Help() {
    return "korvel: audio spectrum analyser for weak-signal (EME) reception, on a virtual PC of its own\n"
           "\n"
           "usage: korvel [--source live[:DEVICE]|wav:FILE|sim[:SEED]|silence|none] [--list-devices]\n"
           "              [--headless] [--script FILE] [--passes N] [--seconds S] [--snapshot FILE.png]\n"
           "              [--clock real|sim] [--start YYYY-MM-DDTHH:MM:SS] [--no-mouse] [--scale N]\n"
           "              [--aspect crt|square] [--drive L=DIR]... [--mixer COMMAND] [--controller-readout] [--help]\n"
           "              [--version] [--log FILE.csv]\n"
           "\n"
           "Options (--opt=value works for every option with a value):\n"
           "  --source SOURCE      what the sound card hears (see Sources below; default live)\n"
           "  --list-devices       list the capture devices live:DEVICE can name, then exit\n"
           "  --headless           no window: keys and pointer come from --script, the screen from --snapshot\n"
           "  --script FILE        play input events from FILE, one a line (see below)\n"
           "  --passes N           leave in order after N waterfall passes\n"
           "  --seconds S          leave in order after S seconds of program clock (at most 1000000000)\n"
           "  --snapshot FILE.png  write the screen to FILE.png when the program has left\n"
           "  --clock real|sim     host time (default), or virtual time: reproducible and never sleeping\n"
           "  --start TIME         the sim clock's start, YYYY-MM-DDTHH:MM:SS local time (default: now)\n"
           "  --no-mouse           no mouse driver: KORVEL draws its own pointer\n"
           "  --scale N            window size, N times the screen (1 to 16; default: fit the display, at most 2)\n"
           "  --aspect crt|square  the screen at 4:3 as on its monitor (default), or with square pixels\n"
           "  --drive L=DIR        drive letter L is directory DIR (repeatable; C: is the home directory)\n"
           "  --mixer COMMAND      the audio-level program Alt-minus starts (default: alsamixer on a terminal)\n"
           "  --controller-readout show the antenna controller's Az/El readout beside the Az/El panel\n"
           "  --log FILE.csv       append a row per waterfall line drawn: UTC, pass, peak Hz, S/N dB, colour,\n"
           "                       band, integration, gate, Az/El, source (a new file starts with a header)\n"
           "  --help               print this help and exit\n"
           "  --version            print the version and exit\n"
           "\n"
           "Sources: live is the default capture device, live:DEVICE a named one (see --list-devices),\n"
           "  wav:FILE a recording played in real time, sim[:SEED] a built-in receiver (band noise with a\n"
           "  weak drifting carrier near 1 kHz; SEED picks another), silence a flat input, none no card.\n"
           "  udp:[HOST:]PORT[:RATE] takes 16-bit little-endian mono PCM datagrams as SDR programs send\n"
           "  them (48000 Hz unless RATE; bound to 127.0.0.1 unless HOST), pcm:FILE or pcm:- raw PCM\n"
           "  from a file or standard input (pcm:-:RATE:FORMAT, FORMAT s16le, u8 or f32le; 48000 and\n"
           "  s16le by default), e.g. receiver | korvel --source pcm:-\n"
           "\n"
           "Script lines (times are program-clock seconds after the previous event; # starts a comment):\n"
           "  wait S, key NAME (F1, Alt-X, Shift-F7, Enter, Esc, a...), type TEXT, move X Y,\n"
           "  press|click left|right X Y, release left|right, drag left|right X1 Y1 X2 Y2,\n"
           "  snapshot FILE.png, quit\n"
           "\n"
           "Keys: F1 setup menu and help, F2 save the picture (and the audio while recording), F3 load a\n"
           "  picture or recording (the file browser), R recording on / off, Ctrl-PrtSc the measuring box\n"
           "  (drag boxes and read their corners; a right click ends it),\n"
           "  F5 playback filter, F6 smoothing window, F7 / Shift-F7 more / fewer transforms averaged,\n"
           "  F8 or Alt-B wide or narrow band, A auto or manual colour, + / - colour level, C clear,\n"
           "  s/S m/M h/H clock second, minute, hour up / down, b/B input bias up / down, Esc redraw\n"
           "  the panel, N the S/N menu, F call lookup, L long-term store, Alt-= 1000 Hz calibration\n"
           "  tone, Alt-minus audio-level program, Alt-X leave.\n"
           "  The S/N menu is left only by Enter on a row (Up / Down move) or a click on a row; Esc does\n"
           "  nothing there.\n"
           "  Closing the window, Ctrl-C, SIGTERM and SIGHUP leave in the same orderly way.\n"
           "\n"
           "Exit codes: 0 orderly leave, 1 start failure (no display, snapshot not written) or capture\n"
           "  failure, 2 bad command line or script, 3 a headless run that did not leave in time,\n"
           "  4 a run-time error (a file that could not be read or written: a line names it and why),\n"
           "  128+N a second signal N while the program waits in a dialog.\n"
           "\n"
           "Examples:\n"
           "  korvel --source sim\n"
           "  korvel --headless --clock sim --source wav:rx.wav --seconds 60 --snapshot rx.png\n";
}

// Looks each argument up in tables of names and runs the function found there, which writes
// straight into parsed. The first bad argument ends the reading, so after an error the config is
// only partly filled and error must be looked at before anything else. --help does not stop the
// reading either: a later mistake still sets error beside help.
Parsed Parse(const std::vector<std::string>& args) {
    Parsed parsed;
    Machine::Config& config = parsed.config;
    // Only noted during the loop, because --clock may come after --start; the two are compared
    // once everything is read.
    bool start_given = false;

    using Setter = std::function<bool(const std::string&)>;
    // Options that take a value; each setter says whether the value is good.
    const std::map<std::string, Setter> valued = {
        {"--source",
         [&](const std::string& v) {
             // Stored before it is checked, so a refused value stays in config; the error that
             // follows is what tells the caller. ParseSource is called only to learn whether the
             // text is well formed, and its result is dropped.
             config.source = v;
             return SoundCard::ParseSource(v).has_value();
         }},
        {"--script",
         [&](const std::string& v) {
             config.script = v;
             return !v.empty();
         }},
        {"--passes", [&](const std::string& v) { return ParseCount(v, config.passes); }},
        {"--seconds", [&](const std::string& v) { return ParseSeconds(v, config.seconds); }},
        {"--snapshot",
         [&](const std::string& v) {
             config.snapshot = v;
             return !v.empty();
         }},
        {"--clock",
         [&](const std::string& v) {
             if (v == "real") config.clock = Machine::ClockKind::Real;
             else if (v == "sim") config.clock = Machine::ClockKind::Sim;
             else return false;
             return true;
         }},
        {"--start",
         [&](const std::string& v) {
             // The parsed time is thrown away: this call only validates, and config keeps the
             // text.
             long long epoch_s = 0;
             config.start = v;
             start_given = true;
             return ParseStart(v, epoch_s);
         }},
        {"--scale",
         [&](const std::string& v) {
             std::int64_t scale = 0;
             // The bound is tested on the 64-bit value before the cast to int, so a huge number
             // such as 4294967297 cannot be narrowed to 1 and slip through.
             if (!ParseCount(v, scale) || scale > max_scale) return false;
             config.scale = static_cast<int>(scale);
             return true;
         }},
        {"--aspect",
         [&](const std::string& v) {
             if (v != "crt" && v != "square") return false;
             config.crt_aspect = v == "crt";
             return true;
         }},
        {"--drive",
         [&](const std::string& v) {
             std::pair<char, std::string> drive;
             if (!ParseDrive(v, drive)) return false;
             // Each --drive adds an entry, where repeating another valued option overwrites the
             // earlier value. Two entries for one letter are let in here and caught after the
             // loop.
             config.drives.push_back(drive);
             return true;
         }},
        {"--mixer",
         [&](const std::string& v) {
             config.mixer = v;
             // Refuses an empty command and one of blanks and tabs alone, since both find no other
             // character.
             return v.find_first_not_of(" \t") != std::string::npos;
         }},
        {"--log",
         [&](const std::string& v) {
             config.log = v;
             return !v.empty();
         }},
    };
    // What each of them allows, for the message when a value is missing or bad.
    const std::map<std::string, std::string> allowed = {
        {"--source",
         "live, live:DEVICE, wav:FILE, sim, sim:SEED, silence, none, udp:[HOST:]PORT[:RATE] or "
         "pcm:FILE|-[:RATE[:s16le|u8|f32le]]"},
        {"--script", "a script file"},
        {"--passes", "a whole number from 1"},
        {"--seconds", "a number of seconds above 0, at most " + std::to_string(Machine::max_span_s)},
        {"--snapshot", "a file name for the PNG"},
        {"--clock", "real or sim"},
        {"--start", "a valid local time YYYY-MM-DDTHH:MM:SS"},
        {"--scale", "a whole number from 1 to " + std::to_string(max_scale)},
        {"--aspect", "crt or square"},
        {"--drive", "L=DIR, a letter A to Z and a directory"},
        {"--mixer", "a command"},
        {"--log", "a file name for the CSV log"},
    };
    // Options without a value; these cannot fail, and repeating one changes nothing.
    const std::map<std::string, std::function<void()>> flags = {
        {"--list-devices", [&] { parsed.list_devices = true; }},
        {"--headless", [&] { config.headless = true; }},
        {"--no-mouse", [&] { config.mouse = false; }},
        {"--controller-readout", [&] { config.controller_readout = true; }},
        {"--help", [&] { parsed.help = true; }},
        {"--version", [&] { parsed.version = true; }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inline_value = false;
        // Cuts at the first "=" only, so "--drive=C=/tmp" gives the name "--drive" and the value
        // "C=/tmp". An argument not starting with "--" is left whole, and the message about it
        // then shows all that was typed.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            // An empty value cannot stand for a missing one: "--log=" does give a value, an empty
            // one, which the setter refuses. Without this mark the next argument would be taken in
            // its place.
            inline_value = true;
        }
        if (auto flag = flags.find(name); flag != flags.end()) {
            if (inline_value) {
                // The name matched a table key, so it is printed without quoting; the unknown
                // names below are user text and go through Quoted.
                parsed.error = name + " takes no value";
                return parsed;
            }
            flag->second();
            continue;
        }
        auto option = valued.find(name);
        if (option == valued.end()) {
            // One leading dash is enough to count as an option, so "-x" is reported as unknown,
            // not as an unexpected argument.
            parsed.error = name.rfind("-", 0) == 0
                               ? "unknown option " + Quote::Quoted(name) + " (korvel --help lists the options)"
                               : "unexpected argument " + Quote::Quoted(name) + " (options start with --)";
            return parsed;
        }
        if (!inline_value) {
            // An option right after is a forgotten value, not a file named "--headless".
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                // at() throws for a missing key, so every name in valued needs its entry in
                // allowed too.
                parsed.error = name + " needs a value: " + allowed.at(name);
                return parsed;
            }
            // Steps i past the value so that the loop does not read it again as an option. A value
            // with one dash gets this far, so "--passes -5" is reported as a bad value; one
            // starting with "--" has to be given as --opt=value.
            value = args[++i];
        }
        // The setter stores and judges in one call, and false is all it reports; the wording comes
        // from allowed.
        if (!option->second(value)) {
            parsed.error =
                "bad value for " + name + ": " + Quote::Quoted(value) + " (allowed: " + allowed.at(name) + ")";
            return parsed;
        }
    }
    // Checked after the loop, so either order of the two options works. There is no return here: a
    // repeated drive letter found below replaces this message.
    if (start_given && config.clock != Machine::ClockKind::Sim) parsed.error = "--start needs --clock sim";
    // A letter maps one directory: the second of two would silently win.
    for (auto drive = config.drives.begin(); drive != config.drives.end(); ++drive) {
        // The search starts one past the current entry, so an entry never matches itself and the
        // last one searches an empty range. "c=/a" and "C=/b" do clash, as both letters were
        // stored in upper case.
        const auto again =
            std::find_if(drive + 1, config.drives.end(), [&](const auto& d) { return d.first == drive->first; });
        if (again == config.drives.end()) continue;
        parsed.error = std::string("--drive ") + drive->first + ": given twice (" + Quote::Quoted(drive->second) +
                       " and " + Quote::Quoted(again->second) + "); a letter maps one directory";
        // Only the first letter found repeated is reported, with its first two directories.
        break;
    }
    return parsed;
}

}  // namespace Options
