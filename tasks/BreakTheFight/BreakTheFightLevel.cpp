/*
 * Runs a brawl from the start tap to the request for the next level, along one of two ways: taps
 * that push a draining bar to 1, or a spray that must finish every fighter. Progress is kept in
 * flags that are set and not cleared again; they guard the button handlers, and View works out the
 * phase from them. Both ways meet in ReturnToWork, which sends the fighters off and schedules
 * LevelFinish, and that in turn schedules the next level. Phase and Describe both build on View.
 */
#include "tasks/BreakTheFight/BreakTheFightLevel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flags/FbRemoteValues.h"
#include "game/AdsManager.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "game/StudentCasting.h"
#include "game/StudentModel.h"
#include "game/TaskPointer.h"
#include "tasks/BreakTheFight/FighterBar.h"
#include "tasks/Shared/FightingStudent.h"
#include "tasks/Shared/MultiAimFireExtinguisher.h"
#include "tasks/Shared/LevelKit.h"

namespace {
Animator* AnimOf(const FightingStudent* f) {
    StudentModel* m = f ? f->model.get() : nullptr;
    return m ? m->animator.get() : nullptr;
}

// The UI scales shrink away with an overshoot, then the parts are gone for good.
void ShrinkAway(Object* o, float seconds, TweenLink owner) {
    // Hidden parts are left alone, so ReturnToWork can pass the buttons and both kinds of bar
    // whichever way the fight ended: after tapping, the fighters' bars were never shown; after
    // spraying, the buttons and the fight bar are already off.
    if (!o || !o->activeSelf()) return;
    Ref<Object> ref(o);
    Tweens::Scale(o->transform, 0.0f, seconds)
        .SetEase(Ease::OutBack)
        .SetUpdate(true)
        .SetOwner(owner)
        .OnComplete([ref] {
            if (Object* x = ref.get()) x->SetActive(false);
        });
}
}  // namespace

// --- start ---

void BreakTheFightLevel::StartLevel() {
    Level::StartLevel();
    started_ = true;
    SpawnStudents();
    SetAllActive(sprayAdIcon, FbRemoteValues::sprayRewardAdEnabled);
    SetAllActive(sprayIcon, !FbRemoteValues::sprayRewardAdEnabled);

    if (Image* f = schoolBellFiller.get()) f->SetFillAmount(0);
    SetFightBar(0);
    for (const Ref<Object>& o : {buttons, studentBars, fightBar})
        if (Object* x = o.get()) x->SetActive(false);
    if (Object* s = startButton.get()) s->SetActive(true);
    if (ParticleSystem* fx = brawlEffect.get()) fx->Play();

    if (MultiAimFireExtinguisher* e = fireExtinguisher.get()) {
        // The extinguisher must stay off until StartSpray. The listener below holds a Ref because
        // the event belongs to another component and could fire after this level is gone.
        e->SetEnabled(false);
        Ref<BreakTheFightLevel> self(this);
        e->onSprayComplete.Add([self] {
            if (BreakTheFightLevel* l = self.get()) l->SprayComplete();
        });
    }
    if (students.empty()) Log::Error("BreakTheFightLevel: the template has no fighters; the fight can only be tapped apart");
}

// Casts models for all anchors in a single list, fighters first and onlookers after them, then
// reads the result back by the same positions. With 3 fighters and 4 onlooker spots, models 0 to 2
// go to the fighters and 3 to 6 to the onlookers.
void BreakTheFightLevel::SpawnStudents() {
    // One draw for the fighters and the onlookers, so nobody watches their own double.
    std::vector<Object*> anchors;
    for (const Ref<FightingStudent>& s : students) {
        FightingStudent* f = s.get();
        // A missing fighter still gets a null entry: dropping it would shift every later model
        // onto the wrong student. A fighter without a modelPos is cast at its own object.
        anchors.push_back(f ? (f->modelPos ? f->modelPos.get() : f->gameObject()) : nullptr);
    }
    for (const Ref<Object>& o : onlookerSpots) anchors.push_back(o.get());
    std::vector<StudentModel*> models = StudentCasting::Cast(anchors, studentAnimController);
    for (size_t i = 0; i < students.size(); ++i) {
        FightingStudent* f = students[i].get();
        StudentModel* m = i < models.size() ? models[i] : nullptr;
        if (!f) continue;
        f->model = Ref<StudentModel>(m);
        if (m) m->SetExpression(Expression::TeethFace);
    }
    onlookers.clear();
    for (size_t i = students.size(); i < models.size(); ++i) {
        StudentModel* m = models[i];
        if (!m) continue;
        if (Animator* a = m->animator.get()) {
            if (onlookerAnimController) a->SetRuntimeAnimatorController(onlookerAnimController);
            a->SetFloat("SitIdle", static_cast<float>(Random::Range(0, 2) * 3));   // hands on desk, or leaning back
        }
        m->SetExpression(Random::Range(0, 2) ? Expression::Shocked : Expression::HappyTeeth);
        onlookers.emplace_back(m);
    }
}

