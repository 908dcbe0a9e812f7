/*
 * Runs the exam as a chain of delayed callbacks: the start control leads through StartExam to
 * RandomStudentCheat, which waits, draws a student and starts an episode; a catch or an uncaught
 * end asks for the next. FillCatchFiller raises the meter for currentCheater and, once it is full,
 * takes that student out of the class list. After the last required catch LevelFinished grades the
 * exam, and finished_ keeps late callbacks from carrying the chain on. View reads this state for
 * the bot, Phase and Describe and changes nothing.
 */
#include "tasks/FindTheCheater/FindTheCheaterLevel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/AdsManager.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "game/StudentCasting.h"
#include "game/StudentModel.h"
#include "game/Teacher.h"
#include "tasks/FindTheCheater/CheaterStudent.h"
#include "tasks/FindTheCheater/FindTheCheaterLevelValues.h"
#include "tasks/FindTheCheater/LookAroundCam.h"
#include "tasks/Shared/LevelKit.h"

namespace {
constexpr const char* kStandingCamName = "StandingCam";
// From the intro shot to the standing view: a short settle, so the exam starts at once.
constexpr float kStandingBlend = 0.6f;
// The teacher's cheer after the bell.
constexpr float kShockedAfter = 0.8f;
// Both delays count from the shocked face, not from each other: the cheer comes 0.8 + 0.5 = 1.3 s
// after LevelFinished, the happy face at 0.8 + 0.8 = 1.6 s.
constexpr float kCheerAfterShocked = 0.5f;
constexpr float kHappyAfterShocked = 0.8f;

// Where the look ray should go to catch this student: the middle of its detect collider.
glm::vec3 AimPoint(const CheaterStudent& s) {
    if (Object* d = s.detectCollider.get())
        if (auto* c = d->GetComponent<Collider>()) return c->bounds().center();
    // Without a detect object, or with one that has no Collider, a point 0.9 above the student's
    // origin stands in.
    return s.gameObject()->transform.Position() + glm::vec3(0, 0.9f, 0);
}
}  // namespace

// --- start ---

void FindTheCheaterLevel::StartLevel() {
    Level::StartLevel();

    // The cast gives null for a record of another type as well as for none; both mean one cheater.
    auto values = std::dynamic_pointer_cast<FindTheCheaterLevelValues>(LevelValues);
    int wanted = values ? values->numOfCheaters : 1;
    if (!values) Log::Warning("FindTheCheaterLevel: the slot has no find-the-cheater record; one cheater to catch");
    const int seats = static_cast<int>(students.size());
    // The record reader keeps the count within the class; a record made elsewhere is held
    // to it too, so the draw never runs dry and the pay never divides by zero.
    int count = std::clamp(wanted, 1, std::max(1, seats));
    // In a class of 9, a wish for 12 becomes 9 and a wish for 0 becomes 1. An empty class still
    // gives 1, because std::clamp needs an upper bound no lower than the lower one.
    if (count != wanted)
        Log::WarnOnce("cheater-count", "FindTheCheaterLevel: " + std::to_string(wanted) + " cheaters asked of a class of " +
                                           std::to_string(seats) + "; catching " + std::to_string(count));
    numberOfCheatersToCatch = count;
    correctChoices = 0;
    // FindCheatersButton and StartExam refuse to run while these are set, so a flag left over from
    // an earlier run would block the new one.
    finished_ = buttonUsed_ = examStarted_ = false;
    episodes_ = 0;
    currentCheater.reset();

    PlaceStudentsOnRoomSeats();
    SpawnStudents();

    SetCatchFill(0);
    if (Image* f = schoolBellFiller.get()) f->SetFillAmount(0);
    // All four stay hidden through the intro; FindCheatersButton switches them on.
    for (const Ref<Object>& o : {reticle, standingCam, taskBanner, dragHint})
        if (Object* obj = o.get()) obj->SetActive(false);

    if (Camera* cam = ViewCamera())
        if (auto* brain = cam->GetComponent<CameraBrain>()) {
            AddCameraBlend(*brain, "", kStandingCamName, {CameraBlendStyle::EaseInOut, kStandingBlend});
            // The teacher stands right behind the standing view: a glide round would pass
            // through the teacher, so the view cuts.
            AddCameraBlend(*brain, kStandingCamName, "TeacherCam", {CameraBlendStyle::Cut, 0});
        }
}

