/*
 * Registers the marking task: its level template, its record parser, a bot that plays it and the
 * `mark` script command. Bot and command both turn a tick or cross into pointer moves through
 * MarkStroke::Moves. The bot hands out one move per call and keeps the rest queued, while the
 * command checks its target box and returns the whole stroke at once.
 */
#include "tasks/MarkTheBox/MarkTheBoxTask.h"

#include <deque>
#include <memory>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "tasks/MarkTheBox/MarkImage.h"
#include "tasks/MarkTheBox/MarkStroke.h"
#include "tasks/MarkTheBox/MarkTheBoxLevel.h"
#include "tasks/MarkTheBox/MarkTheBoxLevelTemplate.h"
#include "tasks/MarkTheBox/MarkTheBoxLevelValues.h"

namespace {
// Presses the start button, then draws in each unmarked box of the settled paper the mark
// its answer deserves, one box after the other; it never touches a box that has ink.
class MarkBot {
public:
    BotMove Play(Level& level) {
        auto* task = dynamic_cast<MarkTheBoxLevel*>(&level);
        if (task != level_.get()) {   // a new level (or none): forget a half-drawn mark
            level_ = Ref<MarkTheBoxLevel>(task);
            pending_.clear();
        }
        if (!task) return BotMove::WaitFor(0.2f);
        // A stroke in progress is finished before the level is looked at again, so a box half
        // drawn is never taken for one to start on.
        if (!pending_.empty()) {
            BotMove m = pending_.front();
            pending_.pop_front();
            return m;
        }
        MarkTheBoxView v = task->View();
        if (v.phase == MarkTheBoxView::Phase::Waiting && v.startLive) return BotMove::TapAt(v.startButton, 0.4f);
        if (v.phase != MarkTheBoxView::Phase::Marking || !v.paperSettled) return BotMove::WaitFor(0.1f);
        for (const MarkTheBoxView::Box& b : v.boxes) {
            if (b.state != "empty") continue;
            auto moves = MarkStroke::Moves(b.deserveTick, b.centre, b.size, ++strokes_);
            pending_.assign(moves.begin(), moves.end());
            // This wait also keeps the queue from being empty, so front() below is valid even if
            // Moves returned nothing.
            pending_.push_back(BotMove::WaitFor(0.1f));
            BotMove m = pending_.front();
            pending_.pop_front();
            return m;
        }
        return BotMove::WaitFor(0.1f);
    }

private:
    Ref<MarkTheBoxLevel> level_;
    std::deque<BotMove> pending_;
    // Goes up with each mark and is not reset for a new level.
    uint32_t strokes_ = 0;
};

std::string CheckMarkArgs(const std::vector<std::string>& args) {
    if (args.size() != 2) return "needs a box path and tick or cross";
    if (args[1] != "tick" && args[1] != "cross") return "the mark must be tick or cross, not '" + args[1] + "'";
    return {};
}

std::vector<BotMove> MarkMoves(const std::vector<std::string>& args, std::string& error) {
    // Checked again here because the lines below index args[0] and args[1] directly.
    if (std::string e = CheckMarkArgs(args); !e.empty()) {
        error = e;
        return {};
    }
    Object* o = SceneManager::FindObject(args[0]);
    if (!o) {
        error = "no object at '" + args[0] + "'";
        return {};
    }
    if (!o->activeInHierarchy()) {
        error = "'" + args[0] + "' is not active";
        return {};
    }
    auto* rt = o->GetComponent<RectTransform>();
    // Having a MarkImage is what makes an object an answer box.
    if (!rt || !o->GetComponent<MarkImage>()) {
        error = "'" + args[0] + "' is not an answer box";
        return {};
    }
    Rect r = rt->ScreenBounds();
    if (r.width <= 1 || r.height <= 1) {
        error = "'" + args[0] + "' is not on screen";
        return {};
    }
    return MarkStroke::Moves(args[1] == "tick", rt->ScreenCenter(), r.size(), static_cast<uint32_t>(Time::frameCount));
}
}  // namespace

TaskCommand MarkCommand() { return {"mark", "mark BOXPATH tick|cross", CheckMarkArgs, MarkMoves}; }

TaskDefinition MarkTheBoxTask() {
    TaskDefinition t;
    t.name = "MarkTheBox";
    t.entries = {{"MarkTheBoxLevel", LevelType::MarkTheBox, MarkTheBoxLevelTemplate()}};
    t.parseValues = ParseMarkTheBoxValues;
    // Shared ownership lets copies of the definition's callback use one bot, so its queue lasts
    // from call to call.
    auto bot = std::make_shared<MarkBot>();
    t.bot = [bot](Level& level) { return bot->Play(level); };
    t.commands = {MarkCommand()};
    return t;
}
