#pragma once
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/tween/Tween.h"
#include "game/LevelSpriteData.h"

class AudioSource;
class Image;
class Object;
class ScrollRect;
class Text;

// The end-of-day unlock panel: offers the next locked task kind at its price. When the
// player can pay, the price is taken and the unlock recorded at once, and the new-game
// button plays the strip of task pictures up to the new task; otherwise the price is
// shown, or the coming-soon notice when nothing is left to unlock. The continue button
// closes the panel and lets the driver start the new day.
class NewGamePanel : public Component {
public:
    Ref<Object> newGameButtonPanel;
    Ref<Object> newGameUnlockPanel;
    Ref<Object> fadePanel;
    Ref<ScrollRect> scroll;
    float startScroll = 0;
    float endScroll = 1;
    float scrollAnimDuration = 3;   // seconds
    AnimationCurve animCurve;       // elapsed fraction to progress; empty means linear
    Ref<Image> itemToUnlock;
    Ref<Image> itemBehind;
    Ref<Image> itemAhead;
    std::vector<LevelSpriteData> data;
    LevelSpriteData unlockedData;
    Ref<Text> unlockedText;
    Ref<Object> tapToContinueButton;
    Ref<Object> commingSoonPanel;
    Ref<Object> newGamePricePanel;
    Ref<Text> newGamePrice;
    AudioClipPtr newLevelClip;
    AudioClipPtr newLevelButtonClip;
    AudioClipPtr unlockClip;
    Ref<AudioSource> scrollAudio;
    int unlockedDataIndex = -1;
    // What the player sees of the price: the paid offer's price line, the cash shown over
    // the backdrop (counted down as the price is taken) and the strip's "unlocking" heading.
    Ref<Text> paidPriceText;
    Ref<Text> cashText;
    Ref<Object> stripHeading;

    static constexpr float kCashCountDelay = 0.6f;     // after the offer pops in and the fade has gone
    static constexpr float kCashCountSeconds = 1.2f;

    static constexpr float kItemPopSeconds = 0.5f;
    static constexpr float kItemPopScale = 1.1f;
    static constexpr float kTextPopSeconds = 0.4f;
    static constexpr float kNextOfferDelay = 1.5f;

    // Opens the panel with the next offer (or the coming-soon notice).
    void UnlockNewLevel();
    void NewGameButton();
    void TapToContinueButton();
    // The first locked entry of `data` (and its index in unlockedDataIndex), or none.
    std::optional<LevelSpriteData> CheckAnyLockedGameAvailable();
    void StartScrollAnim();
    void SetScrollSprite();

    bool stripRunning() const { return strip_.IsActive(); }
    bool isOpen() const { return open_; }

    std::string TypeName() const override { return "NewGamePanel"; }

private:
    void CountCash(int from, int to);
    Routine CountCashOnceSeen(int from, int to);
    Tween strip_;
    Tween cashCount_;
    RoutineHandle cashWait_ = 0;
    bool open_ = false;        // between UnlockNewLevel and the continue button
    bool paidOffer_ = false;   // the offer on show was paid for; its strip has not played
};