// --- the choices ---

void BreakTheFightLevel::BreakTheFightButton() {
    if (!started_ || startTapped_ || over_ || !AdsManager::interactable) return;
    startTapped_ = true;
    SoundManager::PlayButtonClick();
    if (Object* s = startButton.get()) s->SetActive(false);
    if (Object* c = fightCam.get()) c->SetActive(true);   // the rig glides in on the fight
    After(
        kChoiceDelay,
        [this] {
            if (over_) return;
            choicesUp_ = true;
            if (Object* b = buttons.get()) b->SetActive(true);
            if (Object* b = fightBar.get()) b->SetActive(true);
            SetFightBar(0);
        },
        true);
}

// Both ways out of the fight pass this test. Once spraying_ is set it stays set, so starting the
// spray closes the tapping way for good, and StartSpray cannot take effect twice.
bool BreakTheFightLevel::ChoiceOpen() const { return choicesUp_ && !spraying_ && !over_; }

// Every change to the fill goes through here, so that fill_ and the image move together. fill_
// itself is not clamped: a tap at 0.98 with a step of 0.05 leaves it at 1.03.
void BreakTheFightLevel::SetFightBar(float fill) {
    fill_ = fill;
    if (Image* f = fightBarFiller.get()) f->SetFillAmount(fill);
}

float BreakTheFightLevel::FightBarFill() const { return fill_; }

void BreakTheFightLevel::Update() {
    // Drains from the start of the level, also while the bar is hidden; it holds during an
    // ad countdown, when the player cannot tap.
    if (fightBroke || !TaskPointer::InputLive()) return;
    if (fill_ > 0) SetFightBar(std::max(0.0f, fill_ - decSpeed * Time::deltaTime));
}

void BreakTheFightLevel::BreakItUpButton() {
    // A tap after the fight is over would end it again and ask for a second next level.
    if (!ChoiceOpen() || !AdsManager::interactable) return;
    SoundManager::PlayButtonClick();
    // The fight breaks within the very tap that reaches 1, so Update gets no chance to drain the
    // bar below 1 first. With a step of 0.05, a bar at 0.96 goes to 1.01 and ends it; fightBroke
    // then keeps the bar full while it shrinks away.
    if (fill_ < 1) SetFightBar(fill_ + incSpeed);
    if (fill_ >= 1) {
        fightBroke = true;
        ReturnToWork();
    }
}

void BreakTheFightLevel::SprayButton() {
    if (!ChoiceOpen() || !AdsManager::interactable) return;
    Ref<BreakTheFightLevel> self(this);
    auto reward = [self] {
        if (BreakTheFightLevel* l = self.get()) l->StartSpray();
    };
    if (FbRemoteValues::sprayRewardAdEnabled) AdsManager::ShowRewardedAd("Reward_spray", reward);
    else reward();
}

void BreakTheFightLevel::StartSpray() {
    // The reward may come long after the tap: the fight must still be on.
    if (!ChoiceOpen()) return;
    SoundManager::PlayButtonClick();
    // From here ChoiceOpen is false, which also rejects a second reward. The fight bar goes, since
    // taps no longer count, and the fighters' own bars take over as the measure of progress.
    spraying_ = true;
    if (Object* b = fightBar.get()) b->SetActive(false);
    if (Object* b = studentBars.get()) {
        b->SetActive(true);
        for (FighterBar* bar : b->GetComponentsInChildren<FighterBar>()) bar->Place();
    }
    if (MultiAimFireExtinguisher* e = fireExtinguisher.get()) e->SetEnabled(true);
    CloseUi();
}

void BreakTheFightLevel::CloseUi() {
    if (Object* b = buttons.get()) b->SetActive(false);
}

// Runs on the extinguisher's event, but the fighters have the last word: one that is missing or
// not complete keeps the fight going.
void BreakTheFightLevel::SprayComplete() {
    if (over_) return;
    for (const Ref<FightingStudent>& s : students)
        if (!s || !s->isComplete) return;
    ReturnToWork();
}

// --- the end ---

