// SPDX-License-Identifier: GPL-3.0-or-later
// Drives: drive letters over host directories, and DOS names over host paths.
#include "platform/machine/Drives.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace Drives {
namespace {

namespace fs = std::filesystem;

std::map<char, std::string> roots;       // upper-case letter -> canonical host directory
std::map<char, std::int64_t> free_caps;  // upper-case letter -> most bytes reported free
bool configured = false;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return "/";
}

// Absolute, symbolic links resolved where the path exists, so that it
// compares with getcwd's answer; no trailing slash but for "/".
std::string Canonical(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    if (ec) p = dir;
    fs::path c = fs::weakly_canonical(p, ec);
    std::string s = (ec ? p.lexically_normal() : c).string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

void EnsureConfigured() {
    if (!configured) Configure({});
}

std::string HostCwd() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

std::vector<std::string> SplitHost(std::string_view rest) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < rest.size()) {
        std::size_t j = rest.find('/', i);
        if (j == std::string_view::npos) j = rest.size();
        if (j > i) parts.emplace_back(rest.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

// True when `path` is `root` or lies below it; `below` gets the components.
bool Inside(const std::string& root, const std::string& path, std::vector<std::string>& below) {
    below.clear();
    if (root.empty() || path.empty()) return false;
    if (root == "/") {
        below = SplitHost(path);
        return true;
    }
    if (path == root) return true;
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/') {
        below = SplitHost(std::string_view(path).substr(root.size() + 1));
        return true;
    }
    return false;
}

std::string Join(const std::string& base, const std::vector<std::string>& parts) {
    std::string s = base;
    for (const std::string& p : parts) {
        if (s.empty() || s.back() != '/') s += '/';
        s += p;
    }
    return s;
}

std::vector<std::string> HostNames(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            std::string_view name = e->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The name of `component` in `dir` as the host spells it: an exact match,
// else the first (in byte order) that differs only in case, else the host
// name a short alias stands for; else unchanged.
std::vector<DosEntry> DosEntriesOf(std::vector<std::string> names);

std::string MatchInDirectory(const std::string& dir, const std::string& component, bool& found) {
    struct stat st {};
    found = true;
    if (lstat(Join(dir, {component}).c_str(), &st) == 0) return component;
    std::vector<std::string> names = HostNames(dir);
    for (const std::string& name : names)
        if (SameName(name, component)) return name;
    if (component.find('~') != std::string::npos) {
        for (const DosEntry& e : DosEntriesOf(std::move(names)))
            if (SameName(e.dos_name, component)) return e.host_name;
    }
    found = false;
    return component;
}

bool DosCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// A field of an alias: DOS characters in capitals, blanks and dots left
// out, any other character an underscore; at most `limit` of them.
std::string AliasField(std::string_view text, std::size_t limit) {
    std::string field;
    for (const char c : text) {
        if (field.size() == limit) break;
        if (c == ' ' || c == '.') continue;
        field += DosCharacter(c) ? Upper(c) : '_';
    }
    return field;
}

std::string UpperName(std::string_view name) {
    std::string s(name);
    for (char& c : s) c = Upper(c);
    return s;
}

// The first free "BASE~N.EXT" for a host name; the extension is what
// follows its last dot.
std::string MakeAlias(std::string_view host_name, const std::set<std::string>& taken) {
    const std::size_t dot = host_name.rfind('.');
    const bool has_ext = dot != std::string_view::npos && dot > 0;
    std::string base = AliasField(has_ext ? host_name.substr(0, dot) : host_name, 8);
    const std::string ext = has_ext ? AliasField(host_name.substr(dot + 1), 3) : std::string();
    if (base.empty()) base = "_";
    for (int n = 1;; ++n) {
        const std::string tail = "~" + std::to_string(n);
        const std::string alias =
            base.substr(0, 8 - std::min<std::size_t>(8, tail.size())) + tail + (ext.empty() ? "" : "." + ext);
        if (!taken.contains(alias)) return alias;
    }
}

// The directory's names as DOS lists them, aliases made for the others; hidden
// names left out. `names` as HostNames gives them.
std::vector<DosEntry> DosEntriesOf(std::vector<std::string> names) {
    std::erase_if(names, [](const std::string& n) { return n.empty() || n[0] == '.'; });
    std::set<std::string> taken;
    for (const std::string& n : names)
        if (IsDosName(n)) taken.insert(UpperName(n));
    std::vector<DosEntry> entries;
    std::set<std::string> listed;  // DOS names listed so far, in capitals
    for (const std::string& n : names) {
        // A name that differs from an earlier one only in case would open
        // that one: it is listed under an alias of its own.
        if (IsDosName(n) && listed.insert(UpperName(n)).second) {
            entries.push_back({n, n});
        } else {
            std::string alias = MakeAlias(n, taken);
            taken.insert(alias);
            entries.push_back({std::move(alias), n});
        }
    }
    return entries;
}

}  // namespace

void Configure(const std::vector<std::pair<char, std::string>>& letter_dirs) {
    configured = true;
    roots.clear();
    free_caps.clear();
    for (const auto& [letter, dir] : letter_dirs)
        if (IsLetter(letter) && !dir.empty()) roots[Upper(letter)] = Canonical(dir);
    // C: is the home directory unless given. Started outside every drive,
    // the program keeps its files where it was started: that directory is
    // C: when C: was not given, else a drive of its own, the current one.
    const bool c_given = roots.contains('C');
    if (!c_given) roots['C'] = Canonical(HomeDirectory());
    const std::string cwd = HostCwd();
    std::vector<std::string> below;
    bool inside_a_drive = cwd.empty();
    for (const auto& [letter, root] : roots) inside_a_drive = inside_a_drive || Inside(root, cwd, below);
    if (inside_a_drive) return;
    if (c_given) AddDrive(cwd);
    else roots['C'] = Canonical(cwd);
}

std::string Root(char letter) {
    EnsureConfigured();
    auto it = roots.find(Upper(letter));
    return it == roots.end() ? std::string() : it->second;
}

char CurrentDrive() {
    EnsureConfigured();
    const std::string cwd = HostCwd();
    char best = 'C';
    std::size_t best_length = 0;
    bool any = false;
    std::vector<std::string> below;
    for (const auto& [letter, root] : roots) {
        if (Inside(root, cwd, below) && (!any || root.size() > best_length)) {
            best = letter;
            best_length = root.size();
            any = true;
        }
    }
    return best;
}

std::string CurrentDir(char letter) {
    const char l = Upper(letter);
    std::string dir = std::string(1, l) + ":\\";
    std::vector<std::string> below;
    if (Inside(Root(l), HostCwd(), below)) {
        // In capitals, as DOS showed and compared directories; names still
        // match the host's spelling case-insensitively.
        for (std::size_t i = 0; i < below.size(); ++i) {
            if (i > 0) dir += '\\';
            dir += UpperName(below[i]);
        }
    }
    return dir;
}

void CapFreeSpace(char letter, std::int64_t bytes) {
    if (bytes < 0) free_caps.erase(Upper(letter));
    else free_caps[Upper(letter)] = bytes;
}

std::int64_t FreeSpace(char letter) {
    const std::string root = Root(letter);
    struct statvfs fs {};
    if (root.empty() || statvfs(root.c_str(), &fs) != 0) return -1;
    const std::int64_t free = static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
    const auto cap = free_caps.find(Upper(letter));
    return cap == free_caps.end() ? free : std::min(free, cap->second);
}

char AddDrive(const std::string& dir) {
    EnsureConfigured();
    for (char letter = 'Y'; letter >= 'D'; --letter) {
        if (roots.contains(letter)) continue;
        roots[letter] = Canonical(dir);
        return letter;
    }
    return 0;
}

std::string DosDirectory(const std::string& host_dir) {
    EnsureConfigured();
    const std::string dir = Canonical(host_dir);
    std::vector<std::string> below;
    std::string best;
    std::size_t best_length = 0;
    for (const auto& [letter, root] : roots) {
        if (!Inside(root, dir, below) || (!best.empty() && root.size() <= best_length)) continue;
        std::string name(1, letter);
        name += ':';
        bool plain = true;
        for (const std::string& part : below) {
            plain = plain && IsDosName(part);
            name += '\\' + UpperName(part);
        }
        if (!plain) continue;
        best = name;
        best_length = root.size();
    }
    return best;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

bool IsDosName(std::string_view host_name) {
    const std::size_t dot = host_name.find('.');
    const std::string_view base = host_name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : host_name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;  // "NAME." is no name DOS lists
    return std::all_of(base.begin(), base.end(), DosCharacter) && std::all_of(ext.begin(), ext.end(), DosCharacter);
}

std::vector<DosEntry> DosNames(const std::string& host_dir) { return DosEntriesOf(HostNames(host_dir)); }

std::string HostPath(std::string_view dos_name) {
    EnsureConfigured();
    std::string_view name = dos_name;
    char drive = 0;
    if (name.size() >= 2 && name[1] == ':' && IsLetter(name[0])) {
        drive = Upper(name[0]);
        name.remove_prefix(2);
    } else {
        drive = CurrentDrive();
    }
    const bool from_root = !name.empty() && IsSeparator(name[0]);

    // base, the drive's directory, is the floor no ".." may go below. A
    // relative name starts in the drive's current directory: where the host
    // is when inside the drive, else its root (as GetDir reports it).
    const std::string base = Root(drive);
    if (base.empty()) return {};
    std::vector<std::string> parts;
    if (!from_root) Inside(base, HostCwd(), parts);

    bool exists = true;  // once a component is missing, nothing below it exists
    std::size_t i = 0;
    while (i < name.size()) {
        std::size_t j = i;
        while (j < name.size() && !IsSeparator(name[j])) ++j;
        std::string component(name.substr(i, j - i));
        i = j + 1;
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            // A drive's directory is its root: nothing above it can be named.
            if (parts.empty()) return {};
            parts.pop_back();
            exists = true;
            continue;
        }
        if (exists) component = MatchInDirectory(Join(base, parts), component, exists);
        parts.push_back(std::move(component));
    }
    return Join(base, parts);
}

}  // namespace Drives
