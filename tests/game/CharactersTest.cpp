/*
 * Builds the student looks, both teacher avatars and the skeleton from their templates in a live
 * engine, then checks the resulting object trees. Each test gets its own engine through the
 * fixture, and the objects made by Instantiate are held as plain pointers for the length of that
 * test. Most checks look up joints by path or fetch components from the root, so they pin the
 * layout that game code relies on: joint names, one root collider, one visible face, hidden hand
 * props. Where a test depends on physics or on several characters at once, it steps the engine one
 * frame before looking.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/BodySkin.h"
#include "content/Characters.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/StudentModel.h"
#include "game/Teacher.h"

namespace {

// Paths are relative to the character's root and go to Find(). A path to a hand or shin also needs
// each joint above it, so ArmL and ForearmL are covered by the HandL entry. The skeleton is held
// to the same list.
const char* kJoints[] = {"Body", "Body/Hips", "Body/Hips/Spine", "Body/Hips/Spine/Head", "Body/Hips/Spine/Head/Faces",
                         "Body/Hips/Spine/ArmL/ForearmL/HandL", "Body/Hips/Spine/ArmR/ForearmR/HandR",
                         "Body/Hips/LegL/ShinL", "Body/Hips/LegR/ShinR"};

// Counts faces that are really visible: activeInHierarchy() also needs every parent to be active,
// unlike the activeSelf() checks used elsewhere. Empty references are skipped, so a missing face
// lowers the count instead of crashing.
int ActiveFaces(std::vector<Ref<Object>>& faces) {
    int n = 0;
    for (auto& f : faces)
        if (f && f->activeInHierarchy()) ++n;
    return n;
}

// Every character the game builds: the pool, then both teachers.
struct Built {
    std::string name;
    Object* root;
    // Points at the list inside the StudentModel or Teacher component, not at a copy, so it
    // follows later changes and is valid only while that component lives.
    std::vector<Ref<Object>>* faces;
    bool teacher;
};

class CharactersTest : public ::testing::Test {
protected:
    // Students stand 2 units apart at x = 0, 2, 4 and so on, while the teachers go on the negative
    // side, so the bodies are kept apart. The rotation {1, 0, 0, 0} is the identity quaternion
    // with w first.
    std::vector<Built> BuildAll() {
        std::vector<Built> out;
        for (int i = 0; i < StudentLookCount(); ++i) {
            Object* o = Instantiate(StudentLook(i), {i * 2.0f, 0, 0}, {1, 0, 0, 0});
            out.push_back({o->name, o, &o->GetComponent<StudentModel>()->expressions(), false});
        }
        for (CharacterType t : {CharacterType::Male, CharacterType::Female}) {
            Object* o = Instantiate(TeacherAvatar(t), {-5.0f - static_cast<int>(t) * 2.0f, 0, 0}, {1, 0, 0, 0});
            out.push_back({o->name, o, &o->GetComponent<Teacher>()->expressions(), true});
        }
        // One frame passes before the list is handed out, so callers see characters that have been
        // through an engine step, not ones fresh from Instantiate.
        engine.Step(1 / 60.f);
        return out;
    }
    Engine engine;
};

TEST_F(CharactersTest, EveryCharacterIsWiredTheSameWay) {
    ASSERT_GE(StudentLookCount(), 12);
    for (const Built& b : BuildAll()) {
        SCOPED_TRACE(b.name);
        Object* root = b.root;
        for (const char* j : kJoints) EXPECT_NE(root->Find(j), nullptr) << j;

        // This has to be an ASSERT, because the loop below indexes the list up to
        // kExpressionCount.
        ASSERT_EQ(b.faces->size(), static_cast<size_t>(kExpressionCount));
        Object* facesNode = root->Find("Body/Hips/Spine/Head/Faces");
        for (int i = 0; i < kExpressionCount; ++i) {
            ASSERT_TRUE((*b.faces)[i]);
            EXPECT_EQ((*b.faces)[i]->parent(), facesNode);
        }
        // Exactly one face shows before anything has called SetExpression(); which one it is does
        // not matter here.
        EXPECT_EQ(ActiveFaces(*b.faces), 1);

        Animator* anim = root->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        EXPECT_NE(anim->runtimeAnimatorController(), nullptr);
        // Teacher and StudentModel each hold their own animator reference. Both must name the
        // Animator on the root, or expression and animation code would drive different objects.
        if (b.teacher) {
            EXPECT_EQ(root->GetComponent<Teacher>()->animator.get(), anim);
        } else {
            auto* m = root->GetComponent<StudentModel>();
            EXPECT_EQ(m->animator.get(), anim);
            Object* hand = root->Find("Body/Hips/Spine/ArmR/ForearmR/HandR");
            ASSERT_TRUE(m->paperInHand && m->pen);
            EXPECT_EQ(m->paperInHand->parent(), hand);
            EXPECT_EQ(m->pen->parent(), hand);
            // Both props hang from the right hand but start switched off by their own flag, so
            // this holds whatever state their parents are in.
            EXPECT_FALSE(m->paperInHand->activeSelf());
            EXPECT_FALSE(m->pen->activeSelf());
        }

        // The one collider sits on the root and spans the body.
        auto colliders = root->GetComponentsInChildren<Collider>(true);
        // The count must be exactly one before colliders[0] is used; a second collider on a limb
        // would also fail here.
        ASSERT_EQ(colliders.size(), 1u);
        auto* capsule = dynamic_cast<CapsuleCollider*>(colliders[0]);
        ASSERT_NE(capsule, nullptr);
        EXPECT_EQ(capsule->gameObject(), root);
        // The two ranges do not overlap: the tallest student allowed is 1.52 and the shortest
        // teacher 1.68.
        float lo = b.teacher ? 1.68f : 1.28f, hi = b.teacher ? 1.85f : 1.52f;
        EXPECT_GE(capsule->height, lo);
        EXPECT_LE(capsule->height, hi);
        // A centre at half the height puts the foot of the capsule at the root's origin: a height
        // of 1.5 needs a centre of 0.75 and spans y from 0 to 1.5.
        EXPECT_NEAR(capsule->center.y, capsule->height / 2, 1e-4f);

        // "The skinned mesh of the model" is the body stand-in on the root.
        auto* skin = root->GetComponentInChildren<SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->gameObject(), root);
        EXPECT_NE(dynamic_cast<BodySkin*>(skin), nullptr);
    }
}

TEST_F(CharactersTest, WritingAnExpressionShowsOnlyItsFace) {
    Object* o = Instantiate(StudentLook(3));
    Object* t = Instantiate(TeacherAvatar(CharacterType::Male));
    auto* student = o->GetComponent<StudentModel>();
    auto* teacher = t->GetComponent<Teacher>();
    // Expressions are written one after another on the same characters, so from the second round
    // on a pass also proves that the previous face was switched off.
    for (int e = 0; e < kExpressionCount; ++e) {
        student->SetExpression(static_cast<Expression>(e));
        teacher->SetExpression(static_cast<Expression>(e));
        for (int i = 0; i < kExpressionCount; ++i) {
            EXPECT_EQ(student->expressions()[i]->activeSelf(), i == e) << e << " " << i;
            EXPECT_EQ(teacher->expressions()[i]->activeSelf(), i == e) << e << " " << i;
        }
    }
    student->SetExpression(Expression::Sad);
    // The index is written out as 7, so this fails if Sad moves to another place in the Expression
    // enum, where a cast of the enum would follow the move.
    EXPECT_TRUE(student->expressions()[7]->activeSelf());
    EXPECT_EQ(ActiveFaces(student->expressions()), 1);
    EXPECT_EQ(student->GetExpression(), Expression::Sad);
}

// The vertex colours of a character's body parts (faces aside), rounded so tiny shading
// differences do not count.
std::set<std::tuple<int, int, int>> Palette(Object* root) {
    // Channels are rounded to steps of 1/40: 0.50 and 0.51 both become 20, while 0.52 becomes 21.
    // Being a set, the result ignores how often a colour occurs and on which part, so two looks
    // with the same colours arranged differently come out equal.
    std::set<std::tuple<int, int, int>> out;
    for (auto* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
        // Renderers without a mesh have no colours to read, and transparent materials are left
        // out. A renderer that has a mesh but no material still counts.
        if (!r->mesh || (r->material && r->material->transparent)) continue;
        for (auto& c : r->mesh->colors)
            out.insert({static_cast<int>(std::lround(c.r * 40)), static_cast<int>(std::lround(c.g * 40)),
                        static_cast<int>(std::lround(c.b * 40))});
    }
    return out;
}

TEST_F(CharactersTest, LooksArePairwiseDifferent) {
    std::vector<Object*> roots;
    std::set<std::string> names;
    for (const Template& t : StudentPool()) {
        roots.push_back(Instantiate(t));
        names.insert(t.name);
    }
    // The set drops duplicates, so its size matches the number of roots only if no name occurs
    // twice.
    EXPECT_EQ(names.size(), roots.size()) << "look names repeat";
    std::vector<std::set<std::tuple<int, int, int>>> palettes;
    std::vector<float> heights;
    for (Object* r : roots) {
        palettes.push_back(Palette(r));
        heights.push_back(r->GetComponent<CapsuleCollider>()->height);
    }
    // With an empty pool these start values would give 0 - 10 = -10, so the height check at the
    // end fails instead of passing on nothing.
    float minH = 10, maxH = 0;
    for (size_t i = 0; i < roots.size(); ++i) {
        minH = std::min(minH, heights[i]), maxH = std::max(maxH, heights[i]);
        // Starting at i + 1 compares each pair once and never a look with itself. One colour that
        // the other lacks is enough to make two palettes differ.
        for (size_t j = i + 1; j < roots.size(); ++j)
            EXPECT_NE(palettes[i], palettes[j]) << roots[i]->name << " and " << roots[j]->name << " share every colour";
    }
    EXPECT_GT(maxH - minH, 0.1f) << "the pool should mix heights";
}

TEST_F(CharactersTest, ARayOnTheBodyHitsTheAvatarsOwnObject) {
    Object* male = Instantiate(TeacherAvatar(CharacterType::Male), {-0.6f, 0, 0}, {1, 0, 0, 0});
    Object* female = Instantiate(TeacherAvatar(CharacterType::Female), {0.6f, 0, 0}, {1, 0, 0, 0});
    engine.Step(1 / 60.f);
    for (auto [who, x] : {std::pair{male, -0.6f}, std::pair{female, 0.6f}})
        for (float y : {0.3f, 1.0f, 1.6f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Ray{{x, y, 5}, {0, 0, -1}}, hit)) << who->name << " at " << y;
            // The hit must report the root itself, not a limb below it, so that a caller can fetch
            // the Teacher straight from the object it hit.
            EXPECT_EQ(hit.gameObject(), who);
        }
}

TEST_F(CharactersTest, TheBodySkinShowsAndHidesTheWholeBody) {
    Object* o = Instantiate(StudentLook(2));
    engine.Step(1 / 60.f);
    auto* skin = o->GetComponent<BodySkin>();
    ASSERT_NE(skin, nullptr);
    auto renderers = o->GetComponentsInChildren<MeshRenderer>(true);
    // Guards the counts below: with no renderers, both would be zero and the test would pass
    // without checking anything.
    ASSERT_GT(renderers.size(), 20u);
    // Counts afresh on each call, so it can be used before and after a switch. The skin itself is
    // left out, as are the paper and pen, which are props rather than body parts.
    auto parts = [&] {
        int on = 0, off = 0;
        for (auto* r : renderers) {
            if (r == skin || r->gameObject()->name == "Paper" || r->gameObject()->name == "Pen") continue;
            (r->enabled() ? on : off)++;
        }
        return std::pair{on, off};
    };
    // Hiding must leave no part on and showing must leave none off; one part that missed either
    // call makes its count non-zero.
    skin->SetEnabled(false);
    EXPECT_EQ(parts().first, 0);
    skin->SetEnabled(true);
    EXPECT_EQ(parts().second, 0);
}

TEST_F(CharactersTest, BuildTeacherAddsTheAvatarUnderTheParent) {
    Object* level = Object::Create("Level");
    Teacher* male = BuildTeacher(*level, CharacterType::Male);
    Teacher* female = BuildTeacher(*level, CharacterType::Female);
    ASSERT_NE(male, nullptr);
    ASSERT_NE(female, nullptr);
    EXPECT_EQ(male->gameObject()->parent(), level);
    EXPECT_EQ(male->gameObject()->name, "MaleTeacher");
    EXPECT_EQ(female->gameObject()->name, "FemaleTeacher");
    // The female avatar is the shorter one.
    EXPECT_LT(female->GetComponent<CapsuleCollider>()->height, male->GetComponent<CapsuleCollider>()->height);
}

TEST_F(CharactersTest, TheSkeletonSharesTheJointTreeAndDrawsOverEverything) {
    Object* k = Instantiate(XRaySkeleton());
    for (const char* j : kJoints) EXPECT_NE(k->Find(j), nullptr) << j;
    EXPECT_NE(k->GetComponent<Animator>(), nullptr);
    EXPECT_NE(k->GetComponent<BodySkin>(), nullptr);
    EXPECT_TRUE(k->GetComponentsInChildren<Collider>(true).empty()) << "the skeleton must not catch the stun ray";
    int drawn = 0;
    for (auto* r : k->GetComponentsInChildren<MeshRenderer>(true)) {
        // Nodes without a mesh draw nothing and need no overlay material. The count of the others
        // is checked after the loop, so that a skeleton with no meshes cannot pass.
        if (!r->mesh) continue;
        ++drawn;
        EXPECT_TRUE(r->material && r->material->overlay) << r->gameObject()->Path();
    }
    EXPECT_GT(drawn, 10);
}

TEST_F(CharactersTest, LookIndicesWrap) {
    // Names identify the looks here. With 12 looks, index 12 gives look 0 and index -1 gives look
    // 11; a bare % would not do for the latter, since -1 % 12 is -1 in C++.
    EXPECT_EQ(StudentLook(StudentLookCount()).name, StudentLook(0).name);
    EXPECT_EQ(StudentLook(-1).name, StudentLook(StudentLookCount() - 1).name);
}

}  // namespace
