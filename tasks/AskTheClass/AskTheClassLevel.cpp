#include "tasks/AskTheClass/AskTheClassLevel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/AdsManager.h"
#include "tasks/AskTheClass/AskTheClassStudent.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "game/StudentCasting.h"
#include "game/StudentModel.h"
#include "game/Teacher.h"
#include "tasks/Shared/LevelKit.h"

namespace {
constexpr const char* kAnswerCamName = "AnswerCam";
constexpr const char* kAskingCamName = "AskingCam";
// The close-ups come and go quicker than the rig's default glide, so a pick feels at once.
constexpr float kCloseUpBlend = 0.7f;
constexpr float kAskingBlend = 1.2f;
// Turning round to the teacher at the end: over before the panel dims the view.
constexpr float kTeacherTurnBlend = 1.0f;

// The teacher's reaction after the bell (from the moment the level finishes).
constexpr float kTeacherReaction = 0.3f;
constexpr float kShockedAfter = 0.8f;
constexpr float kCheerAfterShocked = 0.5f;
constexpr float kHappyAfterShocked = 0.8f;

}  // namespace

// --- start ---

void AskTheClassLevel::StartLevel() {
    Level::StartLevel();

    auto values = std::dynamic_pointer_cast<AskTheClassLevelValues>(LevelValues);
    if (values) {
        questions = values->questions;
    } else {
        Log::Warning("AskTheClassLevel: the slot has no ask-the-class questions; the level ends at the first ask");
        questions.clear();
    }
    currentQuestion = 0;
    tutorialIndex = 0;
    correctChoices = 0;
    finished_ = asking_ = answering_ = feedback_ = false;
    canGiveAnswer = canPickStudent = false;

    PlaceStudentsOnRoomSeats();
    FrameAskingCamera();

    std::vector<Object*> anchors;
    for (auto& s : students) {
        AskTheClassStudent* st = s.get();
        anchors.push_back(st ? (st->modelPos ? st->modelPos.get() : st->gameObject()) : nullptr);
    }
    std::vector<StudentModel*> models = StudentCasting::Cast(anchors, studentAnimController);
    for (size_t i = 0; i < students.size(); ++i) {
        AskTheClassStudent* st = students[i].get();
        if (!st) continue;
        StudentModel* m = i < models.size() ? models[i] : nullptr;
        st->model = Ref<StudentModel>(m);
        st->anim = m ? m->animator : Ref<Animator>();
        st->level = Ref<AskTheClassLevel>(this);
        // The class starts seated.
        if (Animator* a = st->anim.get()) a->SetFloat("SitIdle", static_cast<float>(Random::Range(1, 4)));
        SetFace(st, idleExpressions, Expression::Idle);
    }

    if (Image* f = schoolBellFiller.get()) f->SetFillAmount(0);
    if (Image* b = fadeScreenBorder.get()) b->color = Color(rightColor.r, rightColor.g, rightColor.b, 0);

    if (Camera* cam = ViewCamera())
        if (auto* brain = cam->GetComponent<CameraBrain>()) {
            CameraBlend quick{CameraBlendStyle::EaseInOut, kCloseUpBlend};
            AddCameraBlend(*brain, "", kAnswerCamName, quick);
            AddCameraBlend(*brain, kAnswerCamName, "", quick);
            AddCameraBlend(*brain, kAnswerCamName, "TeacherCam", {CameraBlendStyle::EaseInOut, kTeacherTurnBlend});
            AddCameraBlend(*brain, "", kAskingCamName, {CameraBlendStyle::EaseInOut, kAskingBlend});
        }
}

void AskTheClassLevel::PlaceStudentsOnRoomSeats() {
    Object* room = roomPos.get();
    if (!room) return;
    for (size_t i = 0; i < students.size() && i < roomSeats.size(); ++i) {
        AskTheClassStudent* st = students[i].get();
        Object* seat = room->FindDeep(roomSeats[i]);
        if (!st || !seat) continue;
        st->gameObject()->transform.SetPositionAndRotation(seat->transform.Position(), seat->transform.Rotation());
    }
}

