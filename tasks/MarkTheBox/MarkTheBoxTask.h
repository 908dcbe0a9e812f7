#pragma once
#include "tasks/TaskDefinition.h"

TaskDefinition MarkTheBoxTask();
// The `mark BOXPATH tick|cross` script command: draws the mark in the box through the pointer.
TaskCommand MarkCommand();
