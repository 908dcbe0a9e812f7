#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/LevelType.h"
#include "game/LevelValues.h"

class DayBar;
class Image;
class Object;
class Teacher;
class Text;
class AudioClip;

// The base of every classroom task. A level template carries the shared objects below;
// the driver instantiates it, hands it the slot's tuning record and calls StartLevel.
// Graded tasks end on the level-complete panel (ShowLevelComplete); ungraded ones ring
// the bell and ask the driver for the next level themselves.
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

    virtual void StartLevel();
    void ClaimButton();
    void TripleClaimButton();

    // The teacher shown at the end, from the stored choice (Male selects maleTeach).
    Teacher* ChosenTeacher() const;

    // The shared end of a graded task: bell, teacher reaction, pay, grade, and the panel
    // 1.2 s later. `itemCount` is N in the pay, `fullCount` the count for the top word.
    struct Grading {
        int itemCount;
        int fullCount;
        const char* topWord;   // "Excellent" or "Perfect"
        const char* phrase;    // e.g. " questions answered correctly."
        std::shared_ptr<AudioClip> completeSound;
    };
    void CompleteGraded(const Grading& grading);
    // The bell of every task: fill to 1 over 0.5 s, swap the icons, ring.
    void RingBell();

    // Pay for `correct` right choices out of `itemCount`, in the current class's range.
    static int Pay(int minPay, int maxPay, int itemCount, int correct);
    static const char* Grade(int correct, int fullCount, const char* topWord);

private:
    bool claimed_ = false;   // a claim or double pay pays and advances once
};