void AskTheClassLevel::FrameAskingCamera() {
    Object* camObj = askingCamPos.get();
    auto* vcam = camObj ? camObj->GetComponent<VirtualCamera>() : nullptr;
    if (!vcam || !fitAskingCamera || students.empty()) return;

    std::vector<glm::vec3> points;
    for (auto& s : students) {
        AskTheClassStudent* st = s.get();
        if (!st) continue;
        const Transform& t = st->gameObject()->transform;
        glm::vec3 c{0, 0.75f, 0}, half{0.4f, 0.75f, 0.35f};
        if (auto* box = st->gameObject()->GetComponent<BoxCollider>()) c = box->center, half = box->size * 0.5f;
        for (int k = 0; k < 8; ++k)
            points.push_back(t.TransformPoint(
                c + glm::vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z)));
    }
    if (points.empty()) return;

    const glm::vec3 eye = camObj->transform.Position();
    glm::vec3 heading = camObj->transform.Forward();
    heading.y = 0;
    if (glm::length(heading) < 1e-4f) return;
    heading = glm::normalize(heading);
    float aspect = Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 0.5625f;
    // The free band of the screen while hands are up: the banner holds the top.
    const float xLo = 0.04f, xHi = 0.96f, yLo = 0.07f;
    float yHi = 0.58f;
    if (Object* end = questionBannerEndPos.get())
        if (auto* rt = end->GetComponent<RectTransform>(); rt && Screen::height > 0)
            yHi = std::clamp(rt->ScreenBounds().y / static_cast<float>(Screen::height) - 0.015f, 0.3f, 0.9f);

    struct Extent {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        bool inFront = true;
    };
    auto extent = [&](float pitchDeg, float fov) {
        float p = glm::radians(pitchDeg);
        glm::quat rot = Transform::LookRotation(heading * std::cos(p) + glm::vec3(0, -std::sin(p), 0));
        glm::vec3 right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0), fwd = rot * glm::vec3(0, 0, 1);
        float th = std::tan(glm::radians(fov) * 0.5f), tw = th * aspect;
        Extent e;
        for (const glm::vec3& pt : points) {
            glm::vec3 d = pt - eye;
            float z = glm::dot(d, fwd);
            if (z < 0.3f) {
                e.inFront = false;
                return e;
            }
            float vx = 0.5f + 0.5f * glm::dot(d, right) / (z * tw), vy = 0.5f + 0.5f * glm::dot(d, up) / (z * th);
            e.x0 = std::min(e.x0, vx), e.x1 = std::max(e.x1, vx), e.y0 = std::min(e.y0, vy), e.y1 = std::max(e.y1, vy);
        }
        return e;
    };
    for (float fov = 35; fov <= 100; fov += 0.5f) {
        // Tilting further down raises the class on screen: centre it in the free band.
        float lo = -30, hi = 80;
        for (int i = 0; i < 30; ++i) {
            float mid = 0.5f * (lo + hi);
            Extent e = extent(mid, fov);
            if (!e.inFront || 0.5f * (e.y0 + e.y1) < 0.5f * (yLo + yHi)) lo = mid;
            else hi = mid;
        }
        float pitch = 0.5f * (lo + hi);
        Extent e = extent(pitch, fov);
        if (e.inFront && e.x0 >= xLo && e.x1 <= xHi && e.y0 >= yLo && e.y1 <= yHi) {
            float p = glm::radians(pitch);
            camObj->transform.SetRotation(
                Transform::LookRotation(heading * std::cos(p) + glm::vec3(0, -std::sin(p), 0)));
            vcam->fieldOfView = fov;
            return;
        }
    }
    Log::WarnOnce("ask-frame-camera", "AskTheClassLevel: the seats do not fit the asking camera; keeping its authored view");
}

// --- asking ---

const Question* AskTheClassLevel::CurrentQuestion() const {
    if (currentQuestion < 0 || currentQuestion >= static_cast<int>(questions.size())) return nullptr;
    return &questions[currentQuestion];
}

void AskTheClassLevel::OnAskButton() {
    if (!AdsManager::interactable) return;
    SoundManager::PlayButtonClick();
    AskTheClassButton();
}

