// Classifies drawings in the template XML format against a template folder, one line per file:
// path, label, score (tab-separated). See --help.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gesture/PointCloudRecognizer.h"
#include "gesture/TemplateReader.h"

namespace fs = std::filesystem;

namespace {
// This is a printf format with one %s, so each print has to pass the shipped template folder.
constexpr const char* Usage =
    "usage: gesture-eval [options] FILE|DIR...\n"
    "Classifies each XML drawing (every *.xml under a DIR) with the $P recognizer and prints\n"
    "one line per file: path, label, score, separated by tabs.\n"
    "  --templates DIR  template folder (default: the shipped set, %s)\n"
    "  --flip-y         negate y of the drawings: for data recorded with y growing downward\n"
    "  --summary        then print how many drawings got each label\n"
    "  --accuracy       then print the share of drawings given their own label (from their Name)\n"
    "  --bench          then print the mean time of one classification\n"
    "  --help           this text\n";

// Anything that is not a directory goes through unchecked, whatever its extension; whether it can
// be read is decided later by ReadFile.
void Collect(const fs::path& p, std::vector<fs::path>& out) {
    std::error_code ec;
    if (!fs::is_directory(p, ec)) {
        out.push_back(p);
        return;
    }
    // Directory order is unspecified, so the files of one directory are sorted for repeatable
    // output. The separate list keeps the order of the command-line arguments themselves.
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".xml" && !it->is_directory(ec)) found.push_back(it->path());
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}
}  // namespace

// Parses all options first, so they apply to every input wherever they stand. Returns 2 for wrong
// usage, 1 if a drawing was skipped, otherwise 0.
int main(int argc, char** argv) {
    const fs::path shipped = fs::path(CLASSACT_ASSET_DIR) / "GestureSet" / "10-stylus-MEDIUM";
    fs::path templates = shipped;
    bool flipY = false, summary = false, accuracy = false, bench = false;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::printf(Usage, shipped.c_str());
            return 0;
        } else if (a == "--templates" && i + 1 < argc) {
            templates = argv[++i];
        } else if (a == "--flip-y") {
            flipY = true;
        } else if (a == "--summary") {
            summary = true;
        } else if (a == "--accuracy") {
            accuracy = true;
        } else if (a == "--bench") {
            bench = true;
        } else if (!a.empty() && a[0] == '-') {
            // A final --templates with no folder after it also ends here, because its own branch
            // needs a following argument.
            std::fprintf(stderr, "gesture-eval: unknown option %s\n", argv[i]);
            std::fprintf(stderr, Usage, shipped.c_str());
            return 2;
        } else {
            Collect(argv[i], inputs);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, Usage, shipped.c_str());
        return 2;
    }

    PointCloudRecognizer recognizer;
    // Warnings go to stderr, which keeps stdout to the result lines and the # lines.
    const size_t loaded = TemplateReader::LoadFolder(templates, recognizer,
                                                     [](const std::string& w) { std::fprintf(stderr, "gesture-eval: %s\n", w.c_str()); });
    if (loaded == 0) std::fprintf(stderr, "gesture-eval: no templates in %s; every drawing is \"No match\"\n", templates.c_str());

    int failures = 0;
    int own = 0;
    std::vector<std::vector<GesturePoint>> drawings;
    std::map<std::string, int, std::less<>> counts;
    for (const fs::path& f : inputs) {
        std::string error;
        auto t = TemplateReader::ReadFile(f, &error);
        // An unreadable drawing affects the exit code but not the percentages, which divide by the
        // drawings classified.
        if (!t) {
            std::fprintf(stderr, "gesture-eval: skipped %s: %s\n", f.c_str(), error.c_str());
            ++failures;
            continue;
        }
        // Flipped in place before recognition, so the bench later repeats the same flipped points.
        if (flipY)
            for (GesturePoint& p : t->points) p.Y = -p.Y;
        const GestureResult r = recognizer.Recognize(t->points);
        // The label is printed by length, so it needs no terminating zero.
        std::printf("%s\t%.*s\t%.4f\n", f.c_str(), static_cast<int>(r.label.size()), r.label.data(), r.score);
        ++counts[std::string(r.label)];
        own += r.label == t->label;
        // The points are moved last, once recognition and the label comparison are done with them.
        drawings.push_back(std::move(t->points));
    }

    if (summary) {
        std::printf("# %zu drawings, %zu templates\n", drawings.size(), recognizer.TemplateCount());
        for (const auto& [label, n] : counts)
            std::printf("# %s\t%d\t%.2f%%\n", label.c_str(), n, drawings.empty() ? 0.0 : 100.0 * n / drawings.size());
    }
    // With 45 of 50 drawings given their own label this prints 90.00%. The test for no drawings
    // avoids dividing by zero.
    if (accuracy)
        std::printf("# accuracy\t%d of %zu\t%.2f%%\n", own, drawings.size(), drawings.empty() ? 0.0 : 100.0 * own / drawings.size());
    if (bench && !drawings.empty()) {
        using Clock = std::chrono::steady_clock;
        // Whole passes over the drawings repeat until a second has gone by. If 50 drawings take
        // 400 passes in exactly 1 s, that is 20000 calls and 50 us each. The scores are summed and
        // tested in the print so that the optimiser cannot drop the calls.
        size_t calls = 0;
        float sink = 0;
        const auto start = Clock::now();
        auto elapsed = Clock::duration::zero();
        while (elapsed < std::chrono::seconds(1)) {
            for (const auto& d : drawings) sink += recognizer.Recognize(d).score;
            calls += drawings.size();
            elapsed = Clock::now() - start;
        }
        const double us = std::chrono::duration<double, std::micro>(elapsed).count() / static_cast<double>(calls);
        std::printf("# bench: %.2f us per classification (%zu calls, %zu templates)%s\n", us, calls, recognizer.TemplateCount(),
                    sink < 0 ? " " : "");
    }
    return failures ? 1 : 0;
}
