#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "game/LevelType.h"
#include "game/LevelValues.h"

class DayBar;
class LevelCompleteShow;
class Image;
class Object;
class Teacher;
class Text;

// The base of every classroom task. A level template carries the shared objects below;
// the driver instantiates it, hands it the slot's tuning record and calls StartLevel.
// Graded tasks end with CompleteGraded (bell, teacher, pay, grade, then the panel) and
// wait for a claim; ungraded ones call RingBell and then GameManager::StartNextLevel.
class Level : public Component {
public:
    LevelType type = LevelType::AskTheClass;
    Ref<Object> camPos;
    Ref<Object> teacherCam;
    Ref<Teacher> maleTeach;
    Ref<Teacher> femaleTeach;
    Ref<Object> LevelCompletePanel;
    Ref<Object> endOfDayIcon;
    Ref<Object> schoolBellBar;
    Ref<Image> schoolBellFiller;
    Ref<Image> schoolBellIcon;
    Ref<Object> schoolBellAnimatedIcon;
    int correctChoices = 0;
    Ref<Text> correctChoicesText;
    Ref<Text> goodBadText;
    Ref<Text> rewardText;
    int RewardCash = 10;
    Ref<DayBar> dayBar;
    bool instant = true;
    Ref<Object> roomPos;
    Ref<Object> shower;
    LevelValuesPtr LevelValues;
    Ref<Object> rewardAdItems;
    Ref<LevelCompleteShow> completeShow;   // optional: stars, the pay counting up, coins on the claim

    // The base steps: room, camera, day bar, double-pay ad items. Overrides call it first.
    virtual void StartLevel();
    // Bound to the panel's claim button: pay once, next level, maybe an interstitial.
    void ClaimButton();
    // Bound to the double-pay button: twice the pay, through a rewarded ad when the flag says so.
    void TripleClaimButton();
    // Whether this level has already paid (a claim or a granted double pay).
    bool claimed() const { return claimed_; }

    // The teacher shown at the end, from the stored choice (Male selects maleTeach).
    Teacher* ChosenTeacher() const;

    // The shared end of a graded task. `itemCount` is N in the pay, `fullCount` the count
    // for the top word; `completeSound` plays when the panel shows.
    struct Grading {
        int itemCount = 0;
        int fullCount = 0;
        std::string topWord;   // "Excellent" or "Perfect"
        std::string phrase;    // e.g. " questions answered correctly."
        AudioClipPtr completeSound;
        float teacherDelay = 0;   // seconds from the bell to the teacher showing and reacting
    };
    void CompleteGraded(const Grading& grading);
    // The bell of every task: fill to 1 over 0.5 s, swap the icons, ring.
    void RingBell();

    static constexpr float kPanelDelay = 1.2f;   // from the bell to the panel, seconds

    // minPay + ((maxPay - minPay) / itemCount) * correct, integer division; N = 0 pays minPay.
    static int Pay(int minPay, int maxPay, int itemCount, int correct);
    // "Bad" for none right, the top word for all, "Good" otherwise.
    static std::string Grade(int correct, int fullCount, const std::string& topWord);

    // What a player sees of the running level, for the bot and the state dump: at least
    // "name", "type" and "phase"; tasks add their texts, fill amounts and screen points.
    virtual nlohmann::json Describe() const;
    // The phase word Describe reports; tasks override.
    virtual std::string Phase() const;

    // The authored wiring this level cannot run without: each required reference by name,
    // with whether it is set. Overrides append theirs to the base's. A test builds every
    // catalog entry and fails on a missing one; a debug build asserts it on start.
    struct RequiredRef {
        std::string name;
        bool set = false;
    };
    virtual std::vector<RequiredRef> RequiredReferences() const;
    // The names of the required references that are not set.
    std::vector<std::string> MissingReferences() const;

    // The schedule name this level was built from (stamped by the driver).
    std::string levelName;

    std::string TypeName() const override { return "Level"; }

private:
    void ShowTeacher();
    void ShowPanel(AudioClipPtr completeSound);
    bool claimed_ = false;   // a claim or double pay pays and advances once
    int stars_ = 0;          // the grade as stars, for the card
};
