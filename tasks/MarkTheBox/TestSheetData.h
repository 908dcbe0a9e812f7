#pragma once
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

// One answer box of an exam sheet: what is written in it and whether the student got it
// right, so the box deserves a tick (true) or a cross (false).
struct TestSheetAnswerData {
    Sprite img;        // a picture shown in the box (none when it has no texture)
    Sprite labelImg;   // a picture of the answer's label
    std::string label; // the answer's label text, e.g. "7 x 8 = 56"
    bool isCorrect = false;
};

// One exam sheet: its answers in box order.
struct TestSheetData {
    std::vector<TestSheetAnswerData> testSheetAnswers;
};
