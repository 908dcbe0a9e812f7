/*
 * Checks the generator of ticks and crosses in two ways: its strokes are fed straight to the
 * recognizer with the shipped templates, and its finger moves are followed to see that they stay
 * in the box and that presses and lifts pair up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/MarkRecognizer.h"
#include "tasks/MarkTheBox/MarkStroke.h"

namespace {

// Flattens the strokes into one point list. The stroke's index becomes each point's stroke id, so
// the recognizer can still tell where the finger was lifted.
std::vector<GesturePoint> AsDrawing(const std::vector<std::vector<glm::vec2>>& strokes) {
    std::vector<GesturePoint> out;
    for (size_t s = 0; s < strokes.size(); ++s)
        for (glm::vec2 p : strokes[s]) out.push_back({p.x, p.y, static_cast<int32_t>(s)});
    return out;
}

// The bot and the `mark` command draw with this generator: whatever the box size or the
// seed's slant, the shipped templates must read its ticks as ticks and its crosses as crosses.
TEST(MarkStroke, ShippedTemplatesReadEveryGeneratedMarkRight) {
    MarkRecognizer::TrainingSet set;
    ASSERT_GT(set.Load(MarkRecognizer::ShippedTemplateFolder()), 0u);
    for (float size : {60.0f, 115.0f, 230.0f, 460.0f})
        for (uint32_t seed = 1; seed <= 30; ++seed)
            for (bool tick : {true, false}) {
                auto strokes = MarkStroke::Strokes(tick, {300, 500}, {size, size}, seed);
                std::string label(set.Recognize(AsDrawing(strokes)).label);
                // Four sizes, 30 seeds and two marks make 240 drawings. Any label other than
                // "Checkmark" counts as a cross.
                EXPECT_EQ(label == "Checkmark", tick) << (tick ? "tick" : "cross") << " size " << size << " seed "
                                                      << seed << " read as " << label;
            }
}

TEST(MarkStroke, StaysInsideTheBoxAndMovesAsAFinger) {
    const glm::vec2 centre{200, 300}, size{100, 100};
    for (bool tick : {true, false}) {
        auto moves = MarkStroke::Moves(tick, centre, size, 3);
        int presses = 0, lifts = 0;
        bool down = false;
        for (const BotMove& m : moves) {
            if (m.kind == BotMove::Kind::Press) ++presses, down = true;
            if (m.kind == BotMove::Kind::Release) ++lifts, down = false;
            if (m.kind == BotMove::Kind::Press || m.kind == BotMove::Kind::MoveTo) {
                // Also catches a move that comes before the first press or after a lift.
                EXPECT_TRUE(down);
                EXPECT_LT(std::abs(m.at.x - centre.x), size.x * 0.5f);
                EXPECT_LT(std::abs(m.at.y - centre.y), size.y * 0.5f);
            }
        }
        // A tick is one stroke, a cross two.
        EXPECT_EQ(presses, tick ? 1 : 2);
        EXPECT_EQ(lifts, presses);
        EXPECT_FALSE(down);
    }
}

}  // namespace