void AskTheClassLevel::AskTheClassButton() {
    if (asking_ || finished_) return;
    const Question* q = CurrentQuestion();
    if (!q) {
        // Nothing to ask: the level still ends on its panel rather than waiting for ever.
        LevelFinished();
        return;
    }
    asking_ = true;
    if (Object* cam = askingCamPos.get()) cam->SetActive(true);

    // Step one at once, so the tap is answered in this frame.
    if (Object* b = askTheClassQuestionButton.get()) b->SetActive(false);
    Object* banner = questionBanner.get();
    if (Text* t = questionBannerText.get()) t->text = q->questionStatement;

    Ref<AskTheClassLevel> self(this);
    Tween seq = Tweens::Sequence();
    if (banner) {
        Tweens::Kill(TweenLink(banner));
        banner->transform.localScale = glm::vec3(0);
        if (Object* start = questionBannerStartPos.get()) {
            if (auto* rt = start->GetComponent<RectTransform>()) rt->UpdateLayout();
            banner->transform.SetPosition(start->transform.Position());
        }
        banner->SetActive(true);
        seq.Append(Tweens::Scale(banner->transform, 1.0f, kBannerScaleSeconds));
        seq.AppendInterval(kBannerHoldSeconds);
        if (Object* end = questionBannerEndPos.get()) {
            if (auto* rt = end->GetComponent<RectTransform>()) rt->UpdateLayout();
            seq.Append(Tweens::Move(banner->transform, end->transform.Position(), kBannerMoveSeconds).SetEase(Ease::InBack));
        } else {
            seq.AppendInterval(kBannerMoveSeconds);
        }
    } else {
        seq.AppendInterval(kBannerScaleSeconds + kBannerHoldSeconds + kBannerMoveSeconds);
    }
    AudioClipPtr clip = questionAppearAudioClip;
    seq.OnStart([clip] { SoundManager::PlaySfx(clip); });
    seq.AppendCallback([self] {
        if (AskTheClassLevel* l = self.get()) l->HandOutAnswers();
    });
    seq.SetUpdate(true).SetOwner(TweenLink(this));
}

void AskTheClassLevel::HandOutAnswers() {
    asking_ = false;
    const Question* q = CurrentQuestion();
    if (!q || finished_) return;
    std::vector<AskTheClassStudent*> free;
    for (auto& s : students)
        if (AskTheClassStudent* st = s.get()) {
            st->level = Ref<AskTheClassLevel>(this);
            free.push_back(st);
        }
    for (size_t i = 0; i < q->answers.size(); ++i) {
        if (free.empty()) {
            Log::WarnOnce("ask-too-many-answers",
                          "AskTheClassLevel: question " + std::to_string(currentQuestion) + " has " +
                              std::to_string(q->answers.size()) + " answers but only " +
                              std::to_string(students.size()) + " students; the rest are not handed out");
            break;
        }
        int pick = Random::Range(0, static_cast<int>(free.size()));
        AskTheClassStudent* st = free[pick];
        st->answer = q->answers[i];
        st->RaiseHandsAfter(static_cast<float>(i) * kHandStagger);
        free.erase(free.begin() + pick);
    }
    canPickStudent = true;
}

// --- picking and answering ---

void AskTheClassLevel::Update() {
    pointer_.Update();
    if (pointer_.Down()) RouteTap();
}

void AskTheClassLevel::RouteTap() {
    if (!canPickStudent || EventSystem::IsPointerOverUI()) return;
    if (AskTheClassStudent* target = StudentAt(pointer_.Position())) target->OnPointerDown();
}

AskTheClassStudent* AskTheClassLevel::StudentAt(glm::vec2 screen) const {
    Camera* cam = ViewCamera();
    if (!cam) return nullptr;
    // Hit boxes overlap seen from the front of the room, so of the students whose box the
    // finger's ray crosses, the one under the finger is the one whose head and hand are
    // nearest it on screen. A classmate in front with no hand up is not seen through: the
    // caller picks the student only when that student's hand is up.
    AskTheClassStudent* under = nullptr;
    float best = 0;
    for (const RaycastHit& hit : Physics::RaycastAll(cam->ScreenPointToRay(screen))) {
        Object* o = hit.gameObject();
        AskTheClassStudent* st = o ? o->GetComponentInParent<AskTheClassStudent>() : nullptr;
        if (!st || std::find(students.begin(), students.end(), Ref<AskTheClassStudent>(st)) == students.end())
            continue;
        glm::vec3 head = cam->WorldToScreenPoint(st->TapPoint());
        float d = glm::length(glm::vec2(head) - screen);
        if (!under || d < best) under = st, best = d;
    }
    return under;
}

