// Drives a fuzz target without libFuzzer:
//   fuzz_x PATH...                  runs every file (folders: every file inside) once
//   fuzz_x --seconds S PATH...      then mutates them at random for S seconds
// An input that crashes is written to crash-<n> in the working folder (or --crashes DIR)
// by the sanitizer's death callback before the process ends.
#include "FuzzTarget.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Being weak, the symbol has a null address when no sanitizer runtime is linked in, so main tests
// it before the call.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// The death callback takes no arguments, so the running input has to be reachable from a global.
std::vector<uint8_t> current;
fs::path crashDir = ".";

// The name is a hash of the bytes, so saving the same input again with the same build overwrites
// one file instead of adding another.
void SaveCurrent() {
    fs::path p = crashDir / ("crash-" + std::to_string(std::hash<std::string>{}(
                                              std::string(current.begin(), current.end()))));
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(current.data()),
                                             static_cast<std::streamsize>(current.size()));
    std::fprintf(stderr, "fuzz: the crashing input is saved as %s\n", p.c_str());
}

// The copy must come first: the target then reads from current itself, and SaveCurrent finds the
// right bytes if the call never returns.
void Run(const std::vector<uint8_t>& input) {
    current = input;
    LLVMFuzzerTestOneInput(current.data(), current.size());
}

// Applies one to four random edits to its own copy, so the corpus stays as loaded.
std::vector<uint8_t> Mutate(std::vector<uint8_t> v, const std::vector<std::vector<uint8_t>>& corpus, std::mt19937& rng) {
    // Gives an index from 0 to n - 1. The zero case is needed because n - 1 would wrap round to
    // the largest size_t.
    auto pick = [&](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0; };
    static const char* tokens[] = {"{", "}", "[", "]", "\"", ":", ",", "null", "true", "1e300", "-1", "0",
                                   "2147483648", "\"\"", "<", ">", "/", "\n", "#", " ", "\\u0000"};
    int steps = 1 + static_cast<int>(pick(4));
    for (int s = 0; s < steps; ++s) {
        switch (pick(6)) {
            case 0:
                // Flips a single bit: when pick(8) gives 3, the mask is 0x08 and 0x61 becomes
                // 0x69.
                if (!v.empty()) v[pick(v.size())] ^= static_cast<uint8_t>(1u << pick(8));
                break;
            case 1:
                if (!v.empty()) v.erase(v.begin() + static_cast<long>(pick(v.size())));
                break;
            // The + 1 lets the insertion point be the end, which also makes an empty input work.
            case 2: v.insert(v.begin() + static_cast<long>(pick(v.size() + 1)), static_cast<uint8_t>(pick(256))); break;
            case 3: {
                std::string t = tokens[pick(std::size(tokens))];
                v.insert(v.begin() + static_cast<long>(pick(v.size() + 1)), t.begin(), t.end());
                break;
            }
            case 4: {   // a piece of another input
                const auto& o = corpus[pick(corpus.size())];
                if (o.empty()) break;
                // The piece stays inside o: with 10 bytes and from = 7, the limit is min(3, 64) =
                // 3, so len is 1 to 3 and the range ends at 10 at the latest.
                size_t from = pick(o.size()), len = 1 + pick(std::min<size_t>(o.size() - from, 64));
                v.insert(v.begin() + static_cast<long>(pick(v.size() + 1)), o.begin() + static_cast<long>(from),
                         o.begin() + static_cast<long>(from + len));
                break;
            }
            default:
                // pick(v.size()) is below the current size, so this always shortens the input,
                // possibly to nothing.
                if (v.size() > 1) v.resize(pick(v.size()));
                break;
        }
    }
    // Caps the result at 65536 bytes once all edits are done.
    if (v.size() > 64 * 1024) v.resize(64 * 1024);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (a == "--crashes" && i + 1 < argc) crashDir = argv[++i];
        else paths.emplace_back(a);
    }
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SaveCurrent);

    std::vector<std::vector<uint8_t>> corpus;
    for (const fs::path& p : paths) {
        std::vector<fs::path> files;
        if (fs::is_directory(p)) {
            for (auto& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (fs::is_regular_file(p)) {
            files.push_back(p);
        }
        for (auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // Every loaded file runs unchanged once before any mutation starts.
    for (auto& input : corpus) Run(input);
    long long runs = static_cast<long long>(corpus.size());
    if (seconds > 0) {
        // Mutation needs at least one input, because the modulo below would otherwise divide by
        // zero; an empty one is enough to grow from.
        if (corpus.empty()) corpus.emplace_back();
        // The fixed seed repeats the same random sequence, but the time limit decides how far a
        // session gets into it.
        std::mt19937 rng(12345);
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // The clock is read once per batch of 64 runs, so the session can run somewhat past
            // its end time.
            for (int i = 0; i < 64; ++i, ++runs) Run(Mutate(corpus[rng() % corpus.size()], corpus, rng));
        }
    }
    // A crash ends the process earlier, so this line is printed only after every run has returned.
    std::printf("fuzz: %lld runs, no crash\n", runs);
    return 0;
}
