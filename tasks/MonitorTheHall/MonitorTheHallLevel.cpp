/*
 * Runs a hall patrol in which the camera walks to one student after another and the player lets
 * each go, sends them to the office or uses a tool. StartLevel hands out the task lists and casts
 * the models; StartMonitoring begins the first walk. MoveToStudent opens the choice, a button or a
 * finished tool calls Judge, and NextStudent either returns to MoveToStudent or ends in
 * LevelFinished. The flags walking_, choiceOpen_, judged_ and finished_ are shared by these steps:
 * they decide which taps count and what View reports.
 */
#include "tasks/MonitorTheHall/MonitorTheHallLevel.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "flags/FbRemoteValues.h"
#include "game/AdsManager.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/Settings.h"
#include "game/SoundManager.h"
#include "game/StudentCasting.h"
#include "game/StudentModel.h"
#include "game/Teacher.h"
#include "tasks/Shared/FireExtinguisher.h"
#include "tasks/Shared/HallStudents.h"
#include "tasks/Shared/StunGun.h"
#include "tasks/Shared/LevelKit.h"

namespace {
constexpr float kDefaultSpeed = 5;

template <class T>
bool Live(const Ref<T>& r) {
    return r && r->gameObject()->activeInHierarchy();
}
// Null when the student, its model or the animator is missing, so callers need a single test.
Animator* AnimOf(HallStudents* st) {
    StudentModel* m = st ? st->model.get() : nullptr;
    return m ? m->animator.get() : nullptr;
}
}  // namespace

// --- layout checks ---

std::string MonitorTheHallLevel::CheckLayout(const std::vector<HallStudentType>& types, size_t taskLists) {
    // Returns the first broken rule as text, or an empty string for a good layout. An empty hall
    // must be turned away first because types.back() is read below. Normal, Bully, Victim with two
    // task lists passes; the same hall with four lists is told to remove one.
    if (types.empty()) return "the hall has no students";
    if (taskLists > types.size())
        return "there are " + std::to_string(taskLists) + " task lists but only " + std::to_string(types.size()) +
               " students; remove " + std::to_string(taskLists - types.size());
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == HallStudentType::Bully && (i + 1 >= types.size() || types[i + 1] != HallStudentType::Victim))
            return "student " + std::to_string(i) + " is the bully but is not followed by the victim";
    if (types.back() == HallStudentType::Normal)
        return "the hall ends on a normal student; end it on the bully and the victim";
    return "";
}

// Victims are left out because the player makes no choice about them: Normal, Normal, Bully,
// Victim counts 3.
int MonitorTheHallLevel::JudgedCount() const {
    int n = 0;
    for (const Ref<HallStudents>& s : students)
        if (s && s->type != HallStudentType::Victim) ++n;
    return n;
}

// Null both for an index outside the list and for an empty entry. The index runs one past the end
// when the last student was a normal one, and MoveToStudent relies on null to end the patrol
// there.
HallStudents* MonitorTheHallLevel::currentStudent() const {
    if (currentStudentIndex < 0 || currentStudentIndex >= static_cast<int>(students.size())) return nullptr;
    return students[currentStudentIndex].get();
}

// --- start ---

void MonitorTheHallLevel::CheckSpeed() {
    // The comparison turns away zero, negatives and NaN; infinity needs the second test. Walk
    // times are a distance divided by this value.
    if (speed > 0 && std::isfinite(speed)) return;
    Log::Error("MonitorTheHallLevel: walking speed " + std::to_string(speed) +
               " would never arrive; give the template a speed above 0. Walking at " + std::to_string(kDefaultSpeed));
    speed = kDefaultSpeed;
}

