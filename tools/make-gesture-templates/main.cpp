// Draws the shipped tick and cross templates the way players draw them with a finger: in the
// pointer frame (pixels, origin bottom left, y up), sampled at a touch rate while the finger speeds
// up along straight runs and slows into corners. Everything comes from the shape list below and a
// fixed seed, so the output is the same on every run.
//
//   make-gesture-templates [--out DIR]
//
// DIR defaults to the asset folder's GestureSet/10-stylus-MEDIUM; its old *.xml files are replaced.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "gesture/TemplateReader.h"

namespace fs = std::filesystem;

namespace {
struct Vec {
    double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Length(Vec a) { return std::hypot(a.x, a.y); }
Vec Rotate(Vec a, double degrees) {
    const double r = degrees * std::numbers::pi / 180;
    return {a.x * std::cos(r) - a.y * std::sin(r), a.x * std::sin(r) + a.y * std::cos(r)};
}
Vec Polar(double length, double degrees) { return Rotate({length, 0}, degrees); }

// splitmix64: small, and the same everywhere (unlike the standard distributions).
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    double Next() {  // [0, 1)
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    uint64_t state;
};

// One straight or bowed run of a stroke. `bow` bulges it sideways by that fraction of its length,
// positive to the left of the direction of travel.
struct Leg {
    Vec to;
    double bow = 0;
};
struct StrokePlan {
    Vec from;
    std::vector<Leg> legs;
};
struct Shape {
    std::string label;
    std::vector<StrokePlan> strokes;  // in a unit-ish frame, y up
    double corner = 0.04;             // rounding of the corners, a fraction of the mark's size
    double rotation = 0;              // degrees, counter-clockwise
    double aspect = 1;                // width over height, applied before rotating
};

// How the finger moved: touch samples per second, top speed (px/s), how much it slows into a
// corner (share of top speed kept), hand tremor (px) and the mark's size (px).
struct Pace {
    double rate, speed, cornerSpeed, tremor, size;
};

// The stroke as a dense polyline with the arc lengths of its corners.
struct Path {
    std::vector<Vec> points;
    std::vector<double> along;   // arc length at each point
    std::vector<double> corners;  // arc lengths where legs meet
};

Path Trace(const StrokePlan& s, double roundness) {
    Path path;
    Vec at = s.from;
    path.points.push_back(at);
    std::vector<size_t> joints;
    for (const Leg& leg : s.legs) {
        const Vec d = leg.to - at;
        const Vec control = at + d * 0.5 + Vec{-d.y, d.x} * leg.bow;
        constexpr int Steps = 64;
        for (int i = 1; i <= Steps; ++i) {
            const double t = static_cast<double>(i) / Steps;
            const double u = 1 - t;
            path.points.push_back(at * (u * u) + control * (2 * u * t) + leg.to * (t * t));
        }
        joints.push_back(path.points.size() - 1);
        at = leg.to;
    }
    joints.pop_back();  // the stroke's end is no corner

    auto lengths = [&] {
        path.along.assign(path.points.size(), 0);
        for (size_t i = 1; i < path.points.size(); ++i)
            path.along[i] = path.along[i - 1] + Length(path.points[i] - path.points[i - 1]);
    };
    lengths();
    // Round each corner: the stretch within `roundness` of it becomes a curve through its ends.
    for (size_t j : joints) {
        const double sj = path.along[j];
        size_t a = j, b = j;
        while (a > 0 && sj - path.along[a] < roundness) --a;
        while (b + 1 < path.points.size() && path.along[b] - sj < roundness) ++b;
        const Vec pa = path.points[a], pj = path.points[j], pb = path.points[b];
        for (size_t i = a + 1; i < b; ++i) {
            const double t = static_cast<double>(i - a) / static_cast<double>(b - a);
            const double u = 1 - t;
            path.points[i] = pa * (u * u) + pj * (2 * u * t) + pb * (t * t);
        }
    }
    lengths();
    for (size_t j : joints) path.corners.push_back(path.along[j]);
    return path;
}

Vec At(const Path& p, double s) {
    if (s <= 0) return p.points.front();
    if (s >= p.along.back()) return p.points.back();
    const size_t i = static_cast<size_t>(std::upper_bound(p.along.begin(), p.along.end(), s) - p.along.begin());
    const double span = p.along[i] - p.along[i - 1];
    const double t = span > 0 ? (s - p.along[i - 1]) / span : 0;
    return p.points[i - 1] + (p.points[i] - p.points[i - 1]) * t;
}

// Touch samples along the path: the finger starts slowly, slows again into every corner and
// lifts at the end, each sample shaken by a little tremor.
std::vector<Vec> Sample(const Path& p, const Pace& pace, Random& rng) {
    const double total = p.along.back();
    const double ramp = std::max(0.15 * pace.size, 1.0);  // distance to reach top speed
    auto speed = [&](double s) {
        double f = std::min(1.0, 0.2 + s / ramp);
        f = std::min(f, std::min(1.0, 0.35 + (total - s) / ramp));
        for (double c : p.corners) f = std::min(f, pace.cornerSpeed + (1 - pace.cornerSpeed) * std::min(1.0, std::abs(s - c) / ramp));
        return pace.speed * f;
    };
    auto shaken = [&](Vec v) { return v + Vec{rng.Range(-pace.tremor, pace.tremor), rng.Range(-pace.tremor, pace.tremor)}; };
    std::vector<Vec> out{shaken(At(p, 0))};
    const double dt = 1 / pace.rate;
    double s = 0;
    while (true) {
        s += speed(s) * dt;
        if (s >= total) break;
        out.push_back(shaken(At(p, s)));
    }
    out.push_back(shaken(At(p, total)));
    return out;
}

// ---- The shapes. Unit frame, y up. ----

// A tick: the short arm falls from its start to the vertex at `fall` degrees below the horizontal,
// the long arm (length 1) rises at `rise` degrees. `strokes` 2 lifts the finger at the vertex;
// `longDown` then draws the long arm from its top down to the vertex.
struct TickPlan {
    double shortArm, fall, rise;
    double shortBow = 0, longBow = 0;
    double corner = 0.04, rotation = 0;
    int strokes = 1;
    bool longDown = false;
};

Shape Tick(const TickPlan& t) {
    const Vec vertex{0, 0};
    const Vec start = Polar(t.shortArm, 180 - t.fall);
    const Vec end = Polar(1, t.rise);
    Shape s{"Checkmark", {}, t.corner, t.rotation, 1};
    if (t.strokes == 1) {
        s.strokes.push_back({start, {{vertex, t.shortBow}, {end, t.longBow}}});
    } else {
        s.strokes.push_back({start, {{vertex, t.shortBow}}});
        if (t.longDown)
            s.strokes.push_back({end, {{vertex, -t.longBow}}});
        else
            s.strokes.push_back({vertex, {{end, t.longBow}}});
    }
    return s;
}

// A cross in a unit box (corners TL, TR, BL, BR), as two lines or as one stroke.
enum Corner { TL, TR, BL, BR };
Vec CornerAt(Corner c) {
    switch (c) {
        case TL: return {0, 1};
        case TR: return {1, 1};
        case BL: return {0, 0};
        default: return {1, 0};
    }
}

struct CrossPlan {
    std::vector<std::vector<Corner>> strokes;  // each stroke visits these corners in order
    double aspect = 1, rotation = 0, corner = 0.04, bow = 0;
    Vec shift{0, 0};  // moves the first line's start, so the lines cross off centre
};

Shape Cross(const CrossPlan& c) {
    Shape s{"X", {}, c.corner, c.rotation, c.aspect};
    bool first = true;
    for (const auto& corners : c.strokes) {
        StrokePlan plan{CornerAt(corners[0]) + (first ? c.shift : Vec{}), {}};
        for (size_t i = 1; i < corners.size(); ++i) {
            // Diagonals may bow a little; the connecting run of a one-stroke cross bows outward.
            const bool diagonal = (corners[i - 1] == TL || corners[i - 1] == BR) == (corners[i] == TL || corners[i] == BR);
            plan.legs.push_back({CornerAt(corners[i]), diagonal ? c.bow : -2 * c.bow});
        }
        s.strokes.push_back(plan);
        first = false;
    }
    return s;
}

std::vector<Shape> Shapes() {
    std::vector<Shape> v;
    // Single-stroke ticks: proportions, slants and curves as players draw them.
    v.push_back(Tick({0.45, 45, 55}));
    v.push_back(Tick({0.30, 40, 60}));
    v.push_back(Tick({0.60, 50, 50}));
    v.push_back(Tick({0.35, 30, 65}));
    v.push_back(Tick({0.50, 60, 45}));
    v.push_back(Tick({0.25, 50, 70}));
    v.push_back(Tick({0.70, 35, 38}));
    v.push_back(Tick({0.30, 65, 75}));
    v.push_back(Tick({0.50, 30, 55, 0.25, 0}));       // humped short arm
    v.push_back(Tick({0.45, 45, 60, 0, 0.12}));       // long arm flattening at the top
    v.push_back(Tick({0.55, 20, 50, 0.30, 0.15}));    // both curved
    v.push_back(Tick({0.40, 55, 58, -0.10, 0.08}));   // hollow short arm
    v.push_back(Tick({0.45, 45, 55, 0, 0, 0.14}));    // rounded vertex
    v.push_back(Tick({0.45, 45, 55, 0, 0, 0.04, 12}));  // slanted left
    v.push_back(Tick({0.45, 45, 55, 0, 0, 0.04, -12}));  // slanted right
    v.push_back(Tick({0.35, 40, 62, 0.10, 0.10, 0.08, -6}));
    // Two-stroke ticks.
    v.push_back(Tick({0.45, 45, 55, 0, 0, 0, 0, 2}));
    v.push_back(Tick({0.30, 50, 62, 0, 0.05, 0, 0, 2}));
    v.push_back(Tick({0.50, 40, 52, 0, 0, 0, 0, 2, true}));
    v.push_back(Tick({0.35, 55, 65, 0, 0.08, 0, 8, 2, true}));

    // Two-stroke crosses: stroke orders and directions, proportions, off-centre crossings.
    v.push_back(Cross({{{TL, BR}, {TR, BL}}}));
    v.push_back(Cross({{{TL, BR}, {BL, TR}}, 0.85}));
    v.push_back(Cross({{{TR, BL}, {TL, BR}}, 1.2}));
    v.push_back(Cross({{{BL, TR}, {TL, BR}}}));
    v.push_back(Cross({{{TR, BL}, {BR, TL}}, 1.0, 5}));
    v.push_back(Cross({{{TL, BR}, {TR, BL}}, 0.65, 0, 0.04, 0.06}));
    v.push_back(Cross({{{TL, BR}, {TR, BL}}, 1.5, -5, 0.04, -0.05}));
    v.push_back(Cross({{{TL, BR}, {TR, BL}}, 1.0, 0, 0.04, 0, {0.15, -0.2}}));  // short first line
    v.push_back(Cross({{{BL, TR}, {BR, TL}}, 0.9, -10}));
    v.push_back(Cross({{{TL, BR}, {BL, TR}}, 1.1, 12, 0.04, 0.04, {-0.1, 0.1}}));
    // One-stroke crosses: down (or up) one diagonal, along a side, then the other diagonal; every
    // start corner, narrow and wide, mostly with the side upright as players draw it.
    v.push_back(Cross({{{TL, BR, TR, BL}}}));
    v.push_back(Cross({{{TL, BR, TR, BL}}, 0.7, 0, 0.10, 0.03}));
    v.push_back(Cross({{{TL, BR, TR, BL}}, 1.25, 6, 0.06, 0}));
    v.push_back(Cross({{{TR, BL, TL, BR}}}));
    v.push_back(Cross({{{TR, BL, TL, BR}}, 0.7, -6, 0.10, 0.03}));
    v.push_back(Cross({{{BL, TR, BR, TL}}, 0.9}));
    v.push_back(Cross({{{BL, TR, BR, TL}}, 0.6, 4, 0.06, -0.03}));
    v.push_back(Cross({{{BR, TL, BL, TR}}, 0.75}));
    v.push_back(Cross({{{BR, TL, BL, TR}}, 1.2, -4, 0.08, 0}));
    v.push_back(Cross({{{TL, BR, TR, BL}}, 1.0, 0, 0.04, 0.10}));  // looping side
    v.push_back(Cross({{{BR, TL, TR, BL}}, 1.1}));                  // along the top
    v.push_back(Cross({{{TL, BR, BL, TR}}, 1.2}));                  // along the bottom
    return v;
}

struct Drawn {
    std::string label;
    std::vector<std::vector<Vec>> strokes;
};

Drawn Draw(const Shape& shape, int index, Random& rng) {
    // Three paces in turn: a quick flick, an ordinary mark, a careful slow one.
    static const Pace paces[] = {
        {120, 1600, 0.45, 0.6, 150},
        {120, 1100, 0.25, 0.8, 220},
        {90, 450, 0.12, 1.0, 300},
    };
    Pace pace = paces[index % 3];
    pace.size *= rng.Range(0.8, 1.2);
    pace.speed *= rng.Range(0.85, 1.15);

    // Unit frame to pixels: aspect, rotation, then size and a place on a portrait screen.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    auto transformed = [&](Vec v) { return Rotate({v.x * std::sqrt(shape.aspect), v.y / std::sqrt(shape.aspect)}, shape.rotation); };
    for (const StrokePlan& s : shape.strokes) {
        for (Vec v : {s.from}) {
            const Vec t = transformed(v);
            minX = std::min(minX, t.x), maxX = std::max(maxX, t.x), minY = std::min(minY, t.y), maxY = std::max(maxY, t.y);
        }
        for (const Leg& l : s.legs) {
            const Vec t = transformed(l.to);
            minX = std::min(minX, t.x), maxX = std::max(maxX, t.x), minY = std::min(minY, t.y), maxY = std::max(maxY, t.y);
        }
    }
    const double scale = pace.size / std::max(maxX - minX, maxY - minY);
    const Vec place{rng.Range(200, 880), rng.Range(500, 1500)};
    auto toPixels = [&](Vec v) {
        const Vec t = transformed(v);
        return place + Vec{(t.x - (minX + maxX) / 2) * scale, (t.y - (minY + maxY) / 2) * scale};
    };

    Drawn d{shape.label, {}};
    for (const StrokePlan& s : shape.strokes) {
        StrokePlan px{toPixels(s.from), {}};
        for (const Leg& l : s.legs) px.legs.push_back({toPixels(l.to), l.bow});
        d.strokes.push_back(Sample(Trace(px, shape.corner * pace.size), pace, rng));
    }
    return d;
}

std::string FileStem(const std::string& label) { return label == "Checkmark" ? "checkmark" : "x"; }

bool Write(const fs::path& file, const Drawn& d, int number) {
    std::ofstream out(file);
    if (!out) return false;
    size_t points = 0;
    for (const auto& s : d.strokes) points += s.size();
    char name[64];
    std::snprintf(name, sizeof name, "%s~%02d", d.label.c_str(), number);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out << "<Gesture Name=\"" << name << "\" NumPts=\"" << points << "\">\n";
    for (size_t i = 0; i < d.strokes.size(); ++i) {
        out << "  <Stroke index=\"" << i + 1 << "\">\n";
        for (Vec v : d.strokes[i]) {
            char line[96];
            std::snprintf(line, sizeof line, "    <Point X=\"%.1f\" Y=\"%.1f\" />\n", v.x, v.y);
            out << line;
        }
        out << "  </Stroke>\n";
    }
    out << "</Gesture>\n";
    return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
    fs::path outDir = fs::path(CLASSACT_ASSET_DIR) / "GestureSet" / "10-stylus-MEDIUM";
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: make-gesture-templates [--out DIR]\n");
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    for (const auto& e : fs::directory_iterator(outDir, ec))
        if (e.path().extension() == ".xml") fs::remove(e.path(), ec);

    Random rng(20240611);
    int numbers[2] = {0, 0};
    int index = 0;
    for (const Shape& shape : Shapes()) {
        const Drawn d = Draw(shape, index++, rng);
        const int kind = d.label == "Checkmark" ? 0 : 1;
        const int number = ++numbers[kind];
        char file[64];
        std::snprintf(file, sizeof file, "%s-%02d.xml", FileStem(d.label).c_str(), number);
        if (!Write(outDir / file, d, number)) {
            std::fprintf(stderr, "make-gesture-templates: cannot write %s\n", (outDir / file).c_str());
            return 1;
        }
    }

    // Read the set back as the game will.
    int warnings = 0;
    const auto loaded = TemplateReader::ReadFolder(outDir, [&](const std::string& w) {
        std::fprintf(stderr, "%s\n", w.c_str());
        ++warnings;
    });
    std::printf("Wrote %d tick and %d cross templates to %s\n", numbers[0], numbers[1], outDir.c_str());
    return warnings == 0 && loaded.size() == static_cast<size_t>(numbers[0] + numbers[1]) ? 0 : 1;
}
