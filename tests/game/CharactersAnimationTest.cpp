/*
 * Puts the character animation controllers through their parameters and checks the states they
 * reach and the poses they give. One test looks only at the controllers' declarations; the others
 * spawn a character, set parameters and let engine time pass. Scripts compare state names after
 * each wait, while the pose tests measure bone positions found by path under the spawned root. The
 * fixture also listens to the log, so a line above Info level fails a test even if its poses are
 * right.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/CharacterAnimations.h"
#include "content/Characters.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace {
using Ctrl = std::shared_ptr<AnimatorController>;
using T = AnimatorParameterType;

struct NamedController {
    const char* name;
    // A function pointer, so the controller is asked for when a test calls it and not while the
    // table is being set up.
    Ctrl (*make)();
};
// The list behind the validation loop; a controller missing from it is not validated there.
const NamedController kControllers[] = {
    {"Idle", IdleController},
    {"Teacher", TeacherController},
    {"AskTheClass", AskTheClassStudentController},
    {"MarkTheBox", MarkTheBoxStudentController},
    {"MonitorTheHall", MonitorTheHallStudentController},
    {"FindTheCheater", FindTheCheaterStudentController},
    {"BreakTheFight", BreakTheFightStudentController},
};

TEST(CharacterControllersTest, AreSoundAndDeclareTheTasksParameters) {
    // The type matters as much as the name. "Happy" is a trigger for the teacher but a bool for
    // MarkTheBox, and "Spray" is a trigger in MonitorTheHall but a bool in BreakTheFight.
    struct Param {
        Ctrl (*make)();
        const char* name;
        AnimatorParameterType type;
    } params[] = {
        {TeacherController, "Happy", T::Trigger},
        {TeacherController, "Sad", T::Trigger},
        {TeacherController, "Forward", T::Bool},
        {TeacherController, "Backward", T::Bool},
        {AskTheClassStudentController, "RaiseHand", T::Int},
        {AskTheClassStudentController, "SitIdle", T::Float},
        {AskTheClassStudentController, "StandIdle", T::Bool},
        {AskTheClassStudentController, "Happy", T::Trigger},
        {AskTheClassStudentController, "Sad", T::Trigger},
        {MarkTheBoxStudentController, "Give", T::Trigger},
        {MarkTheBoxStudentController, "Happy", T::Bool},
        {MarkTheBoxStudentController, "Sad", T::Bool},
        {MonitorTheHallStudentController, "Bully", T::Bool},
        {MonitorTheHallStudentController, "Victim", T::Bool},
        {MonitorTheHallStudentController, "Fall", T::Bool},
        {MonitorTheHallStudentController, "Happy", T::Trigger},
        {MonitorTheHallStudentController, "Sad", T::Trigger},
        {MonitorTheHallStudentController, "Stun", T::Trigger},
        {MonitorTheHallStudentController, "Spray", T::Trigger},
        {FindTheCheaterStudentController, "WritingIdle", T::Float},
        {FindTheCheaterStudentController, "Cheat", T::Int},
        {FindTheCheaterStudentController, "StandIdle", T::Bool},
        {FindTheCheaterStudentController, "Sad", T::Trigger},
        {BreakTheFightStudentController, "SadIdle", T::Bool},
        {BreakTheFightStudentController, "SadWalk", T::Bool},
        {BreakTheFightStudentController, "Spray", T::Bool},
    };
    for (const auto& p : params) {
        const AnimatorParameter* found = p.make()->FindParameter(p.name);
        // Must be an ASSERT, because the next line reads through the pointer.
        ASSERT_NE(found, nullptr) << p.make()->name << " lacks " << p.name;
        EXPECT_EQ(found->type, p.type) << p.make()->name << "." << p.name;
    }
    for (const auto& c : kControllers) {
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(c.make()->Validate().empty()) << c.name << ": " << c.make()->Validate().front();
        // Compares the pointers, not the contents: two calls must hand back the same controller
        // object.
        EXPECT_EQ(c.make(), c.make()) << c.name << " is built once and shared";
    }
}

// One student (or teacher) driven through its controller, one step at a time.
class PoseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearLines();
        // The callback holds this fixture's address, so the returned id is kept and used to remove
        // it in TearDown.
        sink = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) warnings.push_back(line);
        });
    }
    void TearDown() override {
        // Removed before the check, so the callback cannot run after the fixture and its list are
        // gone.
        Log::RemoveSink(sink);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
    Animator* Spawn(const Template& t, Ctrl ctrl) {
        // root holds only the latest character, so one that must go has to be destroyed before the
        // next Spawn.
        root = Instantiate(t);
        auto* a = root->GetComponent<Animator>();
        // A null controller leaves the one that came with the template in place.
        if (ctrl) a->SetRuntimeAnimatorController(std::move(ctrl));
        // One frame lets the animator enter its start state, which callers check or measure from
        // straight away.
        engine.Step(1 / 60.f);
        return a;
    }
    void Run(float seconds) { engine.RunFor(seconds); }
    // The path starts below the root and must name an existing bone, as the result of Find is used
    // directly.
    glm::vec3 At(const char* path) { return root->Find(path)->transform.Position(); }

    Engine engine;
    Object* root = nullptr;
    int sink = 0;
    std::vector<std::string> warnings;
};

// A script of parameter changes and the state each must reach.
struct Step {
    std::function<void(Animator&)> set;
    // Seconds to run after the change. The state is looked at only once they are over, so short
    // stops on the way go unseen.
    float wait;
    const char* state;
};
struct Script {
    const char* name;
    Ctrl (*make)();
    bool teacher;
    // The state expected after the single frame that Spawn runs, before a parameter is touched.
    const char* start;
    // All steps act on the same animator, so parameters carry over: in BreakTheFight, "Spray" is
    // still true when "SadIdle" is set, and "SadIdle" must win.
    std::vector<Step> steps;
};

TEST_F(PoseFixture, EveryControllerReachesItsPoses) {
    // The name is captured by value because the returned function is stored in a script and called
    // long after this helper has returned.
    auto trig = [](const char* n) { return [n](Animator& a) { a.SetTrigger(n); }; };
    auto flag = [](const char* n, bool v) { return [n, v](Animator& a) { a.SetBool(n, v); }; };
    auto integer = [](const char* n, int v) { return [n, v](Animator& a) { a.SetInteger(n, v); }; };
    auto real = [](const char* n, float v) { return [n, v](Animator& a) { a.SetFloat(n, v); }; };
    // Changes nothing and just lets time pass, which shows that a triggered pose ends by itself:
    // after "Happy", the teacher is back in Idle 2 s later.
    auto none = [](Animator&) {};
    std::vector<Script> scripts = {
        {"Teacher", TeacherController, true, "Idle",
         {{flag("Forward", true), 0.5f, "Walk"}, {flag("Forward", false), 0.5f, "Idle"},
          {flag("Backward", true), 0.5f, "WalkBack"}, {flag("Backward", false), 0.5f, "Idle"},
          {trig("Happy"), 0.3f, "Happy"}, {none, 2.0f, "Idle"}, {trig("Sad"), 0.3f, "Sad"}, {none, 2.5f, "Idle"}}},
        {"AskTheClass", AskTheClassStudentController, false, "Sit",
         {{integer("RaiseHand", 1), 0.4f, "RaiseHand1"}, {integer("RaiseHand", 2), 0.4f, "RaiseHand2"},
          // Picked: all three set in one frame.
          {[](Animator& a) {
               a.SetFloat("SitIdle", 0);
               a.SetBool("StandIdle", true);
               a.SetInteger("RaiseHand", 0);
           },
           0.4f, "StandIdle"},
          {[](Animator& a) {
               // StandIdle is still true from the step before, so the student returns to standing
               // afterwards even though SitIdle changes here.
               a.SetTrigger("Happy");
               a.SetFloat("SitIdle", 2);
           },
           0.3f, "Happy"},
          {none, 2.0f, "StandIdle"},
          {[](Animator& a) {
               // Sitting down again goes by the SitIdle number: 3 leads to SitIdle3, and the
               // following steps show 2 leading to SitIdle2 and 1 to Sit.
               a.SetInteger("RaiseHand", 0);
               a.SetFloat("SitIdle", 3);
               a.SetBool("StandIdle", false);
           },
           0.4f, "SitIdle3"},
          {real("SitIdle", 2), 0.4f, "SitIdle2"}, {real("SitIdle", 1), 0.4f, "Sit"}, {trig("Sad"), 0.3f, "Sad"},
          {none, 2.5f, "Sit"}}},
        {"MarkTheBox", MarkTheBoxStudentController, false, "StandIdle",
         {{trig("Give"), 0.3f, "Give"}, {none, 1.5f, "StandIdle"}, {flag("Sad", true), 0.4f, "Sad"},
          {flag("Happy", true), 0.4f, "Happy"}}},
        {"MonitorTheHall", MonitorTheHallStudentController, false, "StandIdle",
         {{flag("Bully", true), 0.4f, "Bully"}, {flag("Bully", false), 0.4f, "StandIdle"},
          {flag("Victim", true), 0.4f, "Victim"}, {flag("Victim", false), 0.4f, "StandIdle"},
          {trig("Happy"), 0.3f, "Happy"}, {none, 2.0f, "StandIdle"}, {trig("Sad"), 0.3f, "Sad"}, {none, 2.5f, "StandIdle"},
          {trig("Spray"), 0.3f, "Spray"}, {none, 2.8f, "StandIdle"}, {trig("Stun"), 0.3f, "Stun"},
          {trig("Stun"), 0.3f, "Stun"}, {flag("Fall", true), 0.3f, "Fall"},
          // Hits that come after the fall leave the student lying.
          {trig("Stun"), 1.0f, "Fall"}, {trig("Happy"), 1.0f, "Fall"}}},
        {"FindTheCheater", FindTheCheaterStudentController, false, "Writing1",
         {{real("WritingIdle", 2), 0.4f, "Writing2"}, {real("WritingIdle", 3), 0.4f, "Writing3"},
          {integer("Cheat", 1), 0.4f, "CheatRight"}, {integer("Cheat", -1), 0.4f, "CheatLeft"},
          {integer("Cheat", 0), 0.4f, "Writing3"},
          {[](Animator& a) {
               // The trigger and the bool are set together. Sad has to play first, and StandIdle
               // then decides where the student ends up, instead of going back to writing.
               a.SetInteger("Cheat", 0);
               a.SetTrigger("Sad");
               a.SetBool("StandIdle", true);
           },
           0.3f, "Sad"},
          {none, 2.8f, "StandIdle"}}},
        {"BreakTheFight", BreakTheFightStudentController, false, "Fight",
         {{flag("Spray", true), 0.4f, "Spray"}, {flag("SadIdle", true), 0.4f, "SadIdle"},
          {flag("SadWalk", true), 0.4f, "SadWalk"}}},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        Animator* a = Spawn(s.teacher ? TeacherAvatar(CharacterType::Female) : StudentLook(0), s.make());
        EXPECT_TRUE(a->IsInState(s.start)) << "starts in " << a->currentStateName();
        int i = 0;
        for (const Step& step : s.steps) {
            step.set(*a);
            Run(step.wait);
            // An EXPECT, so the remaining steps still run after a miss. The step number is needed
            // because several steps may wait for the same state.
            EXPECT_TRUE(a->IsInState(step.state)) << "step " << i << ": in " << a->currentStateName() << ", wanted " << step.state;
            ++i;
        }
        Object::Destroy(root);
        // A frame for the destruction to take effect, so the old character is gone before the next
        // script spawns its own.
        engine.Step(1 / 60.f);
    }
}

TEST_F(PoseFixture, SeatedPosesSitOnTheChair) {
    Animator* a = Spawn(StudentLook(6), AskTheClassStudentController());
    // The proportions are unscaled, so they are multiplied by the body's vertical scale: a hip
    // height of 0.9 at scale 0.8, for example, stands at 0.72.
    float standingHip = StudentProportions().HipHeight() * root->Find("Body")->transform.localScale.y;
    Run(0.5f);
    glm::vec3 hips = At("Body/Hips"), knee = At("Body/Hips/LegL/ShinL");
    EXPECT_LT(hips.y, standingHip * 0.65f) << "the hips drop onto the seat";
    // The hip joint is expected about 0.06 above the seat. With the tolerance, it may lie from
    // 0.01 to 0.11 above kSeatHeight.
    EXPECT_NEAR(hips.y - 0.06f, kSeatHeight, 0.05f);
    // The character faces +z, so sitting back means a negative z, here at least 70% of
    // kSeatForward.
    EXPECT_LT(hips.z, -kSeatForward * 0.7f) << "the hips sit back on the chair";
    EXPECT_NEAR(knee.y, hips.y, 0.05f) << "thighs are level";
    EXPECT_GT(knee.z, hips.z + 0.2f) << "knees point forward";

    a->SetInteger("RaiseHand", 1);
    Run(0.5f);
    EXPECT_GT(At("Body/Hips/Spine/ArmR/ForearmR/HandR").y, At("Body/Hips/Spine/Head").y + 0.1f) << "the hand is up";

    a->SetInteger("RaiseHand", 0);
    // Lowering the hand alone would leave the student seated; this flag is what brings the hips
    // back to standing height and to z near 0.
    a->SetBool("StandIdle", true);
    Run(0.5f);
    EXPECT_NEAR(At("Body/Hips").y, standingHip, 0.03f);
    EXPECT_NEAR(At("Body/Hips").z, 0, 0.03f);
}

TEST_F(PoseFixture, AFallenStudentLiesOnTheFloorBehindItsFeet) {
    Animator* a = Spawn(StudentLook(9), MonitorTheHallStudentController());
    a->SetBool("Fall", true);
    // Long enough for the body to come to rest. The script above checks only the state's name, not
    // where the body lies.
    Run(1.5f);
    glm::vec3 head = At("Body/Hips/Spine/Head");
    EXPECT_LT(head.y, 0.45f);
    EXPECT_LT(head.z, -0.8f) << "backwards, away from where it faced";
}

TEST_F(PoseFixture, GivingHoldsTheSheetOutInFront) {
    Animator* a = Spawn(StudentLook(4), MarkTheBoxStudentController());
    // Measured on the same student just before the trigger, so the limits below are distances
    // moved and do not depend on this look's size.
    glm::vec3 rest = At("Body/Hips/Spine/ArmR/ForearmR/HandR");
    a->SetTrigger("Give");
    // Give is a passing pose that returns to StandIdle, so the hand has to be measured while the
    // pose is still held.
    Run(0.5f);
    glm::vec3 out = At("Body/Hips/Spine/ArmR/ForearmR/HandR");
    EXPECT_GT(out.z, rest.z + 0.25f);
    EXPECT_GT(out.y, rest.y + 0.25f);
}

TEST_F(PoseFixture, CheatingLeansTowardsTheChosenSide) {
    Animator* a = Spawn(StudentLook(7), FindTheCheaterStudentController());
    Run(0.3f);
    // The sideways position of the head while writing, the common reference for both leans.
    float upright = At("Body/Hips/Spine/Head").x;
    a->SetInteger("Cheat", 1);
    Run(0.6f);
    EXPECT_GT(At("Body/Hips/Spine/Head").x, upright + 0.08f) << "right is +x";
    // Goes straight from 1 to -1 without a 0 between. The head must cross the upright line, moving
    // more than 0.16 in all.
    a->SetInteger("Cheat", -1);
    Run(0.6f);
    EXPECT_LT(At("Body/Hips/Spine/Head").x, upright - 0.08f);
}

}  // namespace