// Resets the score and position, then prepares students, tools and dialogs. No walk starts here:
// that waits for StartMonitoring, which refuses to run until started_ is set.
void MonitorTheHallLevel::StartLevel() {
    Level::StartLevel();
    started_ = true;
    currentStudentIndex = 0;
    correctChoices = 0;
    CheckSpeed();

    auto values = std::dynamic_pointer_cast<MonitorTheHallLevelValues>(LevelValues);
    tasksData = values ? values->tasksData : std::vector<TaskData>{};
    if (!values) Log::Warning("MonitorTheHallLevel: the slot has no hall record; every student's list is empty");
    std::vector<HallStudentType> types;
    // An empty entry still takes a place, as Normal, so the positions named in the message match
    // those in `students`.
    for (const Ref<HallStudents>& s : students) types.push_back(s ? s->type : HallStudentType::Normal);
    if (std::string bad = CheckLayout(types, tasksData.size()); !bad.empty())
        Log::Error("MonitorTheHallLevel: " + bad + "; the patrol ends where the layout breaks");
    // Lists go to students by position. A student beyond the last list keeps the tasks it already
    // had.
    for (size_t i = 0; i < tasksData.size() && i < students.size(); ++i)
        if (HallStudents* st = students[i].get()) st->tasks = tasksData[i].tasks;

    SpawnStudents();

    // Each tool has two sets of icons, and the same flag drives both with opposite values, so one
    // set shows at a time.
    SetAllActive(sprayAdIcon, FbRemoteValues::sprayRewardAdEnabled);
    SetAllActive(sprayIcon, !FbRemoteValues::sprayRewardAdEnabled);
    SetAllActive(stunAdIcon, FbRemoteValues::stunRewardAdEnabled);
    SetAllActive(stunIcon, !FbRemoteValues::stunRewardAdEnabled);

    if (Image* f = schoolBellFiller.get()) f->SetFillAmount(0);
    if (StunGun* g = stunGun.get()) {
        // A tool must start switched off: View takes an enabled one to mean that the player is
        // using it.
        g->SetEnabled(false);
        Ref<MonitorTheHallLevel> self(this);
        // The handler goes through a Ref, so a completion that arrives after the level is gone
        // does nothing.
        g->onStunComplete.Add([self] {
            if (MonitorTheHallLevel* l = self.get()) l->StunComplete();
        });
    }
    if (FireExtinguisher* e = fireExtinguisher.get()) {
        e->SetEnabled(false);
        Ref<MonitorTheHallLevel> self(this);
        e->onSprayComplete.Add([self] {
            if (MonitorTheHallLevel* l = self.get()) l->SprayComplete();
        });
    }
    CloseUi();
}

// Casts a model for each student and ties student, model and level together. The anchor list gets
// an entry even for a missing student, which keeps models[i] matched to students[i].
void MonitorTheHallLevel::SpawnStudents() {
    std::vector<Object*> anchors;
    for (const Ref<HallStudents>& s : students) {
        HallStudents* st = s.get();
        // The model stands at modelPos when there is one, otherwise at the student's own object.
        anchors.push_back(st ? (st->modelPos ? st->modelPos.get() : st->gameObject()) : nullptr);
    }
    std::vector<StudentModel*> models = StudentCasting::Cast(anchors, studentAnimController);
    for (size_t i = 0; i < students.size(); ++i) {
        HallStudents* st = students[i].get();
        if (!st) continue;
        // Fewer models than students leaves the remainder with a null model, which AnimOf and Face
        // accept.
        StudentModel* m = i < models.size() ? models[i] : nullptr;
        st->model = Ref<StudentModel>(m);
        st->level = Ref<Level>(this);
        if (Animator* sa = st->skeletonAnim.get()) sa->SetRuntimeAnimatorController(studentAnimController);
        if (Animator* a = AnimOf(st)) {
            // This pose lasts until the camera sets out for the bully, when MoveToStudent clears
            // the flag.
            if (st->type == HallStudentType::Bully) a->SetBool("Bully", true);
            if (st->type == HallStudentType::Victim) a->SetBool("Victim", true);
        }
    }
}

// The level can go away in the middle of a walk, with the loop still playing.
void MonitorTheHallLevel::OnDestroy() { Footsteps(false); }

void MonitorTheHallLevel::Footsteps(bool on) {
    AudioSource* a = footStepLoop.get();
    if (!a) return;
    // Stopping comes before the settings test, so the loop can still be ended after effects were
    // switched off during a walk.
    if (!on) {
        a->Stop();
        return;
    }
    // A loop never starts with sound effects switched off.
    if (!Settings::isSfx() || a->isPlaying()) return;
    a->loop = true;
    a->Play();
}

// Does nothing without a student or model, so delayed calls can pass on whatever their Ref still
// holds.
void MonitorTheHallLevel::Face(HallStudents* st, Expression e) {
    if (StudentModel* m = st ? st->model.get() : nullptr) m->SetExpression(e);
}

