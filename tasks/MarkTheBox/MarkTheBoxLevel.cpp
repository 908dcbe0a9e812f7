#include "tasks/MarkTheBox/MarkTheBoxLevel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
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
#include "tasks/MarkTheBox/MarkImage.h"
#include "tasks/MarkTheBox/MarkTheBoxLevelValues.h"
#include "tasks/MarkTheBox/MarkTheBoxStudent.h"
#include "tasks/MarkTheBox/TestPaper.h"
#include "tasks/Shared/LevelKit.h"

namespace {
constexpr float kTeacherDelay = 0.5f;
constexpr float kShockedAfter = 0.8f;
constexpr float kCheerAfterShocked = 0.5f;
constexpr float kHappyAfterShocked = 0.8f;

void CopyPose(Object& to, Object& from) {
    if (auto* rt = from.GetComponent<RectTransform>()) rt->UpdateLayout();
    to.transform.SetPositionAndRotation(from.transform.Position(), from.transform.Rotation());
    to.transform.localScale = from.transform.localScale;
}
}  // namespace

MarkTheBoxStudent* MarkTheBoxLevel::currentStudent() const {
    if (currentStudentIndex < 0 || currentStudentIndex >= static_cast<int>(students.size())) return nullptr;
    return students[currentStudentIndex].get();
}

bool MarkTheBoxLevel::TutorialRunning() const {
    GameManager* gm = GameManager::Instance.get();
    return gm && gm->IsTutorial(true);
}

// --- start ---

void MarkTheBoxLevel::StartLevel() {
    Level::StartLevel();
    auto values = std::dynamic_pointer_cast<MarkTheBoxLevelValues>(LevelValues);
    if (values) {
        testSheetsData = values->testSheetsData;
        if (Text* t = paperTitle.get(); t && !values->subject.empty()) {
            std::string s = values->subject;
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
            t->text = s + " TEST";
        }
    } else {
        Log::Warning("MarkTheBoxLevel: the slot has no exam sheets; the level ends at the start button");
        testSheetsData.clear();
    }
    currentStudentIndex = 0;
    currentTutorialIndex = 0;
    correctChoices = 0;
    canShowPaper = true;
    started_ = paperOut_ = settled_ = reacting_ = finished_ = false;
    if (Image* f = schoolBellFiller.get()) f->SetFillAmount(0);
    if (Object* p = testPaperObj.get()) p->SetActive(false);
    for (const Ref<Object>& h : tutorialUI)
        if (Object* o = h.get()) o->SetActive(false);
    SpawnStudents();
}

void MarkTheBoxLevel::SpawnStudents() {
    Object* anchor = studentCheckingPos.get();
    if (!anchor || !studentPrefab) return;
    // The queue runs from the desk along the level's forward axis.
    const glm::vec3 forward = gameObject()->transform.Forward();
    const glm::vec3 base = anchor->transform.Position();
    const glm::quat rot = anchor->transform.Rotation();
    for (size_t i = 0; i < testSheetsData.size(); ++i) {
        Object* o = Instantiate(studentPrefab, base + static_cast<float>(i) * studentPosGap * forward, rot,
                                studentParent ? studentParent.get() : gameObject());
        if (o) o->name = "Student" + std::to_string(i);
        students.emplace_back(o ? o->GetComponent<MarkTheBoxStudent>() : nullptr);
    }
    std::vector<Object*> anchors;
    for (auto& s : students) {
        MarkTheBoxStudent* st = s.get();
        anchors.push_back(st ? (st->modelPos ? st->modelPos.get() : st->gameObject()) : nullptr);
    }
    std::vector<StudentModel*> models = StudentCasting::Cast(anchors, studentAnimController);
    for (size_t i = 0; i < students.size(); ++i) {
        MarkTheBoxStudent* st = students[i].get();
        if (!st) continue;
        StudentModel* m = i < models.size() ? models[i] : nullptr;
        st->model = Ref<StudentModel>(m);
        Log::Info("MarkTheBox: " + std::string(m ? m->gameObject()->name : "(no look)") + " for " +
                  st->gameObject()->name + " at " + (anchors[i] ? anchors[i]->name : std::string("?")));
        if (m) {
            m->SetExpression(Random::Range(0, 3) == 1 ? Expression::Nerd : Expression::Idle);
            if (Object* paper = m->paperInHand.get()) paper->SetActive(false);
        }
    }
}