void FindTheCheaterLevel::PlaceStudentsOnRoomSeats() {
    Object* room = roomPos.get();
    if (!room) return;
    // Pairs students and seats by index. A student beyond the end of roomSeats, or whose seat name
    // is not found in the room, stays where it already stands.
    for (size_t i = 0; i < students.size() && i < roomSeats.size(); ++i) {
        CheaterStudent* st = students[i].get();
        Object* seat = room->FindDeep(roomSeats[i]);
        if (!st || !seat) continue;
        st->gameObject()->transform.SetPositionAndRotation(seat->transform.Position(), seat->transform.Rotation());
    }
}

void FindTheCheaterLevel::SpawnStudents() {
    std::vector<Object*> anchors;
    for (auto& s : students) {
        CheaterStudent* st = s.get();
        // A missing student still adds a null anchor: the loop below pairs models[i] with
        // students[i], and a skipped slot would shift the later models to the wrong students.
        anchors.push_back(st ? (st->modelPos ? st->modelPos.get() : st->gameObject()) : nullptr);
    }
    std::vector<StudentModel*> models = StudentCasting::Cast(anchors, studentAnimController);
    for (size_t i = 0; i < students.size(); ++i) {
        CheaterStudent* st = students[i].get();
        if (!st) continue;
        st->model = Ref<StudentModel>(i < models.size() ? models[i] : nullptr);
        st->level = Ref<FindTheCheaterLevel>(this);
        st->StartWriting();
        if (StudentModel* m = st->model.get()) m->SetExpression(PickFace(idleExpressions, Expression::Idle));
    }
}

// --- the exam ---

void FindTheCheaterLevel::FindCheatersButton() {
    // One tap starts the exam; a second would start a second chain of episodes.
    if (buttonUsed_ || finished_ || !AdsManager::interactable) return;
    buttonUsed_ = true;
    SoundManager::PlayButtonClick();
    if (Object* b = startButton.get()) b->SetActive(false);

    if (Text* t = taskText.get()) t->text = "Find " + std::to_string(numberOfCheatersToCatch) + " cheater";
    // The banner's shade carries the same words.
    if (Object* banner = taskBanner.get())
        if (Object* shade = banner->FindDeep("Shade"))
            if (auto* t = shade->GetComponent<Text>()) t->text = "Find " + std::to_string(numberOfCheatersToCatch) + " cheater";
    for (const Ref<Object>& o : {reticle, standingCam, taskBanner})
        if (Object* obj = o.get()) obj->SetActive(true);

    if (Object* banner = taskBanner.get()) {
        Tweens::Kill(TweenLink(banner));
        banner->transform.localScale = glm::vec3(0);
        // The callbacks run after this method has returned, so they hold a Ref and look the banner
        // up again in case it is gone by then.
        Ref<Object> b(banner);
        Tweens::Scale(banner->transform, 1.0f, kBannerInSeconds)
            .SetEase(Ease::OutBack)
            .SetUpdate(true)
            .OnComplete([b] {
                Object* o = b.get();
                if (!o) return;
                Tweens::Scale(o->transform, 1.0f, kBannerOutSeconds)
                    .SetEase(Ease::InBack)
                    .SetDelay(kBannerHoldSeconds)
                    .SetUpdate(true)
                    .OnComplete([b] {
                        if (Object* ob = b.get()) ob->SetActive(false);
                    });
            });
    }
    // StartExam only begins the first wait, so with the default delays the first episode comes
    // between 0.5 + 5 and 0.5 + 9 seconds after the tap.
    After(kFirstEpisodeDelay, [this] { StartExam(); }, true);
    if (Object* h = dragHint.get()) h->SetActive(true);
}

void FindTheCheaterLevel::HideDragHint() {
    if (Object* h = dragHint.get()) h->SetActive(false);
}

void FindTheCheaterLevel::StartExam() {
    if (examStarted_ || finished_) return;
    // Set before the first wait, so a second call cannot start a parallel chain.
    // DoneCheatingUnCaught reads the same flag to decide whether to go on.
    examStarted_ = true;
    RandomStudentCheat();
}

