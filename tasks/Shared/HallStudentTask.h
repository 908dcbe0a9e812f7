#pragma once
#include <string>

// One line of a hall student's task list, shown in the dialog on the good or bad card.
struct HallStudentTask {
    std::string taskText;
    bool isCorrect = false;
};