void BreakTheFightLevel::ReturnToWork() {
    if (over_) return;
    // Set before anything else, so a later tap, a late reward or another spray event finds the
    // fight closed and the whistle and finish are not repeated.
    over_ = true;
    if (MultiAimFireExtinguisher* e = fireExtinguisher.get()) {
        // The extinguisher stays on, but it hisses no more.
        e->canPlaySpraySound = false;
        if (AudioSource* a = e->sprayLoopAudioSource.get(); a && a->isPlaying()) a->Pause();
    }
    SoundManager::PlaySfx(whistleAudioClip);
    if (ParticleSystem* fx = brawlEffect.get()) fx->Stop();
    for (const Ref<Object>& o : {buttons, fightBar, studentBars}) ShrinkAway(o.get(), kShrinkSeconds, TweenLink(this));
    for (const Ref<FightingStudent>& s : students)
        if (FightingStudent* f = s.get()) SendFighterHome(*f);
    // The finish is timed from the whistle, not from the walk. The banner comes at 0.6 s, while
    // each fighter turns from 0.3 to 0.9 s and walks until 1.9 s; the next level is asked for at
    // 2.6 s, after they have left.
    After(kFinishDelay, [this] { LevelFinish(); }, true);
}

// Turns the fighter towards its finalPos and then walks it there, the walk being started by the
// end of the turn. Without a finalPos the fighter only turns sad and stays where it is.
void BreakTheFightLevel::SendFighterHome(FightingStudent& fighter) {
    if (StudentModel* m = fighter.model.get()) m->SetExpression(Expression::Sad);
    if (Animator* a = AnimOf(&fighter)) a->SetBool("SadIdle", true);
    Object* to = fighter.finalPos.get();
    if (!to) return;
    Transform& t = fighter.gameObject()->transform;
    glm::vec3 dest = to->transform.Position();
    glm::vec3 look = dest - t.Position();
    // A fighter already standing on its seat point gives a zero-length vector, and normalising
    // that would divide by zero; it keeps its current rotation instead.
    glm::quat facing = glm::length(look) > 1e-4f ? Transform::LookRotation(glm::normalize(look)) : t.Rotation();
    Ref<FightingStudent> who(&fighter);
    Ref<BreakTheFightLevel> self(this);
    Tweens::RotateQuaternion(t, facing, kTurnSeconds)
        .SetEase(Ease::Linear)
        .SetDelay(kTurnDelay)
        .SetUpdate(true)
        .SetOwner(TweenLink(this))
        .OnComplete([who, self, dest] {
            FightingStudent* f = who.get();
            if (!f || !self) return;
            if (Animator* a = AnimOf(f)) a->SetBool("SadWalk", true);
            Tweens::Move(f->gameObject()->transform, dest, kWalkSeconds)
                .SetEase(Ease::Linear)
                .SetUpdate(true)
                .OnComplete([who] {
                    if (FightingStudent* g = who.get()) g->gameObject()->SetActive(false);
                });
        });
}

void BreakTheFightLevel::LevelFinish() {
    if (finished_) return;
    finished_ = true;
    if (TweenAnimation* b = readyForClass.get()) {
        b->gameObject()->SetActive(true);
        b->RestartById("Open");
    }
    RingBell();
    After(
        kNextLevelDelay,
        [this] {
            // Counted even when there is no GameManager, so a test or script can see that the
            // request was made, and how often.
            ++nextRequests_;
            if (GameManager* gm = GameManager::Instance.get()) gm->StartNextLevel();
        },
        true);
}

// --- what is on screen ---

FightView BreakTheFightLevel::View() const {
    FightView v;
    // Earlier flags stay set as the fight moves on, so the latest is tested first: after a spray
    // win choicesUp_, spraying_ and over_ are all true and the phase is Over. With none set it
    // stays Waiting.
    if (finished_) v.phase = FightView::Phase::Finished;
    else if (over_) v.phase = FightView::Phase::Over;
    else if (spraying_) v.phase = FightView::Phase::Spraying;
    else if (choicesUp_) v.phase = FightView::Phase::Choosing;
    else if (startTapped_) v.phase = FightView::Phase::Starting;
    v.fightBar = fill_;
    v.fightBroke = fightBroke;
    v.nextLevelRequests = nextRequests_;
    Camera* cam = ViewCamera();
    for (const Ref<FightingStudent>& s : students) {
        FightView::Fighter f;
        if (const FightingStudent* st = s.get()) {
            f.fill = st->Fill();
            f.complete = st->isComplete;
            f.visible = st->gameObject()->activeInHierarchy();
            if (cam) {
                // The point is 1 unit above the fighter's origin. A positive z is required because
                // a point behind the camera can also project inside the screen.
                glm::vec3 p = cam->WorldToScreenPoint(st->gameObject()->transform.Position() + glm::vec3(0, 1.0f, 0));
                f.onScreen = p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= cam->pixelWidth() && p.y <= cam->pixelHeight();
                f.chest = {p.x, p.y};
            }
        }
        v.fighters.push_back(f);
    }
    bool input = AdsManager::interactable;
    v.startLive = input && started_ && !startTapped_ && Live(startButton.get());
    v.start = UiCentreOf(startButton.get());
    Object* b = buttons.get();
    // These names must match the ones the template gives the two buttons; renaming only one side
    // would hide the controls from the bot and scripts.
    Object* tap = b ? b->FindDeep("BreakItUpButton") : nullptr;
    Object* spray = b ? b->FindDeep("SprayButton") : nullptr;
    v.breakItUpLive = input && ChoiceOpen() && Live(tap);
    v.sprayLive = input && ChoiceOpen() && Live(spray);
    v.breakItUp = UiCentreOf(tap);
    v.spray = UiCentreOf(spray);
    v.sprayAd = FbRemoteValues::sprayRewardAdEnabled;
    if (const MultiAimFireExtinguisher* e = fireExtinguisher.get()) v.reticle = e->ReticlePoint();
    return v;
}