// --- handing over ---

void MarkTheBoxLevel::TapToStartButton() {
    if (!AdsManager::interactable) return;
    // Works once: a second press during a reaction would hand the same sheet over again.
    if (started_) return;
    started_ = true;
    SoundManager::PlayButtonClick();
    if (Object* b = startButton.get()) b->SetActive(false);
    if (testSheetsData.empty()) {
        LevelFinished();
        return;
    }
    StartStudentAction();
}

void MarkTheBoxLevel::StartStudentAction() {
    Log::Info("PaperAnim");
    if (!canShowPaper || reacting_ || finished_ || !currentStudent()) return;
    SetPaper();
    if (MarkTheBoxStudent* st = currentStudent()) st->GivePaper();
    canShowPaper = false;
    paperOut_ = true;
    settled_ = false;
    Ref<MarkTheBoxLevel> self(this);
    After(
        kFlyDelay,
        [self] {
            MarkTheBoxLevel* l = self.get();
            Object* paper = l ? l->testPaperObj.get() : nullptr;
            Object* from = l ? l->testPaperStartPos.get() : nullptr;
            Object* to = l ? l->testPaperEndPos.get() : nullptr;
            if (!paper || !from || !to) {
                if (l) l->PaperArrived();
                return;
            }
            CopyPose(*paper, *from);
            paper->SetActive(true);
            if (auto* rt = to->GetComponent<RectTransform>()) rt->UpdateLayout();
            Tweens::Kill(TweenLink(paper));
            Tweens::Move(paper->transform, to->transform.Position(), kFlySeconds).SetUpdate(true);
            Tweens::Rotate(paper->transform, to->transform.EulerAngles(), kFlySeconds).SetUpdate(true);
            Tweens::Scale(paper->transform, to->transform.localScale, kFlySeconds)
                .SetUpdate(true)
                .OnComplete([self] {
                    if (MarkTheBoxLevel* lv = self.get()) lv->PaperArrived();
                });
        },
        true);
}

void MarkTheBoxLevel::SetPaper() {
    TestPaper* paper = testPaper.get();
    if (!paper || currentStudentIndex >= static_cast<int>(testSheetsData.size())) return;
    paper->testData = testSheetsData[currentStudentIndex];
    paper->SetUp();
}

void MarkTheBoxLevel::PaperArrived() {
    settled_ = true;
    if (!TutorialRunning()) return;
    if (currentTutorialIndex < static_cast<int>(tutorialUI.size())) {
        ShowHint(currentTutorialIndex, true);
        ++currentTutorialIndex;
    } else {
        EndTutorial();
    }
}

// --- hints ---

void MarkTheBoxLevel::ShowHint(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(tutorialUI.size())) return;
    if (Object* o = tutorialUI[index].get()) o->SetActive(on);
}

void MarkTheBoxLevel::EndTutorial() {
    // The hints ran out: the last one goes and no slot runs as a tutorial any more.
    ShowHint(currentTutorialIndex - 1, false);
    if (GameManager* gm = GameManager::Instance.get()) gm->IsTutorial(false);
    Prefs::SetInt("Tutorial", 1);
}

void MarkTheBoxLevel::TutorialStep() {
    if (finished_) return;
    if (!TutorialRunning()) {
        ShowHint(currentTutorialIndex, false);
        return;
    }
    if (currentTutorialIndex >= static_cast<int>(tutorialUI.size())) {
        EndTutorial();
        return;
    }
    ShowHint(currentTutorialIndex - 1, false);
    ShowHint(currentTutorialIndex, true);
    ++currentTutorialIndex;
}

