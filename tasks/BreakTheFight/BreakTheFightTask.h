/*
 * Offers the one function that builds the break-the-fight task's definition.
 */
#pragma once
#include "tasks/TaskDefinition.h"

TaskDefinition BreakTheFightTask();
