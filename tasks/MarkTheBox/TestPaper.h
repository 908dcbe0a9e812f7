#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "tasks/MarkTheBox/TestSheetData.h"

class MarkImage;
class MarkTheBoxLevel;
class Object;

// The exam paper being marked: its answer boxes, the sheet on it, and the verdict once
// every box carries a mark (box tints, a shake for any wrong box, the perfect or bad banner,
// then the report to the level). It reports once per sheet.
class TestPaper : public Component {
public:
    std::vector<Ref<MarkImage>> markImages;
    TestSheetData testData;
    Ref<Object> greenFade;
    Ref<MarkTheBoxLevel> level;
    Ref<Object> perfectMarking;
    Ref<Object> badMarking;
    // The object that shakes when a box is wrong (the paper's own, by default).
    Ref<Object> shakeTarget;
    float shakeStrength = 0.025f;   // of the paper's height, in its canvas units

    // Clears the boxes for testData: as many boxes show as the sheet has answers.
    void SetUp();
    // A box has classified its drawing.
    void CheckMarks();

    // The boxes in use for the current sheet.
    int BoxCount() const;
    bool evaluated() const { return evaluated_; }

    static constexpr float kTutorialStepDelay = 0.3f;

    std::string TypeName() const override { return "TestPaper"; }

private:
    bool evaluated_ = false;
    int sheetGeneration_ = 0;   // a report meant for an earlier sheet is dropped
};