// --- the walk ---

void MonitorTheHallLevel::StartMonitoring() {
    // The start button is hidden by the first accepted tap, so its being inactive turns away later
    // ones. A level with no start button assigned is not blocked by this test.
    if (!started_ || walking_ || finished_ || (startButton && !startButton->activeSelf())) return;
    if (!AdsManager::interactable) return;
    SoundManager::PlaySfx(clickAudioClip);
    if (Object* b = startButton.get()) b->SetActive(false);
    MoveToStudent();
}

// Walks the camera to the current student and opens the matching choice on arrival. It is also
// where the patrol ends when there is nobody to judge: past the end of the list, at an empty
// entry, at a victim, or without a camera.
void MonitorTheHallLevel::MoveToStudent() {
    HallStudents* st = currentStudent();
    Object* cam = playerCam.get();
    if (!st || !cam || st->type == HallStudentType::Victim) {
        if (!st && !finished_)
            Log::WarnOnce("hall-no-student", "MonitorTheHallLevel: no student " + std::to_string(currentStudentIndex) +
                                                 " to walk to; the patrol ends here");
        LevelFinished();
        return;
    }
    // Checked again for each walk because both branches below divide by speed.
    CheckSpeed();
    walking_ = true;
    // Cleared only now, so View goes on reporting the last student as judged through the turn back
    // to the hall.
    judged_ = false;
    Ref<MonitorTheHallLevel> self(this);
    Ref<HallStudents> who(st);
    Transform& ct = cam->transform;
    // Read once: the walk goes to where the student stands at this moment.
    glm::vec3 sp = st->gameObject()->transform.Position();

    if (st->type == HallStudentType::Normal) {
        // Travel is along z only, so distance over speed gives the duration: from z 10 to z -5 at
        // speed 5 takes 3 seconds.
        float walk = std::abs(ct.Position().z - sp.z) / speed;
        // A student at a greater x than the camera takes leftRot, others rightRot. If that
        // reference is unset, the camera keeps its present rotation.
        glm::quat turn = (sp.x > ct.Position().x ? leftRot : rightRot)
                             ? (sp.x > ct.Position().x ? leftRot : rightRot)->transform.Rotation()
                             : ct.Rotation();
        Tween seq = Tweens::Sequence();
        seq.Append(Tweens::MoveZ(ct, sp.z, walk).OnStart([self] {
            if (MonitorTheHallLevel* l = self.get()) l->Footsteps(true);
        }));
        seq.Append(Tweens::RotateQuaternion(ct, turn, kTurnSeconds).OnComplete([self, who] {
            MonitorTheHallLevel* l = self.get();
            HallStudents* s = who.get();
            if (!l || !s) return;
            s->PlayMove("FacePlayer");
            l->Face(s, Expression::TeethFace);
            // The footsteps go on through the turn and stop here, not at the end of the move.
            l->Footsteps(false);
        }));
        seq.AppendCallback([self, who] {
            MonitorTheHallLevel* l = self.get();
            HallStudents* s = who.get();
            if (!l || !s) return;
            l->walking_ = false;
            // The lines are filled in before the dialog shows, so the previous student's list does
            // not appear.
            l->FillDialog(*s);
            if (Object* b = l->normalStudentButtons.get()) b->SetActive(true);
            if (Object* d = l->studentTaskDialog.get()) d->SetActive(true);
            // From here on the verdict buttons are accepted. It is set last, when the controls are
            // already up.
            l->choiceOpen_ = true;
        });
        seq.SetUpdate(true).SetOwner(TweenLink(this));
        return;
    }

    // The bully: the camera stops short of it, still looking down the hall.
    if (Animator* a = AnimOf(st)) a->SetBool("Bully", false);
    // The offset is added to z whatever side the camera comes from, so the stopping point does not
    // depend on the direction of the walk.
    float stop = sp.z + kBullyStop;
    float walk = std::abs(ct.Position().z - stop) / speed;
    Tween seq = Tweens::Sequence();
    seq.Append(Tweens::MoveZ(ct, stop, walk)
                   .OnStart([self] {
                       if (MonitorTheHallLevel* l = self.get()) l->Footsteps(true);
                   })
                   .OnComplete([self] {
                       if (MonitorTheHallLevel* l = self.get()) l->Footsteps(false);
                   }));
    seq.AppendCallback([self, who] {
        MonitorTheHallLevel* l = self.get();
        HallStudents* s = who.get();
        if (!l || !s) return;
        // The choice opens here while the sequence runs on, so the player may already decide
        // before the victim leaves.
        l->walking_ = false;
        s->PlayMove("FacePlayer");
        l->Face(s, Expression::TeethFace);
        if (Object* b = l->bullyStudentButtons.get()) b->SetActive(true);
        if (Object* d = l->bullyStudentDialog.get()) d->SetActive(true);
        l->choiceOpen_ = true;
    });
    seq.AppendInterval(kVictimDelay);
    seq.AppendCallback([self] {
        MonitorTheHallLevel* l = self.get();
        if (!l) return;
        // Looked up by index when the delay is over. This stays correct because the index does not
        // advance after a bully: NextStudent ends the patrol instead.
        int next = l->currentStudentIndex + 1;
        HallStudents* victim = next < static_cast<int>(l->students.size()) ? l->students[next].get() : nullptr;
        if (!victim || victim->type != HallStudentType::Victim) return;   // no victim to run off
        victim->PlayMove("Escape");
        Ref<HallStudents> v(victim);
        // Gives the escape two seconds to play before the victim is hidden.
        l->After(
            2.0f,
            [v] {
                if (HallStudents* s = v.get()) s->gameObject()->SetActive(false);
            },
            true);
    });
    seq.SetUpdate(true).SetOwner(TweenLink(this));
}

