#pragma once
#include "engine/Template.h"

class Object;

// The mark-the-box level template: the marking desk at the back of the classroom with the
// teacher's hands, the queue's anchor and gap, the exam paper (a panel of the level canvas
// with kMarkTheBoxMaxBoxes answer rows, its recognizer, banners and green overlay) with its
// start and end poses, the grade stamps, the start button, the hint panels and the sounds.
void BuildMarkTheBoxLevel(Object& root);
Template MarkTheBoxLevelTemplate();
// One student of the queue: the component and the anchor its look stands on.
Template MarkTheBoxStudentTemplate();
// One stroke's line: marker ink stretched over its box.
Template MarkStrokeLineTemplate();
