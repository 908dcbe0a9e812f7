#include "game/NewGamePanel.h"

#include <cmath>
#include <string>

#include "adlayer/AdController.h"
#include "adlayer/FBAnalytics.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/Settings.h"
#include "game/SoundManager.h"

namespace {
// Parts that carry an "Appear" animation pop in whenever they are shown.
void SetShown(const Ref<Object>& o, bool on) {
    Object* obj = o.get();
    if (!obj) return;
    bool wasShown = obj->activeSelf();
    obj->SetActive(on);
    if (on && !wasShown)
        if (auto* a = obj->GetComponent<TweenAnimation>()) a->RestartById("Appear");
}
}  // namespace

std::optional<LevelSpriteData> NewGamePanel::CheckAnyLockedGameAvailable() {
    for (size_t i = 0; i < data.size(); ++i) {
        if (!data[i].IsUnlocked()) {
            unlockedDataIndex = static_cast<int>(i);
            return data[i];
        }
    }
    return std::nullopt;
}

void NewGamePanel::UnlockNewLevel() {
    paidOffer_ = false;
    if (std::optional<LevelSpriteData> entry = CheckAnyLockedGameAvailable()) {
        unlockedData = *entry;
        int cash = GameData::Cash();
        bool canPay = cash >= unlockedData.price;
        SetShown(newGameButtonPanel, canPay);
        SoundManager::PlaySfx(newLevelClip);
        if (Text* t = newGamePrice.get()) t->text = "$" + std::to_string(unlockedData.price);
        if (Text* t = paidPriceText.get()) t->text = "PRICE $" + std::to_string(unlockedData.price);
        CountCash(cash, canPay ? cash - unlockedData.price : cash);
        if (canPay) {
            // Paid is owned: the unlock is kept even if the player continues (or quits)
            // without watching the strip. Price and unlock are one commit, so a crash
            // between them can neither take the cash for nothing nor charge twice.
            Prefs::Batch batch;
            GameData::SetCash(cash - unlockedData.price);
            unlockedData.SetIsUnlocked(true);
            paidOffer_ = true;
        }
        SetShown(newGamePricePanel, !canPay);
        SetShown(commingSoonPanel, false);
    } else {
        CountCash(GameData::Cash(), GameData::Cash());
        SetShown(newGameButtonPanel, false);
        SetShown(newGamePricePanel, false);
        SetShown(commingSoonPanel, true);
    }
    SetShown(fadePanel, true);
    // The way out is there with every offer; only the strip itself hides it.
    SetShown(tapToContinueButton, true);
    open_ = true;
}

// The stored cash has already dropped; the shown one counts down to it, so the price reads.
void NewGamePanel::CountCash(int from, int to) {
    cashCount_.Kill();
    if (cashWait_) StopRoutine(cashWait_);
    cashWait_ = 0;
    Text* t = cashText.get();
    if (!t) return;
    t->text = "$" + std::to_string(from);
    if (from == to) return;
    cashWait_ = StartRoutine(CountCashOnceSeen(from, to));
}

// The day's last claim opens its interstitial over this panel: the count waits for it to
// close, so the player sees the price being taken. Only the shown number waits.
Routine NewGamePanel::CountCashOnceSeen(int from, int to) {
    co_await WaitForSecondsRealtime{kCashCountDelay};
    auto adUp = [] {
        AdController* c = AdController::instance.get();
        return c && c->IsFullScreenAdShowing();
    };
    while (adUp()) co_await NextFrame{};
    cashWait_ = 0;
    Ref<Text> label = cashText;
    cashCount_ = Tween::Float(float(from), float(to), kCashCountSeconds,
                              [label](float v) {
                                  if (Text* l = label.get()) l->text = "$" + std::to_string(int(std::lround(v)));
                              })
                     .SetEase(Ease::InOutQuad)
                     .SetUpdate(true)
                     .SetOwner(TweenLink(this));
}

void NewGamePanel::NewGameButton() {
    if (!paidOffer_ || strip_.IsActive()) return;
    paidOffer_ = false;
    SetShown(newGameButtonPanel, false);
    SetShown(tapToContinueButton, false);
    SetShown(newGameUnlockPanel, true);
    StartScrollAnim();
    FBAnalytics::CustomEvent("New_Game_CLk");
    SoundManager::PlaySfx(newLevelButtonClip);
}

