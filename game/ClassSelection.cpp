/*
 * Runs the day's class choice from building the miniatures to starting the first level. SetUp
 * copies the day's offers and places one room for each; Next and Prev then move
 * currentShowingClass, which SetUi and MoveTableCam turn into texts, buttons and the row's
 * position. Both confirm buttons end in TakeOffer, directly or after a rewarded ad, and it stores
 * the room and the subject, closes the screen and starts the level. SetUp has to run first on each
 * opening, since the other steps work on the offers it copied.
 */
#include "game/ClassSelection.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Template.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "flags/FbRemoteValues.h"
#include "game/AdsManager.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"

int ClassSelection::SelectedClassIndex() { return Prefs::GetInt("SelectedClassIndex", 0); }
void ClassSelection::SetSelectedClassIndex(int value) { Prefs::SetInt("SelectedClassIndex", value); }

std::string ClassSelection::PayRange(const SubjectData& subject) {
    return "$" + std::to_string(subject.minPay) + " - $" + std::to_string(subject.maxPay);
}

namespace {
void Show(const Ref<Button>& b, bool on) {
    if (Button* button = b.get()) button->gameObject()->SetActive(on);
}
}  // namespace

void ClassSelection::SetUp() {
    // Miniatures left from an earlier opening are destroyed first, so the new row does not stand
    // on top of them.
    for (auto& room : spawnedRooms)
        if (Object* r = room.get()) Object::Destroy(r);
    spawnedRooms.clear();

    currentShowingClass = 0;
    // The driver's subject index goes back to 0 together with the view; Next and Prev keep the two
    // equal.
    GameManager::SetCurrentSubjectIndex(0);

    GameManager* gm = GameManager::Instance.get();
    datas.clear();
    int day = GameManager::DayNum();
    if (gm && day >= 0 && day < static_cast<int>(gm->days.size())) datas = gm->days[day].subjectDatas;
    if (datas.empty()) {
        // Nothing to choose from: the day goes on with its first class and room.
        Log::Error("ClassSelection: day " + std::to_string(day) +
                   " offers no class; starting it without class selection (add classes to that day)");
        SetSelectedClassIndex(0);
        // The screen closes before the level starts, the same order that TakeOffer uses.
        gameObject()->SetActive(false);
        if (gm) gm->StartNextLevel();
        return;
    }

    Object* parent = classParent.get();
    for (int i = 0; i < OfferCount(); ++i) {
        int room = datas[i].roomPrefabIndex;
        if (!gm || room < 0 || room >= static_cast<int>(gm->roomPrefabs.size()) || !gm->roomPrefabs[room]) {
            Log::Error("ClassSelection: offer \"" + datas[i].name + "\" of day " + std::to_string(day) + " names room " +
                       std::to_string(room) + ", which does not exist; no miniature shown for it");
            // An empty entry holds the place, so element i of spawnedRooms still belongs to offer
            // i.
            spawnedRooms.emplace_back();
            continue;
        }
        Object* anchor = i < static_cast<int>(spawnPositions.size()) ? spawnPositions[i].get() : nullptr;
        if (!anchor)
            Log::WarnOnce("classsel-spawn-" + std::to_string(i),
                          "ClassSelection: no spawn position " + std::to_string(i) + "; the room stands at the row's origin");
        // Without its own anchor the room takes the row's pose, and without a row the world origin
        // with no rotation.
        glm::vec3 pos = anchor ? anchor->transform.Position() : (parent ? parent->transform.Position() : glm::vec3(0));
        glm::quat rot = anchor ? anchor->transform.Rotation() : (parent ? parent->transform.Rotation() : glm::quat(1, 0, 0, 0));
        spawnedRooms.emplace_back(Instantiate(gm->roomPrefabs[room], pos, rot, parent));
    }

    // The row jumps to offer 0 with no slide, because it may still stand where the last opening
    // left it.
    MoveTableCam(true);
    SetUi();
    CutToScreenCamera();
}

void ClassSelection::CutToScreenCamera() {
    // The screen opens on its own view, not on a glide from the level that just ended.
    GameManager* gm = GameManager::Instance.get();
    Camera* main = gm ? gm->mainCam.get() : nullptr;
    Object* shot = cam.get();
    if (!main || !shot) return;
    CameraBrain* brain = main->GetComponent<CameraBrain>();
    if (brain) brain->SetEnabled(false);
    main->transform().SetPositionAndRotation(shot->transform.Position(), shot->transform.Rotation());
    if (brain) brain->SetEnabled(true);
}

void ClassSelection::MoveTableCam(bool instant) {
    Object* parent = classParent.get();
    if (!parent || classPositions.empty()) return;
    // With three positions and offer 4 in view, i becomes 2 and the row stays at the last marker.
    int i = std::clamp(currentShowingClass, 0, static_cast<int>(classPositions.size()) - 1);
    if (i != currentShowingClass)
        Log::WarnOnce("classsel-pos-" + std::to_string(currentShowingClass),
                      "ClassSelection: no class position " + std::to_string(currentShowingClass) + "; using the last");
    Object* target = classPositions[i].get();
    if (!target) return;
    // A slide still under way gives way to the new one.
    Tweens::Kill(TweenLink(parent));
    // The row takes the marker's own local x, so each marker holds the offset that brings its
    // offer into view. When instant, Complete puts the row there before the call returns.
    Tween move = Tweens::LocalMoveX(parent->transform, target->transform.localPosition.x, instant ? 0.0f : kSlideSeconds);
    if (instant) move.Complete();
}