void MonitorTheHallLevel::FillDialog(const HallStudents& st) {
    // Each student shows only its own lines: the unused ones are hidden, never left over
    // from the previous student.
    for (size_t i = 0; i < tasksTexts.size(); ++i) {
        // With two tasks and four text rows, rows 0 and 1 are filled and rows 2 and 3 are hidden.
        bool used = i < st.tasks.size();
        Text* t = tasksTexts[i].get();
        Image* bg = i < tasksBg.size() ? tasksBg[i].get() : nullptr;
        if (t) t->text = used ? st.tasks[i].taskText : "";
        // A row with a background is shown or hidden through it; only a row without one switches
        // the text object itself.
        if (bg) {
            bg->sprite = used && st.tasks[i].isCorrect ? goodTaskBg : badTaskBg;
            bg->gameObject()->SetActive(used);
        } else if (t) {
            t->gameObject()->SetActive(used);
        }
    }
    if (st.tasks.size() > tasksTexts.size())
        Log::WarnOnce("hall-long-list", "MonitorTheHallLevel: student " + std::to_string(currentStudentIndex) + " has " +
                                            std::to_string(st.tasks.size()) + " tasks but the dialog shows " +
                                            std::to_string(tasksTexts.size()));
}

// Closes both kinds of choice at once, so callers need not know which was open. Clearing
// choiceOpen_ is what makes further verdict and tool taps fail.
void MonitorTheHallLevel::CloseUi() {
    choiceOpen_ = false;
    for (const Ref<Object>& o : {normalStudentButtons, bullyStudentButtons, studentTaskDialog, bullyStudentDialog})
        if (Object* x = o.get()) x->SetActive(false);
}

// An empty list counts as all correct, so a normal student without tasks should be let go.
bool MonitorTheHallLevel::AllCorrect() const {
    HallStudents* st = currentStudent();
    if (!st) return true;
    for (const HallStudentTask& t : st->tasks)
        if (!t.isCorrect) return false;
    return true;
}

// --- choices ---

void MonitorTheHallLevel::PlayAt(const Ref<ParticleSystem>& fx, const HallStudents* st) {
    ParticleSystem* p = fx.get();
    if (!p) return;
    if (st) {
        glm::vec3 at = st->gameObject()->transform.Position() + glm::vec3(0, 1.7f, 0);
        // Pulls the effect 35% of the way to the camera, in x and z only, so it appears in front
        // of the student at an unchanged height. For a student at the origin and a camera at (0,
        // 1.6, -4), it plays at (0, 1.7, -1.4).
        if (Object* cam = playerCam.get()) at += 0.35f * (cam->transform.Position() - at) * glm::vec3(1, 0, 1);
        p->transform().SetPosition(at);
    }
    p->Play();
}

