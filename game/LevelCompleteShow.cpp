/*
 * Animates the level-complete card in two stages. Play pops in the lit stars and counts the pay up
 * in a text that stands in for the real label; FlyCoins ends that count and sends coins from the
 * label to the HUD's cash bar. If a full-screen ad is up, the coin canvas is detached from the
 * level and given a component of its own, which waits for the ad to close, flies the coins and
 * then removes the canvas. Delayed steps hold Refs, since their targets can be destroyed first.
 */
#include "game/LevelCompleteShow.h"

#include <cmath>
#include <string>

#include "adlayer/AdController.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

// Any word other than the two lower grades earns three stars, because the top word differs from
// task to task.
int LevelCompleteShow::StarsFor(const std::string& grade) {
    if (grade == "Bad") return 1;
    if (grade == "Good") return 2;
    return 3;
}

// With `lit` at 2, star 0 pops at 0.1 s and star 1 at 0.28 s, while a third star keeps its "Lit"
// child hidden.
void LevelCompleteShow::Play(int lit, int pay) {
    for (size_t i = 0; i < stars.size(); ++i) {
        Object* star = stars[i].get();
        if (!star) continue;
        Object* on = star->FindDeep("Lit");
        // Hidden before the `lit` test, so a star left lit by an earlier call is cleared even when
        // it is not earned now.
        if (on) on->SetActive(false);
        if (int(i) >= lit || !on) continue;
        Ref<Object> litRef(on);
        // Shrunk to nothing while still hidden, so the star grows from zero once it is shown.
        on->transform.localScale = glm::vec3(0);
        Tweens::DelayedCall(0.1f + kStarGap * i, [litRef] {
            if (Object* o = litRef.get()) {
                o->SetActive(true);
                Tweens::Scale(o->transform, 1.0f, 0.35f).SetEase(Ease::OutBack).SetUpdate(true).SetOwner(TweenLink(o));
            }
        }, true, TweenLink(this));
    }

    Text* label = payLabel.get();
    Text* count = payCount.get();
    // With no pay, or with either text absent, there is no count and the label stays visible as
    // the level wrote it.
    if (!label || !count || pay <= 0) return;
    counting_ = true;
    label->color.a = 0;   // the counter stands in for it until it reaches the pay
    count->gameObject()->SetActive(true);
    count->text = "$0";
    Ref<Text> countRef = payCount;
    Ref<LevelCompleteShow> self(this);
    Tween::Float(0, float(pay), kCountSeconds,
                 [countRef](float v) {
                     // Rounds to the nearest dollar, so the text shows whole amounts and ends
                     // exactly on the pay.
                     if (Text* c = countRef.get()) c->text = "$" + std::to_string(int(std::lround(v)));
                 })
        .SetDelay(0.15f)
        .SetEase(Ease::OutQuad)
        .SetUpdate(true)
        .SetOwner(TweenLink(this))
        .OnComplete([self] {
            if (LevelCompleteShow* s = self.get()) s->EndCount();
        });
}

// Reached from the end of the count and also from FlyCoins, so an early claim shows the full pay
// at once. Repeating it changes nothing; a count still running then writes into a hidden text.
void LevelCompleteShow::EndCount() {
    counting_ = false;
    if (Text* label = payLabel.get()) label->color.a = 1;
    if (Text* count = payCount.get()) count->gameObject()->SetActive(false);
}

namespace {
bool FullScreenAdUp() {
    // No ad controller counts as no ad, so the coins fly straight away.
    AdController* c = AdController::instance.get();
    return c && c->IsFullScreenAdShowing();
}
}  // namespace