void ClassSelection::SetUi() {
    if (datas.empty()) return;
    int i = std::clamp(currentShowingClass, 0, OfferCount() - 1);
    const SubjectData& offer = datas[i];
    // Being the best offer depends on being first in the day's list; the pay is not compared.
    bool best = currentShowingClass == 0;

    // The arrows disappear at the ends of the row: of three offers, the first shows only next, the
    // second both and the third only previous. A single offer shows neither.
    Show(prevButton, currentShowingClass > 0);
    Show(nextButton, currentShowingClass < OfferCount() - 1);

    if (Text* t = titleText.get()) t->text = offer.name;
    if (Text* t = payBarText.get()) t->text = PayRange(offer);

    // While the remote flag is on, exactly one confirm button shows, chosen by the offer's onAd
    // mark. With it off every offer gets the plain button.
    if (FbRemoteValues::bestOfferRewardAdEnabled) {
        Show(confirmButton, !offer.onAd);
        Show(confirmAdButton, offer.onAd);
    } else {
        Show(confirmButton, true);
        Show(confirmAdButton, false);
    }

    for (const Ref<Image>& banner : {topBannerBG, priceBannerBG, payBG}) {
        if (Image* img = banner.get()) {
            // An earlier fade is stopped first, so that quick paging does not leave two fades
            // pulling one banner's opacity in different directions.
            Tweens::Kill(TweenLink(img));
            UiTweens::DOFade(img, best ? 1.0f : 0.0f, kBannerFadeSeconds);
        }
    }

    if (Text* pay = payBarText.get()) {
        Object* payObj = pay->gameObject();
        Tweens::Kill(TweenLink(payObj));
        Ref<ClassSelection> self(this);
        Ref<Text> payRef(pay);
        // The pay text shrinks to nothing in 0.2 s and grows back in another 0.2 s, and its colour
        // changes at the turn, while it has no size.
        Tweens::Scale(payObj->transform, 0.0f, kPayPopSeconds)
            .SetOwner(TweenLink(this))
            .OnComplete([self, payRef] {
                ClassSelection* cs = self.get();
                Text* p = payRef.get();
                if (!cs || !p) return;
                Tweens::Scale(p->gameObject()->transform, 1.0f, kPayPopSeconds);
                // The offer in view is read when the shrink ends, not when it began, so the colour
                // fits the page the player has reached by then.
                p->color = cs->currentShowingClass == 0 ? cs->premiumSalaryColor : cs->simpleSalaryColor;
            });
    }

    if (best) {
        if (TweenAnimation* badge = bestOffer.get()) badge->RestartById("Appear");
        SoundManager::PlaySfx(bestOfferAudioClip);
    }
    if (Object* s = sparkles.get()) s->SetActive(best);
}

void ClassSelection::Next() {
    SoundManager::PlayButtonClick();
    if (currentShowingClass >= OfferCount() - 1) return;
    // The badge is sent away only on leaving the best offer; paging between later offers does not
    // replay its exit.
    if (currentShowingClass == 0)
        if (TweenAnimation* badge = bestOffer.get()) badge->RestartById("Disappear");
    ++currentShowingClass;
    // The driver learns the new subject at each page, before anything is confirmed.
    GameManager::SetCurrentSubjectIndex(currentShowingClass);
    SetUi();
    MoveTableCam(false);
}

void ClassSelection::Prev() {
    SoundManager::PlayButtonClick();
    if (currentShowingClass <= 0) return;
    --currentShowingClass;
    GameManager::SetCurrentSubjectIndex(currentShowingClass);
    SetUi();
    MoveTableCam(false);
}

void ClassSelection::TakeOffer() {
    // A reward that arrives after the screen has closed (an old ad request) takes nothing.
    if (!gameObject()->activeSelf() || datas.empty()) return;
    // The clamp keeps the index within the offers; the empty list, which would break its bounds,
    // was turned away above.
    int i = std::clamp(currentShowingClass, 0, OfferCount() - 1);
    Prefs::Batch batch;   // the class, its room and the day's first level are stored together
    // Two different indices are stored: the room's prefab index and the offer's place in the day.
    // Taking offer 1 with room 4 stores 4 here and 1 as the subject.
    SetSelectedClassIndex(datas[i].roomPrefabIndex);
    GameManager::SetCurrentSubjectIndex(i);
    // Closing the screen also makes any further call return at the first check, so an offer is
    // taken once per opening.
    gameObject()->SetActive(false);
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    // The next level's type decides the start: SharpenThePencil begins without a transition, any
    // other type with the usual one.
    if (gm->NextLevelType() == LevelType::SharpenThePencil) gm->StartNextLevelWithoutTransition();
    else gm->StartNextLevel();
}

void ClassSelection::ConfirmButton() {
    SoundManager::PlayButtonClick();
    TakeOffer();
}

void ClassSelection::ConfirmAdButton() {
    SoundManager::PlayButtonClick();
    // The flag is read again at the press, since it may differ from when the buttons were laid
    // out; if it is off, the offer is taken without an ad.
    if (!FbRemoteValues::bestOfferRewardAdEnabled) {
        TakeOffer();
        return;
    }
    Ref<ClassSelection> self(this);
    // The offer is taken only if the reward is granted. If no ad is available or it is closed
    // early, the screen stays open and the player can choose again.
    AdsManager::ShowRewardedAd(kBestOfferPlacement, [self] {
        if (ClassSelection* cs = self.get()) cs->TakeOffer();
    });
}
