#include "tasks/MarkTheBox/MarkStroke.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace {
// A small private generator, so drawing a mark never moves the game's seeded sequence.
struct Jitter {
    uint32_t state;
    explicit Jitter(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    float Next() {   // [0, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Points along a gently bowed line from a to b, slow at the ends and quick in the middle,
// as a finger moves; `count` points including both ends.
void Leg(std::vector<glm::vec2>& out, glm::vec2 a, glm::vec2 b, int count, float bow, bool skipFirst) {
    glm::vec2 d = b - a;
    glm::vec2 normal{-d.y, d.x};
    for (int i = skipFirst ? 1 : 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count - 1);
        float e = t * t * (3 - 2 * t);
        out.push_back(a + d * e + normal * (bow * 4 * e * (1 - e)));
    }
}
}  // namespace

namespace MarkStroke {

std::vector<std::vector<glm::vec2>> Strokes(bool tick, glm::vec2 centre, glm::vec2 size, uint32_t seed) {
    Jitter j(seed);
    const float angle = glm::radians(j.Range(-10, 10));
    const float scale = j.Range(0.62f, 0.78f);
    const glm::vec2 offset{j.Range(-0.05f, 0.05f), j.Range(-0.05f, 0.05f)};
    auto place = [&](glm::vec2 p) {   // box fractions (-0.5..0.5, y up) to pixels
        p = p * scale + offset;
        glm::vec2 r{p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle)};
        return centre + r * size;
    };
    std::vector<std::vector<glm::vec2>> strokes;
    if (tick) {
        glm::vec2 start{j.Range(-0.48f, -0.40f), j.Range(0.0f, 0.12f)};
        glm::vec2 corner{j.Range(-0.18f, -0.10f), j.Range(-0.45f, -0.38f)};
        glm::vec2 end{j.Range(0.40f, 0.50f), j.Range(0.40f, 0.50f)};
        std::vector<glm::vec2> s;
        Leg(s, start, corner, 6 + static_cast<int>(j.Range(0, 3)), j.Range(-0.05f, 0.05f), false);
        Leg(s, corner, end, 11 + static_cast<int>(j.Range(0, 4)), j.Range(-0.06f, 0.03f), true);
        for (glm::vec2& p : s) p = place(p);
        strokes.push_back(std::move(s));
    } else {
        const glm::vec2 ends[2][2] = {{{-0.45f, 0.45f}, {0.45f, -0.45f}}, {{0.45f, 0.45f}, {-0.45f, -0.45f}}};
        for (const auto& line : ends) {
            glm::vec2 a = line[0] + glm::vec2(j.Range(-0.05f, 0.05f), j.Range(-0.05f, 0.05f));
            glm::vec2 b = line[1] + glm::vec2(j.Range(-0.05f, 0.05f), j.Range(-0.05f, 0.05f));
            std::vector<glm::vec2> s;
            Leg(s, a, b, 10 + static_cast<int>(j.Range(0, 4)), j.Range(-0.05f, 0.05f), false);
            for (glm::vec2& p : s) p = place(p);
            strokes.push_back(std::move(s));
        }
    }
    return strokes;
}

std::vector<BotMove> Moves(bool tick, glm::vec2 centre, glm::vec2 size, uint32_t seed) {
    std::vector<BotMove> moves;
    auto strokes = Strokes(tick, centre, size, seed);
    for (size_t s = 0; s < strokes.size(); ++s) {
        if (s > 0) moves.push_back(BotMove::WaitFor(kPauseBetweenStrokes));
        const auto& pts = strokes[s];
        moves.push_back(BotMove::PressAt(pts.front()));
        for (size_t i = 1; i < pts.size(); ++i) moves.push_back(BotMove::MoveTo(pts[i], 0));
        moves.push_back(BotMove::Lift());
    }
    return moves;
}

}  // namespace MarkStroke