// --- the verdict ---

int MarkTheBoxLevel::StampIndex(bool isHappy, int checkmarkNum, bool single) const {
    const int n = static_cast<int>(grades.size());
    if (n == 0) return -1;
    int i = single ? (isHappy ? n - 1 : 0) : checkmarkNum;
    return std::clamp(i, 0, n - 1);
}

void MarkTheBoxLevel::PaperMarked(bool isGood, bool isHappy, int checkmarkNum, bool single) {
    // One report per sheet handed over: a second would pay twice and read past the last sheet.
    if (!paperOut_ || finished_) return;
    paperOut_ = false;
    settled_ = false;
    reacting_ = true;
    canShowPaper = true;
    if (isGood) ++correctChoices;

    lastStamp = StampIndex(isHappy, checkmarkNum, single);
    if (lastStamp >= 0)
        if (TweenAnimation* stamp = grades[lastStamp].get()) {
            stamp->gameObject()->SetActive(true);
            stamp->RestartById("Open");
        }

    Ref<MarkTheBoxLevel> self(this);
    Ref<MarkTheBoxStudent> who(currentStudent());
    Object* paper = testPaperObj.get();
    Object* from = testPaperStartPos.get();
    Tween seq = Tweens::Sequence();
    if (paper && from) {
        if (auto* rt = from->GetComponent<RectTransform>()) rt->UpdateLayout();
        Tweens::Kill(TweenLink(paper));
        seq.Append(Tweens::Move(paper->transform, from->transform.Position(), kBackSeconds));
        seq.Join(Tweens::Rotate(paper->transform, from->transform.EulerAngles(), kBackSeconds));
        seq.Join(Tweens::Scale(paper->transform, from->transform.localScale, kBackSeconds));
    }
    seq.AppendCallback([self, who, isHappy] {
        MarkTheBoxLevel* l = self.get();
        if (!l) return;
        if (Object* p = l->testPaperObj.get()) p->SetActive(false);
        MarkTheBoxStudent* st = who.get();
        if (st && st->model)
            if (Object* inHand = st->model->paperInHand.get()) inHand->SetActive(true);
        l->React(st, isHappy);
    });
    seq.AppendInterval(kReactSeconds);
    if (MarkTheBoxStudent* st = who.get()) {
        const glm::vec3 side = gameObject()->transform.Right();
        seq.Append(Tweens::Move(st->gameObject()->transform, st->gameObject()->transform.Position() + side * kWalkDistance,
                                kWalkSeconds));
    }
    seq.AppendInterval(kAfterWalk);
    seq.AppendCallback([self, who] {
        MarkTheBoxLevel* l = self.get();
        if (!l) return;
        if (MarkTheBoxStudent* st = who.get()) st->gameObject()->SetActive(false);
        ++l->currentStudentIndex;
        const glm::vec3 forward = l->gameObject()->transform.Forward();
        for (const Ref<MarkTheBoxStudent>& s : l->students)
            if (MarkTheBoxStudent* q = s.get()) {
                Transform& t = q->gameObject()->transform;
                Tweens::Move(t, t.Position() - forward * l->studentPosGap, kQueueSeconds).SetUpdate(true);
            }
        const int n = static_cast<int>(l->students.size());
        if (Image* f = l->schoolBellFiller.get(); f && n > 0)
            UiTweens::DOFillAmount(f, static_cast<float>(l->currentStudentIndex) / static_cast<float>(n), 0.4f)
                .SetUpdate(true);
    });
    seq.AppendInterval(kAfterQueue);
    seq.AppendCallback([self] {
        MarkTheBoxLevel* l = self.get();
        if (!l) return;
        l->reacting_ = false;
        if (l->currentStudentIndex >= static_cast<int>(l->students.size())) l->LevelFinished();
        else l->StartStudentAction();
    });
    seq.SetUpdate(true).SetOwner(TweenLink(this));
}