void LevelCompleteShow::FlyCoins() {
    EndCount();
    RectTransform* layer = coinLayer.get();
    Text* label = payLabel.get();
    Object* cashBar = SceneManager::FindObject("HUD/CashBar");
    if (!layer || !label || !cashBar) return;
    auto* target = cashBar->GetComponent<RectTransform>();
    auto* source = label->gameObject()->GetComponent<RectTransform>();
    // Filled in by the two conversions below, in the coin layer's own coordinates; if either
    // fails, the method returns before they are read.
    glm::vec2 from, to;
    if (!target || !source ||
        !RectTransform::ScreenPointToLocalPointInRectangle(layer, source->ScreenCenter(), from) ||
        !RectTransform::ScreenPointToLocalPointInRectangle(layer, target->ScreenCenter(), to))
        return;
    Object* canvas = layer->gameObject()->parent();
    if (!FullScreenAdUp() || !canvas) {
        Fly(from, to);
        return;
    }
    // The level moves on behind the ad and may be gone when it closes: the coin canvas
    // leaves it and flies on its own once the ad is down, then goes.
    canvas->SetParent(nullptr, false);
    // The new component lives on the detached canvas, so its routine does not depend on the level.
    // It gets just the coin layer, which is all Fly needs; the end points are passed along because
    // the pay label may be gone by then.
    auto* flight = canvas->AddComponent<LevelCompleteShow>();
    flight->coinLayer = coinLayer;
    flight->ownsCanvas_ = true;
    flight->StartRoutine(flight->FlyOnceSeen(from, to));
}

Routine LevelCompleteShow::FlyOnceSeen(glm::vec2 from, glm::vec2 to) {
    while (FullScreenAdUp()) co_await NextFrame{};
    Fly(from, to);
}

void LevelCompleteShow::Fly(glm::vec2 from, glm::vec2 to) {
    RectTransform* layer = coinLayer.get();
    // Looked up afresh, since the wait for the ad may have outlasted the bar found in FlyCoins.
    Object* cashBar = SceneManager::FindObject("HUD/CashBar");
    if (!layer || !cashBar) return;
    if (ownsCanvas_) {
        Object* canvas = gameObject();
        // 0.55 + 0.32 + 0.6 gives 1.47 s. The last coin lands at 0.28 + 0.55 = 0.83 s and the
        // bar's punch takes 0.3 s more, so the canvas goes after both.
        After(kCoinSeconds + 0.04f * kCoins + 0.6f, [canvas] { Object::Destroy(canvas); }, true);
    }
    layer->gameObject()->SetActive(true);
    Ref<Object> bar(cashBar);
    for (int i = 0; i < kCoins; ++i) {
        Object* coin = layer->gameObject()->FindDeep("Coin" + std::to_string(i));
        if (!coin) continue;
        auto* rt = coin->GetComponent<RectTransform>();
        // A fixed fan, so a seeded run draws nothing extra from the shared generator.
        glm::vec2 spread{std::sin(i * 2.4f) * 130.0f, std::cos(i * 1.7f) * 50.0f};
        // Coins start up to 130 units to the side of the label and 50 above or below it; coin 0
        // starts straight above, as its sine is 0 and its cosine 1.
        rt->anchoredPosition = from + spread;
        coin->transform.localScale = glm::vec3(1);
        coin->SetActive(true);
        Ref<Object> c(coin);
        float delay = 0.04f * i;
        UiTweens::DOAnchorPos(rt, to, kCoinSeconds)
            .SetEase(Ease::InQuad)
            .SetDelay(delay)
            .SetUpdate(true)
            .SetOwner(TweenLink(this))
            .OnComplete([c, bar, i] {
                if (Object* o = c.get()) o->SetActive(false);
                // The coin with the highest index starts last, so the bar punches once, on its
                // landing, and not eight times.
                if (Object* b = bar.get(); b && i == kCoins - 1) {
                    // Back to full size first, so a punch that interrupts an earlier one does not
                    // build on a stretched scale.
                    b->transform.localScale = glm::vec3(1);
                    Tweens::PunchScale(b->transform, glm::vec3(0.18f), 0.3f, 6, 0.5f).SetUpdate(true);
                }
            });
    }
}
