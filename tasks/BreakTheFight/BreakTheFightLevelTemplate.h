#pragma once
#include "engine/Template.h"

class Object;

// The break-the-fight level template, in the chosen classroom: three fighters in a ring
// at the front of the class with the spots they trudge back to and their bars over their
// heads, seated classmates watching, the wide view and the close view on the fight with
// the multi-aim extinguisher, the start, break-it-up and spray controls, the fight bar,
// the brawl's stars, the ready-for-class banner and the whistle. The template sets tap
// values a player can beat: about 20 taps at 5 taps a second.
inline constexpr int kBreakTheFightFighters = 3;
inline constexpr float kBreakTheFightIncSpeed = 0.08f;   // fill per tap
inline constexpr float kBreakTheFightDecSpeed = 0.15f;   // fill lost per second

void BuildBreakTheFightLevel(Object& root);
Template BreakTheFightLevelTemplate();