// Plays the feedback and counts a right choice. It neither closes the controls nor moves on, so
// each caller must have closed them and must call NextStudent itself.
void MonitorTheHallLevel::Judge(bool right) {
    HallStudents* st = currentStudent();
    if (right) {
        PlayAt(correctParticle, st);
        SoundManager::PlaySfx(happyAudioClip);
        ++correctChoices;
    } else {
        PlayAt(wrongParticle, st);
        SoundManager::PlaySfx(sadAudioClip);
    }
}

// The common gate for both verdict buttons. It returns the student only while a choice is open and
// input is allowed, and closes the choice before returning. A second tap therefore gets null, and
// a student cannot be judged twice.
HallStudents* MonitorTheHallLevel::TakeVerdict() {
    if (!ChoiceOpen() || !AdsManager::interactable) return nullptr;
    HallStudents* st = currentStudent();
    if (!st) return nullptr;
    SoundManager::PlaySfx(clickAudioClip);
    CloseUi();
    judged_ = true;
    return st;
}

// Letting go is right only for a normal student whose tasks are all correct; for a bully it is
// wrong whatever the list says.
void MonitorTheHallLevel::LetGoButton() {
    HallStudents* st = TakeVerdict();
    if (!st) return;
    if (Animator* a = AnimOf(st)) a->SetTrigger("Happy");
    Face(st, Expression::Shocked);
    Ref<HallStudents> who(st);
    After(0.5f, [this, who] { Face(who.get(), Expression::Idle); }, true);
    After(1.0f, [this, who] { Face(who.get(), Random::Range(0, 2) ? Expression::Happy : Expression::HappyTeeth); }, true);
    After(2.2f, [this, who] { Face(who.get(), Expression::Idle); }, true);
    Judge(st->type == HallStudentType::Normal && AllCorrect());
    // NextStudent adds its own delays to this second: the student leaves 2 seconds after the tap
    // and the camera starts to turn after 2.5.
    After(1.0f, [this] { NextStudent(); }, true);
}

void MonitorTheHallLevel::SendToPrincipleOffice() {
    HallStudents* st = TakeVerdict();
    if (!st) return;
    if (Animator* a = AnimOf(st)) a->SetTrigger("Sad");
    Face(st, Expression::Shocked);
    Ref<HallStudents> who(st);
    After(0.5f, [this, who] { Face(who.get(), Random::Range(0, 2) ? Expression::Sad : Expression::Mouth); }, true);
    // For a normal student this is the exact opposite of the test in LetGoButton, so one of the
    // two buttons is right. A bully belongs in the office even with a clean list.
    Judge(st->type == HallStudentType::Bully || !AllCorrect());
    NextStudent();
}

// Swaps the open choice for the stun gun or the extinguisher, aimed at the current student. No
// verdict is given yet; that comes from EndTool when the tool reports completion.
void MonitorTheHallLevel::StartTool(bool stun) {
    // The ad may close long after the tap: the choice must still be open.
    if (!ChoiceOpen()) return;
    SoundManager::PlaySfx(clickAudioClip);
    CloseUi();
    // Reset for each use, so that EndTool accepts one completion from it.
    toolDone_ = false;
    Object* target = currentStudent() ? currentStudent()->gameObject() : nullptr;
    if (stun) {
        if (StunGun* g = stunGun.get()) {
            // The target is set before the tool is enabled, so the tool does not start with an old
            // one.
            g->target = Ref<Object>(target);
            g->SetEnabled(true);
        }
    } else if (FireExtinguisher* e = fireExtinguisher.get()) {
        e->target = Ref<Object>(target);
        e->SetEnabled(true);
    }
}

void MonitorTheHallLevel::StunButton() { OfferTool(true); }

void MonitorTheHallLevel::SprayButton() { OfferTool(false); }

// Runs the same reward callback directly or through a rewarded ad, depending on the tool's remote
// flag. The choice stays open meanwhile; StartTool is what closes it.
void MonitorTheHallLevel::OfferTool(bool stun) {
    if (!ChoiceOpen() || !AdsManager::interactable) return;
    Ref<MonitorTheHallLevel> self(this);
    auto reward = [self, stun] {
        if (MonitorTheHallLevel* l = self.get()) l->StartTool(stun);
    };
    bool ad = stun ? FbRemoteValues::stunRewardAdEnabled : FbRemoteValues::sprayRewardAdEnabled;
    if (ad) AdsManager::ShowRewardedAd(stun ? "Reward_stun" : "Reward_spray", reward);
    else reward();
}

