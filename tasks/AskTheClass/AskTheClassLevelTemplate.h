#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Template.h"
#include "game/LevelValues.h"

class Object;

// The ask-the-class level template: a class of kAskTheClassSeats seats, each with its
// close-up camera, speech bubble, arrow and hit box; the asking camera; the question banner
// with its two anchors; the ask, right and wrong buttons; the green and red screen border;
// the smiley and question-mark bursts; the two tutorial hint panels; the task's sounds.
inline constexpr int kAskTheClassSeats = 6;
// Answers a question may have: every answer needs a seat of its own.
inline constexpr int kAskTheClassMaxAnswers = kAskTheClassSeats;

void BuildAskTheClassLevel(Object& root);
Template AskTheClassLevelTemplate();

// Reads an ask-the-class tuning record:
//   { "questions": [ { "questionStatement": "What is 7 + 5?",
//                      "answers": [ { "answerStatement": "12", "isCorrect": true },
//                                   { "answerStatement": "13", "isCorrect": false } ] } ] }
// Returns null with `error` naming the entry and the fix when the record breaks a rule the
// task depends on: at least one question, each with a text, one to kAskTheClassMaxAnswers
// answers with distinct texts, and at least one right answer that is said aloud.
LevelValuesPtr ParseAskTheClassValues(const nlohmann::json& record, std::string& error);