void MarkTheBoxLevel::React(MarkTheBoxStudent* st, bool isHappy) {
    StudentModel* m = st ? st->model.get() : nullptr;
    if (!m) return;
    if (Animator* a = m->animator.get()) a->SetBool(isHappy ? "Happy" : "Sad", true);
    m->SetExpression(isHappy ? Expression::HappyTeeth : Expression::Shocked);
    Ref<StudentModel> face(m);
    After(
        0.4f,
        [this, face, isHappy] {
            if (!face) return;
            if (isHappy) {
                After(
                    1.5f,
                    [face] {
                        if (StudentModel* f = face.get()) f->SetExpression(Expression::Happy);
                    },
                    true);
            } else {
                face->SetExpression(Expression::TeethFace);
                const bool mouth = Random::Range(0, 2) == 1;
                After(
                    1.0f,
                    [face, mouth] {
                        if (StudentModel* f = face.get()) f->SetExpression(mouth ? Expression::Mouth : Expression::Sad);
                    },
                    true);
            }
        },
        true);
}

// --- the end ---

void MarkTheBoxLevel::LevelFinished() {
    if (finished_) return;
    finished_ = true;
    Prefs::SetInt("Tutorial", 1);
    for (const Ref<Object>& h : tutorialUI)
        if (Object* o = h.get()) o->SetActive(false);
    const int n = static_cast<int>(testSheetsData.size());
    Grading g;
    g.itemCount = n;
    g.fullCount = static_cast<int>(students.size());
    g.topWord = "Perfect";
    g.phrase = " exams answered correctly.";
    g.completeSound = levelCompleteAudioClip;
    g.teacherDelay = kTeacherDelay;
    // The view turns to the teacher with the bell; the teacher shows up once it has turned.
    if (Object* cam = teacherCam.get()) cam->SetActive(true);
    CompleteGraded(g);
    After(
        kTeacherDelay,
        [this] {
            if (Object* h = hands.get()) h->SetActive(false);
        },
        true);
    if (correctChoices >= 1) {
        const float shocked = kTeacherDelay + kShockedAfter;
        After(
            shocked,
            [this] {
                if (Teacher* t = ChosenTeacher()) t->SetExpression(Expression::Shocked);
            },
            true);
        After(
            shocked + kCheerAfterShocked,
            [this] {
                SoundManager::PlaySfx(GameData::GetCharacterType() == CharacterType::Male ? maleHurrayAudioClip
                                                                                       : femaleHurrayAudioClip);
            },
            true);
        After(
            shocked + kHappyAfterShocked,
            [this] {
                if (Teacher* t = ChosenTeacher()) t->SetExpression(Expression::Happy);
            },
            true);
    }
}

// --- what is on screen ---

MarkTheBoxView MarkTheBoxLevel::View() const {
    MarkTheBoxView v;
    v.sheet = currentStudentIndex;
    v.sheetCount = static_cast<int>(testSheetsData.size());
    v.correctChoices = correctChoices;
    TestPaper* paper = testPaper.get();
    if (finished_) v.phase = MarkTheBoxView::Phase::Finished;
    else if (reacting_) v.phase = MarkTheBoxView::Phase::Reacting;
    else if (paperOut_ && paper && paper->evaluated()) v.phase = MarkTheBoxView::Phase::Judged;
    else if (paperOut_ && settled_) v.phase = MarkTheBoxView::Phase::Marking;
    else if (paperOut_) v.phase = MarkTheBoxView::Phase::HandOver;
    else v.phase = MarkTheBoxView::Phase::Waiting;

    Object* start = startButton.get();
    v.startLive = !started_ && Live(start) && AdsManager::interactable;
    if (start)
        if (auto* rt = start->GetComponent<RectTransform>()) v.startButton = rt->ScreenCenter();
    v.paperSettled = settled_;

    if (paper && paperOut_ && Live(testPaperObj.get())) {
        const int n = paper->BoxCount();
        for (int i = 0; i < n; ++i) {
            MarkImage* box = paper->markImages[i].get();
            if (!box) continue;
            MarkTheBoxView::Box b;
            b.path = box->gameObject()->Path();
            if (auto* rt = box->gameObject()->GetComponent<RectTransform>()) {
                Rect r = rt->ScreenBounds();
                b.centre = rt->ScreenCenter();
                b.size = r.size();
            }
            b.label = paper->testData.testSheetAnswers[i].label;
            b.deserveTick = paper->testData.testSheetAnswers[i].isCorrect;
            b.state = MarkImage::StateName(box->state());
            if (box->check) b.mark = box->mark ? "tick" : "cross";
            b.strokes = static_cast<int>(box->lineRendererList.size());
            v.boxes.push_back(std::move(b));
        }
        if (Live(paper->perfectMarking.get())) v.banner = "perfect";
        else if (Live(paper->badMarking.get())) v.banner = "bad";
    }
    for (const Ref<Object>& h : tutorialUI) {
        Object* o = h.get();
        if (!Live(o)) continue;
        std::string all;
        std::vector<Text*> texts = o->GetComponentsInChildren<Text>();
        for (Text* t : texts) all += (all.empty() ? "" : " / ") + t->text;
        v.hints.push_back(all);
    }
    return v;
}