bool AskTheClassLevel::TutorialRunning() {
    GameManager* gm = GameManager::Instance.get();
    return gm && gm->IsTutorial(true);
}

void AskTheClassLevel::PickStudent(AskTheClassStudent* picked) {
    if (!picked || finished_) return;
    currentPickedStudent = Ref<AskTheClassStudent>(picked);
    canPickStudent = false;
    answering_ = true;

    for (auto& s : students) {
        AskTheClassStudent* st = s.get();
        if (!st) continue;
        if (st != picked) st->Sit(false);
        if (Object* a = st->arrow.get()) a->SetActive(false);
    }

    Ref<AskTheClassLevel> self(this);
    Ref<AskTheClassStudent> who(picked);
    talkSeq.Kill();
    talkSeq = Tweens::Sequence()
                  .AppendCallback([self, who] {
                      AskTheClassLevel* l = self.get();
                      if (l && who) l->SetFace(who.get(), l->talkingExpressions, Expression::Mouth);
                  })
                  .AppendInterval(kTalkFaceSeconds)
                  .SetLoops(-1)
                  .SetUpdate(true)
                  .SetOwner(TweenLink(this));

    if (Object* cam = picked->answerCam.get()) cam->SetActive(true);

    tutorialPick_ = TutorialRunning();
    if (tutorialPick_) {
        const Question* q = CurrentQuestion();
        if (q && tutorialIndex < static_cast<int>(q->answers.size()) &&
            !q->answers[tutorialIndex].answerStatement.empty()) {
            const Answer& scripted = q->answers[tutorialIndex];
            // Swap with whoever holds the scripted answer, so the class keeps every answer
            // (the right one above all) for the picks after the hints.
            for (auto& s : students) {
                AskTheClassStudent* st = s.get();
                if (st && st != picked && st->answer.answerStatement == scripted.answerStatement &&
                    st->answer.isCorrect == scripted.isCorrect) {
                    st->answer = picked->answer;
                    break;
                }
            }
            picked->answer = scripted;
        } else {
            Log::WarnOnce("ask-tutorial-index", "AskTheClassLevel: question " + std::to_string(currentQuestion) +
                                                    " has no answer " + std::to_string(tutorialIndex) +
                                                    " for the tutorial; the student says the answer handed out");
        }
    }

    Tween::DelayedCall(
        kAnswerDelay,
        [self, who] {
            AskTheClassLevel* l = self.get();
            AskTheClassStudent* st = who.get();
            if (!l || !st) return;
            st->GiveAnswer([self] {
                if (AskTheClassLevel* lv = self.get()) lv->ShowMarkControls(lv->tutorialPick_);
            });
        },
        true, TweenLink(this));
}

void AskTheClassLevel::ShowMarkControls(bool tutorial) {
    if (!answering_ || finished_) return;
    int panels = static_cast<int>(tutorialUi.size());
    if (tutorial && tutorialIndex < panels) {
        if (Object* hint = tutorialUi[tutorialIndex].get()) hint->SetActive(true);
        ++tutorialIndex;
        if (tutorialIndex >= panels)
            if (GameManager* gm = GameManager::Instance.get()) gm->IsTutorial(false);
    } else {
        if (tutorial) {
            // No hint panel left to show: the buttons take over rather than leaving no control.
            if (GameManager* gm = GameManager::Instance.get()) gm->IsTutorial(false);
        }
        for (const Ref<Button>& b : {RightButton, WrongButton}) {
            Button* btn = b.get();
            if (!btn) continue;
            Object* o = btn->gameObject();
            Tweens::Kill(TweenLink(o));
            // Pops from half size, so the button takes a tap from its first frame.
            o->transform.localScale = glm::vec3(0.5f);
            o->SetActive(true);
            Tweens::Scale(o->transform, 1.0f, kButtonPopSeconds).SetEase(Ease::OutBack).SetUpdate(true);
        }
    }
    canGiveAnswer = true;
}