std::string BreakTheFightLevel::Phase() const {
    switch (View().phase) {
        case FightView::Phase::Waiting: return "waiting";
        case FightView::Phase::Starting: return "starting";
        case FightView::Phase::Choosing: return "choosing";
        case FightView::Phase::Spraying: return "spraying";
        case FightView::Phase::Over: return "over";
        case FightView::Phase::Finished: return "finished";
    }
    return "playing";
}

nlohmann::json BreakTheFightLevel::Describe() const {
    nlohmann::json d = Level::Describe();
    FightView v = View();
    auto point = [](glm::vec2 p) { return nlohmann::json::array({p.x, p.y}); };
    d["fightBar"] = v.fightBar;
    d["fightBroke"] = v.fightBroke;
    d["incSpeed"] = incSpeed;
    d["decSpeed"] = decSpeed;
    nlohmann::json fighters = nlohmann::json::array();
    for (const FightView::Fighter& f : v.fighters) {
        nlohmann::json j = {{"fill", f.fill}, {"complete", f.complete}, {"visible", f.visible}};
        // A chest off the screen is written as null, so a script does not aim at a point outside
        // the picture, while the fighter keeps its index in the array.
        j["chest"] = f.onScreen ? point(f.chest) : nlohmann::json();
        fighters.push_back(j);
    }
    d["fighters"] = fighters;
    nlohmann::json controls = nlohmann::json::object();
    if (v.startLive) controls["start"] = point(v.start);
    if (v.breakItUpLive) controls["breakItUp"] = point(v.breakItUp);
    if (v.sprayLive) controls["spray"] = point(v.spray);
    d["controls"] = controls;
    d["sprayAd"] = v.sprayAd;
    d["reticle"] = point(v.reticle);
    d["nextLevelRequests"] = v.nextLevelRequests;
    d["bell"] = schoolBellFiller ? schoolBellFiller->fillAmount() : 0.0f;
    return d;
}

std::vector<Level::RequiredRef> BreakTheFightLevel::RequiredReferences() const {
    auto refs = Level::RequiredReferences();
    // The fighters count as one reference, which fails when the list is empty or any fighter lacks
    // its model position, seat, fill image or tick.
    bool fightersWired = !students.empty();
    for (const Ref<FightingStudent>& s : students)
        if (!s || !s->modelPos || !s->finalPos || !s->filler || !s->fillbarCheckmark) fightersWired = false;
    refs.push_back({"students", fightersWired});
    refs.push_back({"studentAnimController", bool(studentAnimController)});
    refs.push_back({"buttons", bool(buttons)});
    refs.push_back({"studentBars", bool(studentBars)});
    refs.push_back({"fightBar", bool(fightBar)});
    refs.push_back({"fightBarFiller", bool(fightBarFiller)});
    refs.push_back({"fireExtinguisher", bool(fireExtinguisher)});
    bool sameFighters = fireExtinguisher && fireExtinguisher->students.size() == students.size();
    refs.push_back({"fireExtinguisher.students", sameFighters});
    refs.push_back({"sprayAdIcon", !sprayAdIcon.empty()});
    refs.push_back({"sprayIcon", !sprayIcon.empty()});
    refs.push_back({"whistleAudioClip", bool(whistleAudioClip)});
    refs.push_back({"readyForClass", bool(readyForClass)});
    refs.push_back({"startButton", bool(startButton)});
    return refs;
}
