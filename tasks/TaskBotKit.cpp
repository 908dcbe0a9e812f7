/*
 * Gives the bots shared pieces: finding a button to press, splitting a long drag into strokes,
 * steering an aim drag frame by frame, and reading a hold time from a command. HoldSeconds
 * converts without checking, so it needs text that CheckHoldSeconds has passed.
 */
#include "tasks/TaskBotKit.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenLocator.h"

namespace {
void CollectButtons(Object* o, std::vector<Button*>& out) {
    // An inactive object ends the search for its whole branch; parents are listed before their
    // children, so the first live button in that order wins.
    if (!o || !o->activeInHierarchy()) return;
    if (auto* b = o->GetComponent<Button>(); b && b->enabled() && b->interactable) out.push_back(b);
    for (auto& ch : o->children()) CollectButtons(ch.get(), out);
}
}  // namespace

Object* FirstLiveButton(Object* root) {
    std::vector<Button*> found;
    CollectButtons(root, found);
    return found.empty() ? nullptr : found.front()->gameObject();
}

std::optional<glm::vec2> ScreenPointOf(const Object* object) { return LocateOnScreen(object); }

glm::vec2 ClampToPlayArea(glm::vec2 p) {
    return {std::clamp(p.x, 8.0f, Screen::width - 8.0f), std::clamp(p.y, Screen::height * 0.12f, Screen::height - 8.0f)};
}

std::vector<BotMove> DragStrokes(glm::vec2 start, glm::vec2 drag, float moveSeconds, float hold) {
    std::vector<BotMove> moves;
    glm::vec2 left = drag;
    for (int stroke = 0; stroke < 4; ++stroke) {
        glm::vec2 to = ClampToPlayArea(start + left);
        moves.push_back(BotMove::PressAt(start));
        moves.push_back(BotMove::WaitFor(0.05f));
        moves.push_back(BotMove::MoveTo(to, moveSeconds));
        // Subtracts what the clamp allowed: on a 1000 px wide screen, a drag of 800 from x = 500
        // stops at 992, covers 492 and leaves 308 for the next stroke.
        left -= to - start;
        bool last = glm::length(left) < 1 || stroke == 3;
        if (last && hold > 0) moves.push_back(BotMove::WaitFor(hold));
        moves.push_back(BotMove::WaitFor(0.05f));
        moves.push_back(BotMove::Lift());
        if (last) break;
    }
    return moves;
}

std::string CheckHoldSeconds(const std::string& arg) {
    char* end = nullptr;
    double s = std::strtod(arg.c_str(), &end);
    // Written as !(s >= 0) so that NaN is refused too.
    if (!end || *end || !(s >= 0) || s > 60) return "the hold must be a number of seconds from 0 to 60";
    return "";
}

float HoldSeconds(const std::vector<std::string>& args, size_t index) {
    return args.size() > index ? static_cast<float>(std::strtod(args[index].c_str(), nullptr)) : 0;
}

BotMove AimDragStep(glm::vec2 drag, float moveSeconds, BotMove onTarget) {
    if (glm::length(drag) < 4) return onTarget;
    glm::vec2 step = glm::length(drag) > 150 ? glm::normalize(drag) * 150.0f : drag;
    glm::vec2 to = Input::mousePosition() + step;
    // A point the clamp would move lies outside the play area.
    if (ClampToPlayArea(to) != to) return BotMove::Lift();
    return BotMove::MoveTo(to, moveSeconds);
}
