/*
 * Checks the synthesised clips that AllGameSounds() and the single-sound functions hand out:
 * level, format, length, sharing and the joins of the loops. Calling samples() on a clip is what
 * makes its data, so a length told up front has to be read before that call. The loop tests look
 * at the samples on either side of the seam, where a jump would be heard as a click.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/GameSounds.h"

namespace {

TEST(GameSoundsTest, EverySoundIsAudibleFiniteAndInRange) {
    auto all = AllGameSounds();
    // The floor of 17 keeps the loop from passing on an empty or shortened list.
    ASSERT_GE(all.size(), 17u);
    std::set<std::string> names;
    for (const auto& [name, clip] : all) {
        SCOPED_TRACE(name);
        names.insert(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_GT(clip->frames(), 0u);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_LT(clip->length(), 20.0f);
        float peak = 0;
        double energy = 0;
        for (float v : clip->samples()) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::abs(v), 1.0f);
            peak = std::max(peak, std::abs(v));
            energy += v * v;
        }
        EXPECT_GT(peak, 0.2f) << "too quiet";
        // A single spike would satisfy the peak test, so the root mean square over the whole clip
        // has to clear 0.01 as well.
        EXPECT_GT(std::sqrt(energy / clip->samples().size()), 0.01) << "mostly silence";
    }
    EXPECT_EQ(names.size(), all.size()) << "names repeat";
}

// Clips are synthesised when first played; a length told up front must be the made one's.
TEST(GameSoundsTest, LengthsKnownBeforeMakingMatchTheMadeSounds) {
    for (const auto& [name, clip] : AllGameSounds()) {
        SCOPED_TRACE(name);
        // Must be read before samples(), which makes the clip.
        size_t before = clip->frames();
        ASSERT_FALSE(clip->samples().empty());
        EXPECT_TRUE(clip->made());
        EXPECT_EQ(before, clip->samples().size());
        EXPECT_EQ(clip->name(), name);
    }
}

TEST(GameSoundsTest, SoundsAreMadeOnceAndShared) {
    // Compares the clip handles, so equality means one shared clip, not two with equal samples.
    EXPECT_EQ(SchoolBellSound(), SchoolBellSound());
    EXPECT_EQ(MusicLoop(), MusicLoop());
    const GameSounds& s = GameSounds::Get();
    EXPECT_EQ(s.click, ButtonClickSound());
    EXPECT_EQ(s.bell, SchoolBellSound());
    EXPECT_EQ(s.music, MusicLoop());
    for (const auto& clip : {s.click, s.bell, s.cheer, s.fanfare, s.levelComplete, s.music}) EXPECT_NE(clip, nullptr);
}

TEST(GameSoundsTest, TheMusicLoopsWithoutAClick) {
    auto music = MusicLoop();
    const auto& s = music->samples();
    EXPECT_NEAR(music->length(), 16.0f, 0.01f) << "eight bars at 120 beats a minute";
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    // No sudden jump anywhere near the seam either.
    for (size_t i = 1; i < 200; ++i) {
        EXPECT_LT(std::abs(s[i] - s[i - 1]), 0.1f) << i;
        EXPECT_LT(std::abs(s[s.size() - i] - s[s.size() - i - 1]), 0.1f) << i;
    }
}

TEST(GameSoundsTest, TonalLoopsJoinSmoothly) {
    // Noise-based loops are continuous by their crossfade; the tonal ones must also not jump.
    for (const auto& clip : {ScrollTickLoop(), FootstepsLoop(), AimLoop(), StunZapLoop(), PencilSharpenerLoop()}) {
        const auto& s = clip->samples();
        // On wrapping, back() is followed by front(), so their difference is the step at the seam.
        EXPECT_LT(std::abs(s.back() - s.front()), 0.35f) << clip->name();
    }
}

}  // namespace