void NewGamePanel::SetScrollSprite() {
    int n = static_cast<int>(data.size());
    int i = unlockedDataIndex;
    if (n == 0 || i < 0 || i >= n) return;
    if (Image* img = itemToUnlock.get()) img->sprite = unlockedData.levelSprite;
    if (Image* img = itemBehind.get()) img->sprite = data[(i - 1 + n) % n].levelSprite;
    if (Image* img = itemAhead.get()) img->sprite = data[(i + 1) % n].levelSprite;
    if (Text* t = unlockedText.get()) t->text = unlockedData.levelText;
}

void NewGamePanel::StartScrollAnim() {
    if (ScrollRect* s = scroll.get()) s->SetHorizontalNormalizedPosition(startScroll);
    SetScrollSprite();
    if (Image* img = itemToUnlock.get()) img->gameObject()->transform.localScale = glm::vec3(1);
    if (Text* t = unlockedText.get()) {
        t->gameObject()->transform.localScale = glm::vec3(0);
        t->gameObject()->SetActive(false);
    }
    if (Object* h = stripHeading.get()) h->SetActive(true);

    Ref<NewGamePanel> self(this);
    Ref<ScrollRect> strip = scroll;
    AnimationCurve curve = animCurve;
    EaseFunction ease = [curve](float t) { return curve.empty() ? t : curve.Evaluate(t); };

    Tween seq = Tweens::Sequence().SetOwner(TweenLink(this));
    seq.AppendCallback([self] {
        // A loop of our own, so it follows the sound switch like the tasks' loops do.
        if (NewGamePanel* p = self.get())
            if (AudioSource* a = p->scrollAudio.get(); a && Settings::isSfx()) a->Play();
    });
    seq.Append(Tween::Float(startScroll, endScroll, scrollAnimDuration, [strip](float v) {
                   if (ScrollRect* s = strip.get()) s->SetHorizontalNormalizedPosition(v);
               }).SetEase(ease));
    seq.AppendCallback([self] {
        NewGamePanel* p = self.get();
        if (!p) return;
        if (AudioSource* a = p->scrollAudio.get()) a->Stop();
        SoundManager::PlaySfx(p->unlockClip);
    });
    if (Image* img = itemToUnlock.get())
        seq.Append(Tweens::Scale(img->gameObject()->transform, kItemPopScale, kItemPopSeconds).SetEase(Ease::OutBack));
    seq.AppendCallback([self] {
        NewGamePanel* p = self.get();
        if (!p) return;
        if (Object* h = p->stripHeading.get()) h->SetActive(false);   // unlocked: the name takes its place
        if (Text* t = p->unlockedText.get()) {
            t->text = p->unlockedData.levelText;
            t->gameObject()->transform.localScale = glm::vec3(0);
            t->gameObject()->SetActive(true);
        }
    });
    if (Text* t = unlockedText.get())
        seq.Append(Tweens::Scale(t->gameObject()->transform, 1.0f, kTextPopSeconds).SetEase(Ease::OutBack));
    seq.AppendCallback([self] {
        if (NewGamePanel* p = self.get()) p->unlockedData.SetIsUnlocked(true);
    });
    seq.AppendInterval(kNextOfferDelay);
    seq.AppendCallback([self] {
        NewGamePanel* p = self.get();
        if (!p) return;
        SetShown(p->newGameUnlockPanel, false);
        if (Text* t = p->unlockedText.get()) t->gameObject()->SetActive(false);
        p->UnlockNewLevel();
    });
    strip_ = seq;
}

void NewGamePanel::TapToContinueButton() {
    if (!open_) return;
    open_ = false;
    // Leaving mid-strip ends it here: nothing reopens the panel over the new day.
    strip_.Kill();
    strip_.Reset();
    cashCount_.Kill();
    if (cashWait_) StopRoutine(cashWait_);
    cashWait_ = 0;
    if (AudioSource* a = scrollAudio.get()) a->Stop();
    paidOffer_ = false;
    SetShown(fadePanel, false);
    SetShown(newGameButtonPanel, false);
    SetShown(newGameUnlockPanel, false);
    if (Text* t = unlockedText.get()) t->gameObject()->SetActive(false);
    SetShown(tapToContinueButton, false);
    SetShown(commingSoonPanel, false);
    SetShown(newGamePricePanel, false);
    if (GameManager* gm = GameManager::Instance.get()) gm->LevelUnlocked();
}
