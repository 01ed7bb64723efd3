// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for libFuzzer where clang is absent: replays every seed file,
// then runs seeded random mutations of them (bit flips, byte values,
// inserted, removed and repeated chunks, cuts and splices). It takes the
// same options libFuzzer does for these runs (-runs=N, -seed=N,
// -max_total_time=S, -max_len=N; others are ignored), and the corpus
// directories or files after them. A crash or a sanitizer report ends it.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Options {
    // A negative count removes this limit, and the loop in main then ends only on the time limit,
    // if one is set.
    long runs = 2000;
    unsigned seed = 1;
    double max_total_time_s = 0;  // 0: no limit
    std::size_t max_len = 1 << 20;
    std::vector<std::filesystem::path> corpus;
};

// Matches only at the start of the argument and leaves value alone otherwise: "-runs=500" with
// name "runs" gives "500".
bool Flag(const std::string& arg, const char* name, std::string& value) {
    const std::string prefix = std::string("-") + name + "=";
    if (arg.rfind(prefix, 0) != 0) return false;
    value = arg.substr(prefix.size());
    return true;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (Flag(arg, "runs", value)) o.runs = std::stol(value);
        else if (Flag(arg, "seed", value)) o.seed = static_cast<unsigned>(std::stoul(value));
        else if (Flag(arg, "max_total_time", value)) o.max_total_time_s = std::stod(value);
        else if (Flag(arg, "max_len", value)) o.max_len = std::stoul(value);
        else if (arg.empty() || arg[0] != '-') o.corpus.emplace_back(arg);
    }
    return o;
}

// A file that does not open reads as an empty input.
Bytes Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Bytes> LoadSeeds(const std::vector<std::filesystem::path>& corpus) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : corpus) {
        if (std::filesystem::is_directory(entry)) {
            // Only files directly in the directory count; subdirectories are not entered.
            for (const auto& f : std::filesystem::directory_iterator(entry))
                if (f.is_regular_file()) files.push_back(f.path());
        } else if (std::filesystem::is_regular_file(entry)) {
            files.push_back(entry);
        }
    }
    // Directory order is unspecified. Sorting keeps the index of each seed stable, so the same
    // -seed value draws the same files again.
    std::sort(files.begin(), files.end());
    std::vector<Bytes> seeds;
    for (const auto& f : files) seeds.push_back(Slurp(f));
    // One empty seed stands in for an empty corpus: main and the splice both take a remainder by
    // seeds.size(), which must not be 0.
    if (seeds.empty()) seeds.emplace_back();
    return seeds;
}

// One random change; several are stacked per input.
void Mutate(Bytes& b, const std::vector<Bytes>& seeds, std::mt19937& random, std::size_t max_len) {
    const auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
    static constexpr std::uint8_t interesting[] = {0, 1, 2, 7, 8, 11, 12, 0x3B, 0x2C, 0x7F, 0x80, 0xFE, 0xFF};
    switch (random() % 8) {
    case 0:  // flip a bit
        if (!b.empty()) b[pick(b.size())] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        break;
    case 1:  // a random or an interesting byte value
        if (!b.empty())
            b[pick(b.size())] =
                random() % 2 ? static_cast<std::uint8_t>(random()) : interesting[pick(std::size(interesting))];
        break;
    case 2: {  // insert random bytes
        const std::size_t at = pick(b.size() + 1), n = 1 + pick(16);
        Bytes chunk(n);
        for (auto& c : chunk) c = static_cast<std::uint8_t>(random());
        b.insert(b.begin() + static_cast<long>(at), chunk.begin(), chunk.end());
        break;
    }
    case 3: {  // remove a chunk
        if (b.empty()) break;
        const std::size_t at = pick(b.size()), n = 1 + pick(std::min<std::size_t>(b.size() - at, 64));
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        break;
    }
    case 4: {  // repeat a chunk
        if (b.empty()) break;
        const std::size_t at = pick(b.size()), n = 1 + pick(std::min<std::size_t>(b.size() - at, 256));
        const Bytes chunk(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), chunk.begin(), chunk.end());
        break;
    }
    case 5:  // cut the end off
        b.resize(pick(b.size() + 1));
        break;
    case 6: {  // splice: this one's head, another seed's tail
        const Bytes& other = seeds[pick(seeds.size())];
        const std::size_t head = pick(b.size() + 1), from = pick(other.size() + 1);
        b.resize(head);
        b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
        break;
    }
    default: {  // a 16-bit little-endian field set to an edge value
        if (b.size() < 2) break;
        static constexpr std::uint16_t words[] = {0, 1, 349, 350, 351, 479, 480, 640, 641, 0x7FFF, 0xFFFF};
        const std::size_t at = pick(b.size() - 1);
        const std::uint16_t w = words[pick(std::size(words))];
        b[at] = static_cast<std::uint8_t>(w & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>(w >> 8);
        break;
    }
    }
    if (b.size() > max_len) b.resize(max_len);
}

}  // namespace

// Replays the seeds first, then runs the mutations. All choices come from one generator, so
// without a time limit the same seed, corpus and options give the same sequence of inputs.
int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    const std::vector<Bytes> seeds = LoadSeeds(o.corpus);
    // Seeds run at full length, as max_len is applied only in Mutate, and they count towards
    // neither the runs nor the time.
    for (const Bytes& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
    std::mt19937 random(o.seed);
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; o.runs < 0 || done < o.runs; ++done) {
        if (o.max_total_time_s > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= o.max_total_time_s)
            break;
        // Each round starts from a fresh copy of a seed, so changes do not carry over from one
        // input to the next.
        Bytes input = seeds[static_cast<std::size_t>(random() % seeds.size())];
        // One to four changes.
        const unsigned changes = 1 + random() % 4;
        for (unsigned k = 0; k < changes; ++k) Mutate(input, seeds, random, o.max_len);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu seeds replayed, %ld mutated inputs run (seed %u)\n", seeds.size(), done, o.seed);
    return 0;
}
