#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class Object;
class Text;
class TweenAnimation;

// The day label and one dot per level of the current day. The dots of levels finished
// today are shown; when a graded level finishes, its own dot pops in ("Appear").
class DayBar : public Component {
public:
    Ref<Text> dayText;
    std::vector<Ref<TweenAnimation>> dots;   // authored at zero scale, each with an "Appear" animation
    std::vector<Ref<Object>> dotsBg;         // the empty place of each dot
    bool levelCompleted = false;
    // When above 0, the shown places are centred in a row this far apart (reference
    // units); 0 keeps their authored positions.
    float placeSpacing = 0;

    // Refreshes the places and dots from the stored day and level.
    void Init();

    // "DAY" and the 1-based day number with at least two digits: DAY01, DAY10, DAY123.
    static std::string DayLabel(int previewDayNum);

    std::string TypeName() const override { return "DayBar"; }
};