// Arms one episode. It does not check whether another is already waiting or running, so call it
// once per ended episode; a second chain would overwrite currentCheater.
void FindTheCheaterLevel::RandomStudentCheat() {
    if (finished_) return;
    const float delay = Random::Range(minCheatingDelay, maxCheatingDelay);
    After(delay, [this] {
        // The level may have finished during the wait, so the flag is tested again here.
        if (finished_) return;
        // Gathered after the wait rather than before it, so the draw sees the class as it is now.
        std::vector<CheaterStudent*> left;
        for (auto& s : students)
            if (CheaterStudent* st = s.get()) left.push_back(st);
        if (left.empty()) {
            Log::WarnOnce("cheater-empty", "FindTheCheaterLevel: no student is left to cheat; the exam ends");
            LevelFinished();
            return;
        }
        // Relies on the whole-number Range leaving out its upper bound: the last index drawn is
        // size - 1.
        CheaterStudent* st = left[Random::Range(0, static_cast<int>(left.size()))];
        currentCheater = Ref<CheaterStudent>(st);
        ++episodes_;
        st->StartCheating(Random::Range(minCheatingDuration, maxCheatingDuration));
    }, true);
}

void FindTheCheaterLevel::DoneCheatingUnCaught() {
    // Only the exam's own chain goes on; an episode started by hand ends on its own.
    if (examStarted_) RandomStudentCheat();
}

float FindTheCheaterLevel::CatchFill() const { return fill_; }

