#pragma once

// Registers the stand-in practice tasks in the level catalog:
//   "PracticeLevel"      graded (pays like ask-the-class), tap 3 targets
//   "PracticeBellLevel"  ungraded (a sharpen-the-pencil slot), tap 3 targets, then the bell
void RegisterPracticeLevels();