// --- marking ---

void AskTheClassLevel::OnMarkButton(bool mark) {
    if (!AdsManager::interactable) return;
    MarkingAnswer(mark);
}

void AskTheClassLevel::MarkingAnswer(bool mark) {
    if (!canGiveAnswer) return;
    canGiveAnswer = false;
    talkSeq.Kill();
    talkSeq = Tween();
    AskTheClassStudent* st = currentPickedStudent.get();
    answering_ = false;
    if (!st) return;
    feedback_ = true;

    st->ReactToMarking(mark);
    // The face follows the teacher's mark, not the truth.
    SetFace(st, mark ? correctAnswerExpressions : wrongAnswerExpressions, mark ? Expression::Happy : Expression::Sad);

    bool rightJudgement = mark == st->answer.isCorrect;
    bool accepted = rightJudgement && st->answer.isCorrect;
    glm::vec3 studentPos = st->gameObject()->transform.Position();

    if (Image* border = fadeScreenBorder.get()) {
        Tweens::Kill(TweenLink(border));
        UiTweens::DOColor(border, rightJudgement ? rightColor : wrongColor, kBorderSeconds).SetUpdate(true);
    }
    if (ParticleSystem* fx = (rightJudgement ? smileyParticle : questionMarkParticle).get()) {
        // In front of the student (z + 1) at the burst's own height; it also takes the
        // student's x, or a student at the side would burst outside the close-up.
        glm::vec3 p = fx->transform().Position();
        p.x = studentPos.x;
        p.z = studentPos.z + 1;
        fx->transform().SetPosition(p);
        fx->Play();
    }

    if (rightJudgement) {
        SoundManager::PlaySfx(correctAnswerAudioClip);
        if (accepted) {
            ++correctChoices;
            SoundManager::PlaySfx(kidsClapAudioClip);
        }
    } else {
        SoundManager::PlaySfx(wrongAnswerAudioClip);
    }

    Ref<AskTheClassLevel> self(this);
    Ref<AskTheClassStudent> who(st);
    bool anotherStudent = rightJudgement && !accepted;
    Tween::DelayedCall(
        kFeedbackSeconds,
        [self, who, accepted, anotherStudent] {
            AskTheClassLevel* l = self.get();
            if (!l) return;
            l->feedback_ = false;
            if (accepted)
                if (AskTheClassStudent* s = who.get()) l->SetFace(s, l->idleExpressions, Expression::Idle);
            if (anotherStudent) l->PickAnotherStudent();
            else l->FinishQuestion();
            l->HideMarkButtons();
        },
        true, TweenLink(this));
}

void AskTheClassLevel::FinishQuestion() {
    if (currentQuestion + 1 >= static_cast<int>(questions.size())) LevelFinished();
    else AskNextQuestion();
}

void AskTheClassLevel::HideMarkButtons() {
    if (Image* border = fadeScreenBorder.get()) {
        Tweens::Kill(TweenLink(border));
        border->color = Color(rightColor.r, rightColor.g, rightColor.b, 0);
    }
    for (const Ref<Button>& b : {RightButton, WrongButton}) {
        Button* btn = b.get();
        if (!btn) continue;
        Object* o = btn->gameObject();
        Ref<Object> ref(o);
        Tweens::Kill(TweenLink(o));
        Tweens::Scale(o->transform, 0.0f, kButtonShrinkSeconds)
            .SetEase(Ease::InBack)
            .SetUpdate(true)
            .OnComplete([ref] {
                if (Object* obj = ref.get()) {
                    obj->SetActive(false);
                    obj->transform.localScale = glm::vec3(1);
                }
            });
    }
}

