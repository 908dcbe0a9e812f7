#pragma once
#include "engine/Template.h"

// The stand-in practice tasks, tap 3 targets:
//   "PracticeLevel"      graded (pays like ask-the-class; the DONE button ends it early)
//   "PracticeBellLevel"  ungraded (a sharpen-the-pencil slot): the bell once all are hit
Template PracticeLevelTemplate(bool graded);