void MonitorTheHallLevel::StunComplete() { EndTool(stunGun.get()); }

void MonitorTheHallLevel::SprayComplete() { EndTool(fireExtinguisher.get()); }

// Using a tool to the end counts as a right choice. toolDone_ lets a repeated completion pass
// without scoring again or advancing twice.
void MonitorTheHallLevel::EndTool(Component* tool) {
    if (toolDone_ || finished_) return;
    toolDone_ = true;
    judged_ = true;
    if (tool) tool->SetEnabled(false);
    Judge(true);
    NextStudent();
}

// Advances the bell, sends the judged student off and, after a normal student, turns the camera
// back for the next walk. A bully is the last stop, so anything but a normal student leads to
// LevelFinished.
void MonitorTheHallLevel::NextStudent() {
    // At least 1, to keep the division below valid. With three students to judge, the first
    // verdict fills the bell to 1/3 and the third fills it completely.
    int n = studentsToDecipline > 0 ? studentsToDecipline : 1;
    if (Image* f = schoolBellFiller.get())
        UiTweens::DOFillAmount(f, static_cast<float>(currentStudentIndex + 1) / static_cast<float>(n), 0.5f)
            .SetUpdate(true);
    HallStudents* st = currentStudent();
    Ref<HallStudents> who(st);
    After(
        1.0f,
        [who] {
            HallStudents* s = who.get();
            // The fall is tested when the delay ends, not when it is set, so it reflects the pose
            // the student has reached by then.
            if (!s) return;
            // A stunned student lies where it fell.
            if (Animator* a = AnimOf(s); a && a->GetBool("Fall")) return;
            s->PlayMove("Escape");
        },
        true);
    // Taken now and captured by value, so the delayed step depends on the student just judged.
    bool normal = st && st->type == HallStudentType::Normal;
    After(
        1.5f,
        [this, normal] {
            if (!normal) {
                LevelFinished();
                return;
            }
            Object* cam = playerCam.get();
            if (!cam) return;
            // The turn counts as walking, which keeps StartMonitoring from starting a second walk
            // during it.
            walking_ = true;
            Ref<MonitorTheHallLevel> self(this);
            Tweens::Rotate(cam->transform, {0, -180, 0}, kTurnSeconds)
                .SetUpdate(true)
                .SetOwner(TweenLink(this))
                .OnComplete([self] {
                    if (MonitorTheHallLevel* l = self.get()) {
                        // The index moves on only when the turn is complete. Until then
                        // currentStudent() and View still refer to the student who was judged.
                        ++l->currentStudentIndex;
                        l->MoveToStudent();
                    }
                });
        },
        true);
}

// --- the end ---

void MonitorTheHallLevel::LevelFinished() {
    // Several paths lead here, from MoveToStudent as well as NextStudent. Setting finished_ first
    // makes sure that the level is graded once and that late tool completions are ignored.
    if (finished_) return;
    finished_ = true;
    walking_ = false;
    CloseUi();
    Footsteps(false);
    // Tools are switched off too, so none keeps working after the result.
    if (StunGun* g = stunGun.get()) g->SetEnabled(false);
    if (FireExtinguisher* e = fireExtinguisher.get()) e->SetEnabled(false);

    // Graded on the judged students; the pay's divisor is fixed, and a hall has as many
    // judged students as the divisor, so the pay stays inside the class's range.
    CompleteGraded({kPayDivisor, JudgedCount(), "Perfect", " students deciplined correctly.", levelCompleteAudioClip});

    // One right choice is enough for a happy ending; only a score of zero gives the sad one.
    bool happy = correctChoices != 0;
    // The teacher's face changes in three steps, at 0.8, 1.6 and 2.4 seconds, and a happy ending
    // puts the cheer between the first two at 1.3. The teacher is fetched anew at each step.
    After(0.8f, [this] {
        if (Teacher* t = ChosenTeacher()) t->SetExpression(Expression::Shocked);
    }, true);
    After(1.6f, [this, happy] {
        if (Teacher* t = ChosenTeacher()) t->SetExpression(happy ? Expression::Happy : Expression::Sad);
    }, true);
    After(2.4f, [this] {
        if (Teacher* t = ChosenTeacher()) t->SetExpression(Expression::Idle);
    }, true);
    if (happy)
        After(1.3f, [this] {
            SoundManager::PlaySfx(GameData::GetCharacterType() == CharacterType::Male ? maleHurrayAudioClip
                                                                                   : femaleHurrayAudioClip);
        }, true);
}