std::string MarkTheBoxLevel::Phase() const {
    if (Object* panel = LevelCompletePanel.get(); panel && panel->activeInHierarchy()) return "complete";
    switch (View().phase) {
        case MarkTheBoxView::Phase::Waiting: return "waiting";
        case MarkTheBoxView::Phase::HandOver: return "handover";
        case MarkTheBoxView::Phase::Marking: return "marking";
        case MarkTheBoxView::Phase::Judged: return "judged";
        case MarkTheBoxView::Phase::Reacting: return "reacting";
        case MarkTheBoxView::Phase::Finished: return "finished";
    }
    return "playing";
}

nlohmann::json MarkTheBoxLevel::Describe() const {
    nlohmann::json d = Level::Describe();
    MarkTheBoxView v = View();
    d["sheet"] = v.sheet;
    d["sheetCount"] = v.sheetCount;
    d["startLive"] = v.startLive;
    d["startButton"] = {v.startButton.x, v.startButton.y};
    d["paperSettled"] = v.paperSettled;
    d["banner"] = v.banner;
    nlohmann::json boxes = nlohmann::json::array();
    for (const auto& b : v.boxes)
        boxes.push_back({{"path", b.path},
                         {"centre", {b.centre.x, b.centre.y}},
                         {"size", {b.size.x, b.size.y}},
                         {"label", b.label},
                         {"deserves", b.deserveTick ? "tick" : "cross"},
                         {"state", b.state},
                         {"mark", b.mark},
                         {"strokes", b.strokes}});
    d["boxes"] = boxes;
    d["hints"] = v.hints;
    d["stamp"] = lastStamp;
    if (Object* panel = LevelCompletePanel.get(); panel && panel->activeInHierarchy())
        d["panel"] = {{"grade", goodBadText ? goodBadText->text : ""},
                      {"correct", correctChoicesText ? correctChoicesText->text : ""},
                      {"reward", rewardText ? rewardText->text : ""}};
    return d;
}

std::vector<Level::RequiredRef> MarkTheBoxLevel::RequiredReferences() const {
    auto refs = Level::RequiredReferences();
    refs.push_back({"studentPrefab", static_cast<bool>(studentPrefab)});
    refs.push_back({"studentCheckingPos", bool(studentCheckingPos)});
    refs.push_back({"testPaperStartPos", bool(testPaperStartPos)});
    refs.push_back({"testPaperEndPos", bool(testPaperEndPos)});
    refs.push_back({"testPaper", bool(testPaper)});
    refs.push_back({"testPaperObj", bool(testPaperObj)});
    refs.push_back({"hands", bool(hands)});
    refs.push_back({"startButton", bool(startButton)});
    refs.push_back({"grades", !grades.empty()});
    refs.push_back({"tutorialUI", !tutorialUI.empty()});
    return refs;
}
