/*
 * Draws the day's progress row from the stored day and level. Init shows one place per level, sets
 * the dots of earlier levels to full size and, when levelCompleted is set, pops in the dot of the
 * current one. Set levelCompleted before calling Init, which reads it once.
 */
#include "game/DayBar.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"

std::string DayBar::DayLabel(int previewDayNum) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "DAY%02d", previewDayNum + 1);
    return buf;
}

void DayBar::Init() {
    // Without a manager the count is 0, which hides the whole row.
    GameManager* gm = GameManager::Instance.get();
    int n = gm ? gm->LevelCount(GameManager::DayNum()) : 0;
    int L = GameManager::LevelNum();
    if (n > static_cast<int>(dotsBg.size()) || n > static_cast<int>(dots.size()))
        Log::WarnOnce("daybar-short", "DayBar: the day has " + std::to_string(n) + " levels but the bar has " +
                                          std::to_string(dotsBg.size()) + " places and " +
                                          std::to_string(dots.size()) + " dots; add dots to the level base");

    for (size_t i = 0; i < dotsBg.size(); ++i)
        if (Object* bg = dotsBg[i].get()) {
            bg->SetActive(static_cast<int>(i) < n);
            // With 4 levels and a spacing of 100, the offsets are -150, -50, 50 and 150, symmetric
            // about the anchor.
            if (placeSpacing > 0)
                if (auto* rt = bg->GetComponent<RectTransform>())
                    rt->anchoredPosition.x = (static_cast<float>(i) - (n - 1) * 0.5f) * placeSpacing;
        }

    auto setScale = [&](int i, float s) {
        if (i < 0 || i >= static_cast<int>(dots.size())) return;
        if (TweenAnimation* d = dots[i].get()) d->transform().localScale = glm::vec3(s);
    };
    for (int i = 0; i < L; ++i) setScale(i, 1);
    if (levelCompleted && L >= 0 && L < static_cast<int>(dots.size())) {
        if (TweenAnimation* d = dots[L].get()) {
            // Back to zero first, so "Appear" starts from an unseen dot.
            setScale(L, 0);
            d->RestartById("Appear");
        }
    }
}