void AskTheClassLevel::PickAnotherStudent() {
    if (finished_) return;
    if (AskTheClassStudent* st = currentPickedStudent.get()) {
        st->Sit(true);
        SetFace(st, idleExpressions, Expression::Idle);
    }
    currentPickedStudent.reset();
    canPickStudent = true;
    bool anyHand = false;
    for (size_t i = 0; i < students.size(); ++i) {
        AskTheClassStudent* st = students[i].get();
        if (!st || st->answer.answerStatement.empty()) continue;
        anyHand = true;
        st->RaiseHandsAfter(static_cast<float>(i) * kHandStagger);
    }
    if (!anyHand) {
        // Every answer left has been rejected (a question without a right answer): no hand
        // would ever rise again, so the question is lost instead of the class waiting for ever.
        Log::WarnOnce("ask-no-hands", "AskTheClassLevel: question " + std::to_string(currentQuestion) +
                                          " has no answer left to give; moving on");
        canPickStudent = false;
        FinishQuestion();
    }
}

void AskTheClassLevel::AskNextQuestion() {
    int n = static_cast<int>(questions.size());
    if (Image* f = schoolBellFiller.get(); f && n > 0)
        UiTweens::DOFillAmount(f, static_cast<float>(currentQuestion + 1) / static_cast<float>(n), 0.5f).SetUpdate(true);
    ++currentQuestion;
    for (auto& s : students)
        if (AskTheClassStudent* st = s.get()) {
            st->Sit(true);
            SetFace(st, idleExpressions, Expression::Idle);
        }
    currentPickedStudent.reset();
    AskTheClassButton();
}

// --- the end ---

void AskTheClassLevel::LevelFinished() {
    if (finished_) return;
    finished_ = true;
    canPickStudent = canGiveAnswer = false;
    answering_ = asking_ = false;
    talkSeq.Kill();
    talkSeq = Tween();
    // The bubbles and arrows sit on screen, not in the room: they go before the camera turns.
    for (auto& s : students)
        if (AskTheClassStudent* st = s.get()) {
            if (Object* b = st->speechBubble.get()) b->SetActive(false);
            if (Object* a = st->arrow.get()) a->SetActive(false);
        }

    int n = static_cast<int>(questions.size());
    Grading grading{n, n, "Excellent", " questions answered correctly.", levelCompleteAudioClip};
    grading.teacherDelay = kTeacherReaction;
    CompleteGraded(grading);

    if (correctChoices >= 1) {
        const float shocked = kTeacherReaction + kShockedAfter;
        After(shocked, [this] {
            if (Teacher* t = ChosenTeacher()) t->SetExpression(Expression::Shocked);
        }, true);
        After(shocked + kCheerAfterShocked, [this] {
            SoundManager::PlaySfx(GameData::GetCharacterType() == CharacterType::Male ? maleHurrayAudioClip
                                                                                   : femaleHurrayAudioClip);
        }, true);
        After(shocked + kHappyAfterShocked, [this] {
            if (Teacher* t = ChosenTeacher()) t->SetExpression(Expression::Happy);
        }, true);
    }
    After(kPanelDelay, [this] {
        if (Object* b = questionBanner.get()) b->SetActive(false);
    }, true);
}

// --- faces ---

Expression AskTheClassLevel::Pick(const std::vector<Expression>& faces, Expression fallback) const {
    if (faces.empty()) return fallback;
    return faces[Random::Range(0, static_cast<int>(faces.size()))];
}

void AskTheClassLevel::SetFace(AskTheClassStudent* s, const std::vector<Expression>& faces, Expression fallback) const {
    if (!s) return;
    Expression e = Pick(faces, fallback);
    if (StudentModel* m = s->model.get()) m->SetExpression(e);
}

// --- what is on screen ---

