#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include <glm/vec2.hpp>

class Image;
class Object;
class RectTransform;
class Text;

// How the level-complete card celebrates, on top of what the level writes into it: the
// grade as lit stars popping in one by one, the pay counted up from $0 (drawn over the
// pay label, whose text is set at once), and on the claim coins flying from the pay to
// the cash bar. Only looks: nothing here pays or decides.
class LevelCompleteShow : public Component {
public:
    std::vector<Ref<Object>> stars;   // each with a "Lit" child, shown for a lit star
    Ref<Text> payLabel;               // the level's reward label
    Ref<Text> payCount;               // drawn over it while the pay counts up
    Ref<RectTransform> coinLayer;     // a full-screen layer above the fade, for the flying coins

    static constexpr float kStarGap = 0.18f;        // seconds between stars
    static constexpr float kCountSeconds = 0.8f;    // $0 to the pay
    static constexpr float kCoinSeconds = 0.55f;    // a coin's flight
    static constexpr int kCoins = 8;

    // Stars lit for a grade word: one for "Bad", two for "Good", three for the top word.
    static int StarsFor(const std::string& grade);

    // The card has just shown: light `lit` stars, count up to `pay`.
    void Play(int lit, int pay);
    // The pay was claimed: coins from the pay to the HUD's cash bar, once no full-screen ad
    // covers them (the claim's interstitial, the double-pay ad).
    void FlyCoins();
    // Whether the shown pay is still counting.
    bool counting() const { return counting_; }

    std::string TypeName() const override { return "LevelCompleteShow"; }

private:
    void EndCount();
    Routine FlyOnceSeen(glm::vec2 from, glm::vec2 to);
    void Fly(glm::vec2 from, glm::vec2 to);
    bool ownsCanvas_ = false;   // a flight that outlived its level: it removes its canvas
    bool counting_ = false;
};