// --- what is on screen ---

HallView MonitorTheHallLevel::View() const {
    // Collects what the player can see and press right now into one value, without changing the
    // level. Phase and Describe are both built on it.
    HallView v;
    v.student = currentStudentIndex;
    v.correctChoices = correctChoices;
    HallStudents* st = currentStudent();
    if (st) v.type = st->type;
    const StunGun* gun = stunGun.get();
    const FireExtinguisher* ext = fireExtinguisher.get();
    bool gunOn = gun && gun->enabled();
    bool sprayOn = ext && ext->enabled();
    // The order matters, since several flags can be true together. During the turn back both
    // judged_ and walking_ are set, and Judged wins; an enabled tool comes before both. With no
    // flag set, the start button decides between Waiting and Walking.
    if (finished_) v.phase = HallView::Phase::Finished;
    else if (gunOn) v.phase = HallView::Phase::Stun;
    else if (sprayOn) v.phase = HallView::Phase::Spray;
    else if (choiceOpen_) v.phase = st && st->type == HallStudentType::Bully ? HallView::Phase::Bully : HallView::Phase::Judging;
    else if (judged_) v.phase = HallView::Phase::Judged;
    else if (walking_) v.phase = HallView::Phase::Walking;
    else v.phase = Live(startButton.get()) ? HallView::Phase::Waiting : HallView::Phase::Walking;

    if (Live(studentTaskDialog.get()))
        for (size_t i = 0; i < tasksTexts.size(); ++i) {
            Text* t = tasksTexts[i].get();
            Image* bg = i < tasksBg.size() ? tasksBg[i].get() : nullptr;
            // Rows hidden by FillDialog are skipped, so only the current student's lines are
            // listed.
            if (!t || (bg && !bg->gameObject()->activeInHierarchy())) continue;
            v.lines.push_back(t->text);
            // Read from the background being shown rather than from the task data, so it tells
            // what the player sees. A row without a background counts as not good.
            v.linesGood.push_back(bg && bg->sprite.texture == goodTaskBg.texture);
        }

    // While input is blocked, every control below is reported as not live, even if it is visible.
    bool input = AdsManager::interactable;
    v.startLive = input && Live(startButton.get());
    v.start = UiCentreOf(startButton.get());
    // Finds a button by name inside its group. The position is filled in even when the button is
    // not live, so readers must check the flag first.
    auto control = [&](const Ref<Object>& group, const char* name, bool& live, glm::vec2& at) {
        Object* g = group.get();
        Object* b = g ? g->FindDeep(name) : nullptr;
        live = input && choiceOpen_ && Live(b);
        at = UiCentreOf(b);
    };
    Ref<Object> group = st && st->type == HallStudentType::Bully ? bullyStudentButtons : normalStudentButtons;
    control(group, "LetGoButton", v.letGoLive, v.letGo);
    control(group, "PrincipalButton", v.principalLive, v.principal);
    control(bullyStudentButtons, "StunButton", v.stunLive, v.stun);
    control(bullyStudentButtons, "SprayButton", v.sprayLive, v.spray);
    // Stun and spray are offered only against a bully, so both flags are forced off for anyone
    // else.
    if (!(st && st->type == HallStudentType::Bully)) v.stunLive = v.sprayLive = false;
    v.stunAd = FbRemoteValues::stunRewardAdEnabled;
    v.sprayAd = FbRemoteValues::sprayRewardAdEnabled;

    // The gun's aim is used while the gun is enabled; at other times the extinguisher's is, even
    // when that tool is off.
    if (gunOn) v.reticle = gun->ReticlePoint();
    else if (ext) v.reticle = ext->ReticlePoint();
    if (ext) v.barFill = ext->Fill();
    if (Camera* cam = ViewCamera(); cam && st) {
        glm::vec3 chest = st->gameObject()->transform.Position() + glm::vec3(0, 1.0f, 0);
        glm::vec3 p = cam->WorldToScreenPoint(chest);
        // A point behind the camera also gets x and y values, so depth must be positive as well as
        // the point lying within the picture. `target` is set either way and means something only
        // when this flag is true.
        v.targetOnScreen = p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= cam->pixelWidth() && p.y <= cam->pixelHeight();
        v.target = {p.x, p.y};
    }
    return v;
}

