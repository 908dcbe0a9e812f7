#include "tasks/Practice/PracticeTask.h"

#include "engine/Object.h"
#include "tasks/Practice/PracticeLevel.h"
#include "tasks/Practice/PracticeLevelTemplate.h"
#include "tasks/TaskBotKit.h"

namespace {
// Taps every star that is still up; the graded kind then ends by itself.
BotMove Play(Level& level) {
    auto* task = dynamic_cast<PracticeLevel*>(&level);
    if (!task || task->finished()) return BotMove::WaitFor(0.2f);
    for (const Ref<Object>& target : task->targets)
        if (Object* o = target.get(); o && o->activeInHierarchy())
            if (auto at = ScreenPointOf(o)) return BotMove::TapAt(*at, 0.3f);
    if (Object* done = task->doneButton.get(); done && done->activeInHierarchy())
        if (auto at = ScreenPointOf(done)) return BotMove::TapAt(*at, 0.3f);
    return BotMove::WaitFor(0.2f);
}
}  // namespace

TaskDefinition PracticeTask() {
    TaskDefinition t;
    t.name = "Practice";
    // The fallback day and the tests play these; they stand in for a graded and an
    // ungraded task.
    t.entries = {{"PracticeLevel", LevelType::AskTheClass, PracticeLevelTemplate(true)},
                 {"PracticeBellLevel", LevelType::SharpenThePencil, PracticeLevelTemplate(false)}};
    t.bot = Play;
    return t;
}