void FindTheCheaterLevel::SetCatchFill(float fill) {
    fill_ = fill;
    // Only the picture is clamped. fill_ keeps the raw sum, which may run a little past 1 on the
    // frame of a catch.
    if (Image* f = cheaterFiller.get()) f->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

// Does not test whether the reticle is on the student or whether isCheating is set; the caller
// must make sure of that for each frame it reports.
void FindTheCheaterLevel::FillCatchFiller() {
    CheaterStudent* cheater = currentCheater.get();
    if (!cheater || finished_) return;
    // Scaled by frame time, so the catch does not depend on the frame rate: at the default speed
    // of 0.5 a meter fills in 2 seconds.
    SetCatchFill(fill_ + Time::deltaTime * catchFillerSpeed);
    if (fill_ < 1) return;

    const int n = std::max(1, numberOfCheatersToCatch);
    // correctChoices goes up only after this, hence the + 1: the first of two catches sweeps the
    // bell to (0 + 1) / 2 = 0.5.
    if (Image* bell = schoolBellFiller.get())
        UiTweens::DOFillAmount(bell, std::min(1.0f, static_cast<float>(correctChoices + 1) / static_cast<float>(n)), 0.5f)
            .SetUpdate(true);
    ++correctChoices;
    cheater->GotCaught();
    // The whistle and the badge land on the same frame.
    SoundManager::PlaySfx(whistleAudioClip);
    if (Object* badge = gotcha.get()) {
        badge->SetActive(true);
        if (auto* anim = badge->GetComponent<TweenAnimation>()) anim->RestartById("scaleup");
    }
    // Keeps RandomStudentCheat from drawing a caught student again. Progress is counted in
    // correctChoices, not by the size of this list.
    students.erase(std::remove(students.begin(), students.end(), Ref<CheaterStudent>(cheater)), students.end());
    // With no current cheater, further calls return at the top. finished_ stays false during
    // kFinishDelay, so without this reset the meter could fill again and count a second catch.
    currentCheater.reset();

    if (correctChoices < numberOfCheatersToCatch) RandomStudentCheat();
    else After(kFinishDelay, [this] { LevelFinished(); }, true);
    // Left full, the meter would catch the next cheater on the first watched frame.
    SetCatchFill(0);
}

void FindTheCheaterLevel::StopAimLoop() {
    if (AudioSource* a = aimLoopAudioSource.get()) a->Stop();
}

// --- the end ---

void FindTheCheaterLevel::LevelFinished() {
    // Both the last catch and an empty class lead here; the flag lets the grading run once.
    if (finished_) return;
    finished_ = true;
    StopAimLoop();
    if (Object* r = reticle.get()) r->SetActive(false);
    HideDragHint();
    // The view stays where the teacher looked; the rig turns from it to the teacher.
    if (LookAroundCam* look = Look()) look->SetEnabled(false);

    const int n = std::max(1, numberOfCheatersToCatch);
    Grading grading{n, n, "Excellent", " cheaters caught.", levelCompleteAudioClip};
    CompleteGraded(grading);

    // An exam that ends because the class is empty may have no catch at all; the faces and the
    // cheer are then left out.
    if (correctChoices > 0) {
        After(kShockedAfter, [this] {
            if (Teacher* t = ChosenTeacher()) t->SetExpression(Expression::Shocked);
        }, true);
        After(kShockedAfter + kCheerAfterShocked, [this] {
            SoundManager::PlaySfx(GameData::GetCharacterType() == CharacterType::Male ? maleHurrayAudioClip
                                                                                   : femaleHurrayAudioClip);
        }, true);
        After(kShockedAfter + kHappyAfterShocked, [this] {
            if (Teacher* t = ChosenTeacher()) t->SetExpression(Expression::Happy);
        }, true);
    }
}

// A level torn down in the middle of the exam has not been through LevelFinished, so the loop may
// still be playing.
void FindTheCheaterLevel::OnDestroy() { StopAimLoop(); }

// --- helpers ---

LookAroundCam* FindTheCheaterLevel::Look() const {
    Object* o = standingCam.get();
    return o ? o->GetComponentInChildren<LookAroundCam>(true) : nullptr;
}

Expression FindTheCheaterLevel::PickFace(const std::vector<Expression>& faces, Expression fallback) const {
    if (faces.empty()) return fallback;
    return faces[Random::Range(0, static_cast<int>(faces.size()))];
}

std::vector<Level::RequiredRef> FindTheCheaterLevel::RequiredReferences() const {
    std::vector<RequiredRef> refs = Level::RequiredReferences();
    refs.push_back({"reticle", bool(reticle)});
    refs.push_back({"cheaterFiller", bool(cheaterFiller)});
    refs.push_back({"taskText", bool(taskText)});
    refs.push_back({"taskBanner", bool(taskBanner)});
    refs.push_back({"standingCam", bool(standingCam)});
    // Listed apart from standingCam, because the object can be set and still carry no
    // LookAroundCam.
    refs.push_back({"standingCam LookAroundCam", Look() != nullptr});
    refs.push_back({"students", !students.empty()});
    refs.push_back({"studentAnimController", bool(studentAnimController)});
    refs.push_back({"gotcha", bool(gotcha)});
    refs.push_back({"aimLoopAudioSource", bool(aimLoopAudioSource)});
    refs.push_back({"whistleAudioClip", bool(whistleAudioClip)});
    refs.push_back({"startButton", bool(startButton)});
    // One entry per student, so a report can name the index that lacks its collider; a null
    // student counts as lacking it.
    for (size_t i = 0; i < students.size(); ++i) {
        const CheaterStudent* st = students[i].get();
        refs.push_back({"students[" + std::to_string(i) + "].detectCollider", st && st->detectCollider});
    }
    return refs;
}

// --- what is on screen ---

FindTheCheaterView FindTheCheaterLevel::View() const {
    FindTheCheaterView v;
    v.catches = correctChoices;
    v.cheatersToCatch = numberOfCheatersToCatch;
    v.meter = fill_;
    Object* button = startButton.get();
    // Shares the buttonUsed_ and interactable tests with FindCheatersButton, since a button that
    // would ignore the tap is not live.
    v.startButtonLive = Live(button) && !buttonUsed_ && AdsManager::interactable;
    if (button)
        if (auto* rt = button->GetComponent<RectTransform>()) v.startButton = rt->ScreenCenter();

    const CheaterStudent* cheater = currentCheater.get();
    // The order decides: finished_ outranks a cheater who is still set. Caught needs all the
    // required catches, so after the first of two the phase is Watching; it lasts from the final
    // catch until LevelFinished runs.
    if (finished_) v.phase = FindTheCheaterView::Phase::Finished;
    else if (!buttonUsed_) v.phase = FindTheCheaterView::Phase::Intro;
    else if (cheater) v.phase = FindTheCheaterView::Phase::Cheating;
    else if (correctChoices > 0 && correctChoices >= numberOfCheatersToCatch) v.phase = FindTheCheaterView::Phase::Caught;
    else v.phase = FindTheCheaterView::Phase::Watching;

    LookAroundCam* look = Look();
    if (look) {
        v.reticle = look->ReticlePoint();
        v.watched = look->Watching();
        if (VirtualCamera* vc = look->cam.get()) v.fieldOfView = vc->fieldOfView;
        // Settled means that both current angles are within 0.05 degrees of where the drag has
        // aimed them.
        v.viewSettled = std::fabs(look->currentHorizontalAngle - look->targetHorizontalAngle) < 0.05f &&
                        std::fabs(look->currentVerticalAngle - look->targetVerticalAngle) < 0.05f;
    }
    // A running camera blend overrides matching angles, because the picture is still on its way
    // between two views.
    if (Camera* cam = ViewCamera())
        if (auto* brain = cam->GetComponent<CameraBrain>(); brain && brain->IsBlending()) v.viewSettled = false;

    if (cheater) {
        v.cheater = cheater->gameObject()->name;
        v.cheaterCatchable = cheater->isCheating;
        if (look) {
            // The angles that put the view's forward, where the reticle sits, on the student.
            Transform& t = look->gameObject()->transform;
            glm::quat parent = t.parent() ? t.parent()->Rotation() : glm::quat(1, 0, 0, 0);
            // The look angles are relative to the parent, so the world direction is turned into
            // its frame. Under a parent turned 180 degrees about y, a student straight along world
            // -z comes out along +z, which is yaw 0.
            glm::vec3 d = glm::inverse(parent) * (AimPoint(*cheater) - t.Position());
            // Yaw is 0 along +z and grows towards +x: a d of (1, 0, 1) gives 45.
            float yaw = glm::degrees(std::atan2(d.x, d.z));
            // Negated because a positive pitch looks down: a d of (0, -1, 1) gives 45.
            float pitch = -glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
            // A student outside the look limits gets the nearest angles the view can reach, so the
            // drag can be zero with the reticle still off them.
            yaw = std::clamp(yaw, look->minHorizontalAngle, look->maxHorizontalAngle);
            pitch = std::clamp(pitch, look->minVerticalAngle, look->maxVerticalAngle);
            // Keeps the division below from meeting a zero sensitivity.
            float s = look->sensitivity > 0 ? look->sensitivity : 0.1f;
            // Measured from the target angles, not the current ones, so a drag the view is still
            // catching up with is not asked for twice. At sensitivity 0.1, 12 degrees more yaw is
            // 120 pixels to the right, and 5 degrees more pitch is -50, a drag down the screen.
            v.dragToCheater = {(yaw - look->targetHorizontalAngle) / s, -(pitch - look->targetVerticalAngle) / s};
        }
    }
    return v;
}

namespace {
const char* PhaseWord(FindTheCheaterView::Phase p) {
    switch (p) {
        case FindTheCheaterView::Phase::Intro: return "intro";
        case FindTheCheaterView::Phase::Watching: return "watching";
        case FindTheCheaterView::Phase::Cheating: return "cheating";
        case FindTheCheaterView::Phase::Caught: return "caught";
        case FindTheCheaterView::Phase::Finished: return "finished";
    }
    // Reached only by a value that matches none of the enumerators.
    return "unknown";
}
}  // namespace

std::string FindTheCheaterLevel::Phase() const {
    std::string base = Level::Phase();
    // The base level's "complete" wins over the exam's own word; until it is reported, an ended
    // exam reads "finished".
    return base == "complete" ? base : PhaseWord(View().phase);
}

nlohmann::json FindTheCheaterLevel::Describe() const {
    nlohmann::json d = Level::Describe();
    // Taken once, so the fields copied from it describe the same moment.
    FindTheCheaterView v = View();
    d["catches"] = v.catches;
    d["cheatersToCatch"] = v.cheatersToCatch;
    d["meter"] = v.meter;
    d["startButtonLive"] = v.startButtonLive;
    d["startButton"] = JsonPoint(v.startButton);
    d["cheater"] = v.cheater;
    d["cheaterCatchable"] = v.cheaterCatchable;
    d["watched"] = v.watched;
    d["fieldOfView"] = v.fieldOfView;
    d["reticle"] = JsonPoint(v.reticle);
    d["dragToCheater"] = JsonPoint(v.dragToCheater);
    d["viewSettled"] = v.viewSettled;
    d["episodes"] = episodes_;
    // Written as an empty string when there is no text object, so the key is present either way.
    d["taskText"] = taskText ? taskText->text : std::string();
    return d;
}