std::string MonitorTheHallLevel::Phase() const {
    // After the end, the base class decides whether this is "finished" or already "complete".
    if (finished_) return Level::Phase() == "complete" ? "complete" : "finished";
    switch (View().phase) {
        case HallView::Phase::Waiting: return "waiting";
        case HallView::Phase::Walking: return "walking";
        case HallView::Phase::Judging: return "judging";
        case HallView::Phase::Bully: return "bully";
        case HallView::Phase::Stun: return "stun";
        case HallView::Phase::Spray: return "spray";
        case HallView::Phase::Judged: return "judged";
        case HallView::Phase::Finished: return "finished";
    }
    // Reached only by a value that matches none of the cases above.
    return "playing";
}

// Adds the hall's state to the base description. All values taken from `v` come from a single View
// call, so they agree with one another.
nlohmann::json MonitorTheHallLevel::Describe() const {
    nlohmann::json d = Level::Describe();
    HallView v = View();
    d["student"] = v.student;
    d["studentType"] = HallStudentTypeName(v.type);
    d["students"] = static_cast<int>(students.size());
    d["judged"] = JudgedCount();
    nlohmann::json lines = nlohmann::json::array();
    // The cast makes sure JSON receives a plain boolean.
    for (size_t i = 0; i < v.lines.size(); ++i) lines.push_back({{"text", v.lines[i]}, {"good", bool(v.linesGood[i])}});
    d["dialogLines"] = lines;
    auto point = [](glm::vec2 p) { return nlohmann::json::array({p.x, p.y}); };
    nlohmann::json controls = nlohmann::json::object();
    // Only live controls are listed, so a missing key means that the control cannot be pressed
    // now.
    if (v.startLive) controls["start"] = point(v.start);
    if (v.letGoLive) controls["letGo"] = point(v.letGo);
    if (v.principalLive) controls["principal"] = point(v.principal);
    if (v.stunLive) controls["stun"] = point(v.stun);
    if (v.sprayLive) controls["spray"] = point(v.spray);
    d["controls"] = controls;
    d["reticle"] = point(v.reticle);
    // Null when the student's chest is outside the picture or there is no student or camera to
    // measure.
    d["target"] = v.targetOnScreen ? point(v.target) : nlohmann::json();
    d["barFill"] = v.barFill;
    if (const FireExtinguisher* e = fireExtinguisher.get()) d["sprayBalls"] = e->ballsMade();
    d["bell"] = schoolBellFiller ? schoolBellFiller->fillAmount() : 0.0f;
    return d;
}

// Extends the base list with this level's own references, each paired with whether it is set. For
// `students` and `tasksTexts` the test is only that the list has entries; the entries themselves
// may still be empty references.
std::vector<Level::RequiredRef> MonitorTheHallLevel::RequiredReferences() const {
    auto refs = Level::RequiredReferences();
    refs.push_back({"students", !students.empty()});
    refs.push_back({"playerCam", bool(playerCam)});
    refs.push_back({"studentTaskDialog", bool(studentTaskDialog)});
    refs.push_back({"bullyStudentDialog", bool(bullyStudentDialog)});
    refs.push_back({"tasksTexts", !tasksTexts.empty()});
    refs.push_back({"normalStudentButtons", bool(normalStudentButtons)});
    refs.push_back({"bullyStudentButtons", bool(bullyStudentButtons)});
    refs.push_back({"stunGun", bool(stunGun)});
    refs.push_back({"fireExtinguisher", bool(fireExtinguisher)});
    refs.push_back({"leftRot", bool(leftRot)});
    refs.push_back({"rightRot", bool(rightRot)});
    refs.push_back({"startButton", bool(startButton)});
    return refs;
}