AskTheClassView AskTheClassLevel::View() const {
    AskTheClassView v;
    v.question = currentQuestion;
    v.questionCount = static_cast<int>(questions.size());
    v.correctChoices = correctChoices;
    if (const Question* q = CurrentQuestion()) v.questionText = q->questionStatement;

    if (finished_) v.phase = AskTheClassView::Phase::Finished;
    else if (feedback_) v.phase = AskTheClassView::Phase::Feedback;
    else if (canGiveAnswer) v.phase = AskTheClassView::Phase::Marking;
    else if (answering_) v.phase = AskTheClassView::Phase::Answering;
    else if (canPickStudent) v.phase = AskTheClassView::Phase::Picking;
    else if (asking_) v.phase = AskTheClassView::Phase::Asking;
    else v.phase = AskTheClassView::Phase::Waiting;

    Object* ask = askTheClassQuestionButton.get();
    v.askButtonLive = Live(ask) && !asking_ && !finished_ && AdsManager::interactable;
    v.askButton = UiCentreOf(ask);

    Camera* cam = ViewCamera();
    if (cam) {
        if (auto* brain = cam->GetComponent<CameraBrain>()) v.cameraSettled = !brain->IsBlending();
        if (canPickStudent)
            for (size_t i = 0; i < students.size(); ++i) {
                AskTheClassStudent* st = students[i].get();
                if (!st || !st->HandRaised) continue;
                // The head and raised hand, or a little off them if another student
                // wins there: a point that a tap really routes to this student.
                for (float up : {0.0f, 0.15f, -0.2f, 0.3f}) {
                    glm::vec3 p = cam->WorldToScreenPoint(st->TapPoint() + glm::vec3(0, up, 0));
                    if (p.z <= 0 || StudentAt({p.x, p.y}) != st) continue;
                    v.raisedHands.push_back({static_cast<int>(i), {p.x, p.y}});
                    break;
                }
            }
    }

    if (AskTheClassStudent* st = currentPickedStudent.get(); st && (canGiveAnswer || feedback_)) {
        v.answerShown = true;
        v.answerText = st->answer.answerStatement;
        v.answerIsCorrect = st->answer.isCorrect;
    }

    if (canGiveAnswer) {
        // A live hint panel carries its own pair of controls ("RightButton", "WrongButton").
        for (const Ref<Object>& h : tutorialUi) {
            Object* hint = h.get();
            if (!Live(hint)) continue;
            Object* r = hint->FindDeep("RightButton");
            Object* w = hint->FindDeep("WrongButton");
            if (r && w) {
                v.tutorialHint = true;
                v.rightButton = UiCentreOf(r);
                v.wrongButton = UiCentreOf(w);
            }
        }
        if (!v.tutorialHint && RightButton && WrongButton && Live(RightButton->gameObject()) &&
            Live(WrongButton->gameObject())) {
            v.rightButton = UiCentreOf(RightButton->gameObject());
            v.wrongButton = UiCentreOf(WrongButton->gameObject());
            v.markLive = true;
        }
        if (v.tutorialHint) v.markLive = true;
        if (!AdsManager::interactable) v.markLive = false;
    }
    return v;
}

// --- the state dump ---

namespace {
const char* PhaseWord(AskTheClassView::Phase p) {
    switch (p) {
        case AskTheClassView::Phase::Waiting: return "waiting";
        case AskTheClassView::Phase::Asking: return "asking";
        case AskTheClassView::Phase::Picking: return "picking";
        case AskTheClassView::Phase::Answering: return "answering";
        case AskTheClassView::Phase::Marking: return "marking";
        case AskTheClassView::Phase::Feedback: return "feedback";
        case AskTheClassView::Phase::Finished: return "finished";
    }
    return "unknown";
}
}  // namespace

std::string AskTheClassLevel::Phase() const {
    std::string base = Level::Phase();
    return base == "complete" ? base : PhaseWord(View().phase);
}

nlohmann::json AskTheClassLevel::Describe() const {
    nlohmann::json d = Level::Describe();
    AskTheClassView v = View();
    d["question"] = v.question;
    d["questionCount"] = v.questionCount;
    d["questionText"] = v.questionText;
    d["askButtonLive"] = v.askButtonLive;
    d["askButton"] = JsonPoint(v.askButton);
    nlohmann::json hands = nlohmann::json::array();
    for (const auto& h : v.raisedHands) hands.push_back({{"seat", h.seat}, {"point", JsonPoint(h.point)}});
    d["raisedHands"] = hands;
    d["answerShown"] = v.answerShown;
    d["answerText"] = v.answerText;
    d["answerIsCorrect"] = v.answerIsCorrect;
    d["markLive"] = v.markLive;
    d["tutorialHint"] = v.tutorialHint;
    d["rightButton"] = JsonPoint(v.rightButton);
    d["wrongButton"] = JsonPoint(v.wrongButton);
    d["cameraSettled"] = v.cameraSettled;
    return d;
}
