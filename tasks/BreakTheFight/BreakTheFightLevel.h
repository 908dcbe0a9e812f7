#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "game/Level.h"

class AnimatorController;
class FightingStudent;
class Image;
class MultiAimFireExtinguisher;
class Object;
class ParticleSystem;
class StudentModel;
class TweenAnimation;

// What the fight shows right now, for the autoplay bot, scripts and tests. Screen points
// are pointer pixels (origin bottom left).
struct FightView {
    enum class Phase {
        Waiting,     // the start control is up
        Starting,    // the view closes in on the fight; the choices come after 1.5 s
        Choosing,    // break it up (tap) or spray
        Spraying,    // the extinguisher is on
        Over,        // the whistle has blown; the fighters trudge off
        Finished,    // the banner and the bell; the next level is on its way
    };
    struct Fighter {
        float fill = 0;
        bool complete = false;
        bool visible = true;
        bool onScreen = false;
        glm::vec2 chest{0};   // where the spray should land
    };
    Phase phase = Phase::Waiting;
    float fightBar = 0;                    // the break-it-up bar, 0..1
    bool fightBroke = false;
    std::vector<Fighter> fighters;
    bool startLive = false, breakItUpLive = false, sprayLive = false;
    glm::vec2 start{0}, breakItUp{0}, spray{0};
    bool sprayAd = false;                  // the spray is behind a rewarded ad
    glm::vec2 reticle{0};
    int nextLevelRequests = 0;
};

// Break the fight: three students brawl at the front of the class. After the start
// control the player either taps "break it up" fast enough to fill a bar that drains all
// the time, or sprays each fighter with the extinguisher (behind a rewarded ad when the
// remote flag says so) until every fighter's own bar is full. Then the whistle, heads
// hang, the fighters trudge back to their seats, the ready-for-class banner, the bell,
// and two seconds later the game moves on. Ungraded: no panel, no pay. Once the fight is
// over, further taps and sprays are ignored and the finish runs once.
class BreakTheFightLevel : public Level {
public:
    BreakTheFightLevel() {
        RewardCash = 10;
        instant = true;
    }

    std::vector<Ref<FightingStudent>> students;
    std::shared_ptr<AnimatorController> studentAnimController;
    Ref<Object> buttons;                  // break it up, spray
    Ref<Object> studentBars;              // the fighters' spray bars
    Ref<Object> fightBar;                 // the break-it-up bar
    Ref<Image> fightBarFiller;
    float incSpeed = 0.05f;               // fill added per tap
    float decSpeed = 2;                   // fill lost per second
    Ref<MultiAimFireExtinguisher> fireExtinguisher;
    bool fightBroke = false;              // broken by tapping: the bar stops draining
    std::vector<Ref<Object>> sprayAdIcon, sprayIcon;
    AudioClipPtr whistleAudioClip;
    Ref<TweenAnimation> readyForClass;    // "Open" pops it in

    // The template's own parts.
    Ref<Object> startButton;              // the start control
    Ref<Object> fightCam;                 // the close view the start control blends to
    Ref<ParticleSystem> brawlEffect;      // the stars over the brawl, until it ends
    std::vector<Ref<Object>> onlookerSpots;   // seated classmates watching (optional)
    std::shared_ptr<AnimatorController> onlookerAnimController;
    std::vector<Ref<StudentModel>> onlookers; // spawned at the spots

    static constexpr float kChoiceDelay = 1.5f;      // from the start control to the choices
    static constexpr float kShrinkSeconds = 0.5f;
    static constexpr float kTurnDelay = 0.3f;
    static constexpr float kTurnSeconds = 0.6f;
    static constexpr float kWalkSeconds = 1.0f;
    static constexpr float kFinishDelay = 0.6f;      // from the whistle to the banner and bell
    static constexpr float kNextLevelDelay = 2.0f;   // from the bell to the next level

    void StartLevel() override;
    void SpawnStudents();
    void BreakTheFightButton();
    void BreakItUpButton();
    void SprayButton();
    void SprayComplete();
    void CloseUi();
    void ReturnToWork();
    void LevelFinish();
    void Update() override;

    float FightBarFill() const;
    bool fightOver() const { return over_; }
    bool finished() const { return finished_; }
    int nextLevelRequests() const { return nextRequests_; }

    FightView View() const;
    nlohmann::json Describe() const override;
    std::string Phase() const override;
    std::vector<RequiredRef> RequiredReferences() const override;

    std::string TypeName() const override { return "BreakTheFightLevel"; }

private:
    void StartSpray();
    bool ChoiceOpen() const;
    void SetFightBar(float fill);
    void SendFighterHome(FightingStudent& fighter);

    bool started_ = false;
    bool startTapped_ = false;
    bool choicesUp_ = false;
    bool spraying_ = false;
    bool over_ = false;
    bool finished_ = false;
    int nextRequests_ = 0;
    float fill_ = 0;   // the bar's own value: the image clamps to 0..1
};
