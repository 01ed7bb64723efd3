// The command line of the machine: every option and its value checked here,
// so that a mistake is reported before any device starts.
#include "platform/machine/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>

#include "platform/sound/SourceSpec.h"

namespace Options {
namespace {

bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool ParseCount(const std::string& text, std::int64_t& value) {
    if (!AllDigits(text)) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value > 0;
}

bool ParseSeconds(const std::string& text, double& value) {
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value > 0;
}

bool ParseDrive(const std::string& text, std::pair<char, std::string>& drive) {
    if (text.size() < 3 || text[1] != '=' || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    drive = {static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))), text.substr(2)};
    return true;
}

constexpr int max_scale = 16;

}  // namespace

bool ParseStart(const std::string& text, long long& epoch_s) {
    // YYYY-MM-DDTHH:MM:SS, every field its full width.
    static constexpr const char* pattern = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != 19) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char p = pattern[i];
        if (p == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != p) return false;
    }
    auto field = [&](std::size_t at, std::size_t n) { return std::stoi(text.substr(at, n)); };
    std::tm t{};
    t.tm_year = field(0, 4) - 1900;
    t.tm_mon = field(5, 2) - 1;
    t.tm_mday = field(8, 2);
    t.tm_hour = field(11, 2);
    t.tm_min = field(14, 2);
    t.tm_sec = field(17, 2);
    std::tm asked = t;
    std::time_t seconds = timegm(&t);
    // timegm normalises out-of-range fields: a changed field was invalid.
    if (t.tm_year != asked.tm_year || t.tm_mon != asked.tm_mon || t.tm_mday != asked.tm_mday ||
        t.tm_hour != asked.tm_hour || t.tm_min != asked.tm_min || t.tm_sec != asked.tm_sec)
        return false;
    epoch_s = seconds;
    return true;
}

const char* Usage() {
    return "usage: korvel [--source live[:DEVICE]|wav:FILE|sim[:SEED]|silence|none] [--list-devices]\n"
           "              [--headless] [--script FILE] [--passes N] [--seconds S] [--snapshot FILE.png]\n"
           "              [--clock real|sim] [--start YYYY-MM-DDTHH:MM:SS] [--no-mouse] [--scale N]\n"
           "              [--drive L=DIR]... [--mixer COMMAND] [--help] [--version]\n";
}

Parsed Parse(const std::vector<std::string>& args) {
    Parsed parsed;
    Machine::Config& config = parsed.config;
    bool start_given = false;

    using Setter = std::function<bool(const std::string&)>;
    // Options that take a value; each setter says whether the value is good.
    const std::map<std::string, Setter> valued = {
        {"--source", [&](const std::string& v) { config.source = v; return SoundCard::ParseSource(v).has_value(); }},
        {"--script", [&](const std::string& v) { config.script = v; return !v.empty(); }},
        {"--passes", [&](const std::string& v) { return ParseCount(v, config.passes); }},
        {"--seconds", [&](const std::string& v) { return ParseSeconds(v, config.seconds); }},
        {"--snapshot", [&](const std::string& v) { config.snapshot = v; return !v.empty(); }},
        {"--clock",
         [&](const std::string& v) {
             if (v == "real") config.clock = Machine::ClockKind::Real;
             else if (v == "sim") config.clock = Machine::ClockKind::Sim;
             else return false;
             return true;
         }},
        {"--start",
         [&](const std::string& v) {
             long long epoch_s = 0;
             config.start = v;
             start_given = true;
             return ParseStart(v, epoch_s);
         }},
        {"--scale",
         [&](const std::string& v) {
             std::int64_t scale = 0;
             if (!ParseCount(v, scale) || scale > max_scale) return false;
             config.scale = static_cast<int>(scale);
             return true;
         }},
        {"--drive",
         [&](const std::string& v) {
             std::pair<char, std::string> drive;
             if (!ParseDrive(v, drive)) return false;
             config.drives.push_back(drive);
             return true;
         }},
        {"--mixer",
         [&](const std::string& v) {
             config.mixer = v;
             return v.find_first_not_of(" \t") != std::string::npos;
         }},
    };
    const std::map<std::string, std::function<void()>> flags = {
        {"--list-devices", [&] { parsed.list_devices = true; }},
        {"--headless", [&] { config.headless = true; }},
        {"--no-mouse", [&] { config.mouse = false; }},
        {"--help", [&] { parsed.help = true; }},
        {"--version", [&] { parsed.version = true; }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inline_value = false;
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inline_value = true;
        }
        if (auto flag = flags.find(name); flag != flags.end()) {
            if (inline_value) {
                parsed.error = name + " takes no value";
                return parsed;
            }
            flag->second();
            continue;
        }
        auto option = valued.find(name);
        if (option == valued.end()) {
            parsed.error = name.rfind("-", 0) == 0 ? "unknown option " + name : "unexpected argument " + name;
            return parsed;
        }
        if (!inline_value) {
            if (i + 1 >= args.size()) {
                parsed.error = name + " needs a value";
                return parsed;
            }
            value = args[++i];
        }
        if (!option->second(value)) {
            parsed.error = "bad value for " + name + ": \"" + value + "\"";
            return parsed;
        }
    }
    if (start_given && config.clock != Machine::ClockKind::Sim) parsed.error = "--start needs --clock sim";
    return parsed;
}

}  // namespace Options
