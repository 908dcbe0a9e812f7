/*
 * A tap on a star sets index and unlocks the rate button; both ways out end in laterBtnClicked,
 * which restarts the clock and destroys the dialog. The clock, Time::timeScale, is global, so
 * closed_ records whether this dialog has already released it. counted_ keeps the shared open
 * count balanced.
 */
#include "adlayer/NativeAndroidRateDialogListener.h"

#include <charconv>

#include "adlayer/AdConstants.h"
#include "adlayer/AdController.h"
#include "adlayer/InappReviewManager.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void NativeAndroidRateDialogListener::OnEnable() {
    if (!counted_) {
        counted_ = true;
        ++openCount_;
    }
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) EventSystem::PushModal(c);
}

void NativeAndroidRateDialogListener::OnDisable() {
    // Takes off only what this dialog added, so the count cannot drop twice.
    if (counted_) {
        counted_ = false;
        --openCount_;
    }
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) EventSystem::PopModal(c);
}

void NativeAndroidRateDialogListener::OnDestroy() {
    // After a normal close the clock is already running; setting it again here could undo a pause
    // begun since.
    if (!closed_) Time::timeScale = 1;
}

void NativeAndroidRateDialogListener::Start() {
    Time::timeScale = 0;   // the game stands still behind the dialog
    // No rating counts until a star is tapped, although index starts at 1.
    if (Button* b = rateButton.get()) b->interactable = false;
    if (Text* t = title.get()) t->text = std::string("Enjoying ") + kProductName;
}

void NativeAndroidRateDialogListener::starsClicked(Object* star) {
    if (!star) return;
    int value = 0;
    const std::string& name = star->name;
    auto r = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name must be a number: "4" gives 4, while "4b" and "Star4" are refused and leave
    // index unchanged.
    if (r.ec != std::errc() || r.ptr != name.data() + name.size()) {
        Log::WarnOnce("rate.star-name", "Rate dialog: a star object is not named by its number: " + name);
        return;
    }
    index = value;
    // Stars are numbered from 1, so the clicked star and every one before it light up.
    for (size_t i = 0; i < stars.size(); ++i) {
        Image* img = stars[i].get();
        if (!img) continue;
        // With index 3, positions 0, 1 and 2 light up.
        bool lit = static_cast<int>(i) + 1 <= index;
        img->sprite = lit ? activeStar : passiveStar;
        img->color = lit ? activeColor : passiveColor;
    }
    if (Button* b = rateButton.get()) b->interactable = true;
    if (index >= kGoodRating)
        if (Object* p = finalPanel.get()) p->SetActive(true);
}

void NativeAndroidRateDialogListener::rateInStoreClicked() {
    if (index >= kGoodRating) {
        AdConstants::IsAdWasShowing = true;   // coming back from the store shows no app-open ad
        if (AdController* c = AdController::instance.get())
            if (InappReviewManager* r = c->iapInstance.get()) r->showRateMenu();
        // Runs even when there is no controller or review manager to show the review.
        AdConstants::userHasRatedApp();
    }
    laterBtnClicked();
}

void NativeAndroidRateDialogListener::laterBtnClicked() {
    // Only the first call counts, so a second tap cannot touch the clock again.
    if (closed_) return;
    closed_ = true;
    Time::timeScale = 1;
    Object::Destroy(gameObject());
}
