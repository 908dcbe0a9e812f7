#pragma once
#include <string>
#include <vector>

#include "game/LevelValues.h"

// One possible answer to a question. An empty statement means the student holding it
// keeps the hand down.
struct Answer {
    std::string answerStatement;
    bool isCorrect = false;
};

// A question on the banner with its possible answers, in authored order.
struct Question {
    std::string questionStatement;
    std::vector<Answer> answers;
};

// The tuning record of an ask-the-class slot (assets/data/levels/ask_*.json): its questions.
// One level template serves every slot; each slot names its own record.
class AskTheClassLevelValues : public LevelValues {
public:
    std::vector<Question> questions;
};
