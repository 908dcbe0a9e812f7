/*
 * Builds character animation in code: poses are written as joint angles, strung into timed keys,
 * turned into clips and wired into animator controllers. Body derives its poses from Stand or Seat
 * and adjusts copies of them, so a change to a base pose reaches many clips. Each public getter
 * builds its controller on the first call and then returns the same shared one. Inside a
 * controller, AddNetwork links the lasting states by mutually exclusive conditions, while
 * AddReaction lets a trigger break in from any state. State names and parameter names are plain
 * strings that must match between these calls.
 */
#include "content/CharacterAnimations.h"

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "content/Characters.h"
#include "engine/anim/AnimationClip.h"

namespace {
using glm::vec3;
using ClipPtr = std::shared_ptr<AnimationClip>;
namespace J = CharacterJoints;

// A whole-body pose: Euler degrees per joint (pitch x forward-negative for limbs that
// hang: -90 swings an arm or thigh forward to horizontal), plus the hips' and the body's
// positions.
struct Pose {
    // Offset and turn of the whole figure. Apart from Mirror, only Fall changes them; the other
    // clips move the hips and limbs and leave the body at zero.
    vec3 bodyPos{0}, bodyRot{0};
    // The hips' position is absolute, not an offset, so a default Pose has its hips at height 0.
    // Start from Stand() or Seat(), which fill it in.
    vec3 hipsPos{0}, hips{0}, spine{0}, head{0};
    vec3 armL{0}, foreL{0}, handL{0}, armR{0}, foreR{0}, handR{0};
    vec3 legL{0}, shinL{0}, legR{0}, shinR{0};
};
using Keys = std::vector<std::pair<float, Pose>>;

// Keys every joint at every time, even those a pose leaves at zero. A clip therefore states the
// full pose, and a limb raised by the previous state comes down again when this one takes over.
// For a loop the caller must make the last pose equal the first, or the motion jumps at the seam.
ClipPtr MakeClip(const std::string& name, const Keys& keys, bool loop, Interpolation in = Interpolation::Smooth) {
    auto clip = AnimationClip::Create(name, 0, loop);
    for (const auto& [t, p] : keys) {
        clip->KeyPosition(J::Body, t, p.bodyPos, in).KeyRotation(J::Body, t, p.bodyRot, in);
        clip->KeyPosition(J::Hips, t, p.hipsPos, in).KeyRotation(J::Hips, t, p.hips, in);
        clip->KeyRotation(J::Spine, t, p.spine, in).KeyRotation(J::Head, t, p.head, in);
        clip->KeyRotation(J::ArmL, t, p.armL, in).KeyRotation(J::ForearmL, t, p.foreL, in).KeyRotation(J::HandL, t, p.handL, in);
        clip->KeyRotation(J::ArmR, t, p.armR, in).KeyRotation(J::ForearmR, t, p.foreR, in).KeyRotation(J::HandR, t, p.handR, in);
        clip->KeyRotation(J::LegL, t, p.legL, in).KeyRotation(J::ShinL, t, p.shinL, in);
        clip->KeyRotation(J::LegR, t, p.legR, in).KeyRotation(J::ShinR, t, p.shinR, in);
    }
    return clip;
}

// Left for right: limbs swap, turns and tilts change sign.
vec3 Flip(vec3 e) { return {e.x, -e.y, -e.z}; }
// Starts from a copy so that the height and depth of both positions carry over, then reads only
// from p while writing m; reading m would pick up limbs already swapped. Stand() is its own
// mirror: the left arm's roll of -5 becomes the right arm's 5.
Pose Mirror(const Pose& p) {
    Pose m = p;
    m.bodyPos.x = -p.bodyPos.x;
    m.hipsPos.x = -p.hipsPos.x;
    m.bodyRot = Flip(p.bodyRot), m.hips = Flip(p.hips), m.spine = Flip(p.spine), m.head = Flip(p.head);
    m.armL = Flip(p.armR), m.foreL = Flip(p.foreR), m.handL = Flip(p.handR);
    m.armR = Flip(p.armL), m.foreR = Flip(p.foreL), m.handR = Flip(p.handL);
    m.legL = Flip(p.legR), m.shinL = Flip(p.shinR);
    m.legR = Flip(p.legL), m.shinR = Flip(p.shinL);
    return m;
}
// Mirrors each pose and keeps its time, so the rhythm of the motion stays the same.
Keys Mirror(const Keys& k) {
    Keys out;
    for (auto& [t, p] : k) out.push_back({t, Mirror(p)});
    return out;
}
// The same motion played backwards (a step cycle walking the other way).
Keys Reverse(const Keys& k) {
    Keys out;
    // The list must not be empty. Times are measured back from the last key so they still rise
    // from 0: keys at 0, 0.2 and 0.8 come out at 0, 0.6 and 0.8, with the poses in opposite order.
    float end = k.back().first;
    for (auto it = k.rbegin(); it != k.rend(); ++it) out.push_back({end - it->first, it->second});
    return out;
}

// Turns one set of proportions into poses and clips. Only the hip height and the lower leg length
// are read from them; the joint angles are the same for students and teachers.
struct Body {
    BodyProportions p;
    float hip() const { return p.HipHeight(); }

    // Neutral base pose. Negative roll moves the left arm outwards and positive roll the right
    // one, so the arms hang 5 degrees clear of the body.
    Pose Stand() const {
        Pose q;
        q.hipsPos = {0, hip(), 0};
        q.armL = {0, 0, -5}, q.armR = {0, 0, 5};
        q.foreL = q.foreR = {-8, 0, 0};
        return q;
    }
    // The thighs swing forward by 88 degrees and the shins fold back by 86, which leaves the shins
    // 2 degrees off vertical. That is why the hips sit at about the length of the lower leg: the
    // feet then reach the floor.
    Pose Seat() const {
        Pose q;
        q.hipsPos = {0, p.legLower + 0.012f, -kSeatForward};
        q.legL = {-88, 0, -2}, q.legR = {-88, 0, 2};
        q.shinL = q.shinR = {86, 0, 0};
        q.spine = {4, 0, 0};
        // This overwrites both arms and hands, so poses with a different gesture set their arms
        // after calling Seat().
        HandsOnDesk(q);
        return q;
    }
    static void HandsOnDesk(Pose& q) {
        q.armL = {-40, 0, 8}, q.armR = {-40, 0, -8};
        q.foreL = q.foreR = {-55, 0, 0};
        q.handL = q.handR = {10, 0, 0};
    }
    // Arms up in a V, the cheer of every happy reaction.
    static void ArmsUp(Pose& q, float spread = 0) {
        // The roll is counted from a hanging arm, so 180 would be straight up. A spread of 10
        // gives 160, closer to vertical, and -12 gives 138, a wider V. Arms and head are replaced
        // whole, while hips, spine and legs keep what an earlier Crouch set.
        q.armL = {0, 0, -150 - spread}, q.armR = {0, 0, 150 + spread};
        q.foreL = {0, 0, -10}, q.foreR = {0, 0, 10};
        q.head = {-12, 0, 0};
    }
    // Sets the height from the standing hip rather than lowering the current one, so repeated
    // calls do not add up. It also overwrites the pitch of legs, shins and spine; set your own
    // values for those afterwards.
    static void Crouch(Pose& q, float depth, float hip) {
        q.hipsPos.y = hip - depth;
        // A linear rule that serves the small depths used here, 0.03 to 0.12. A depth of 0.06
        // gives 18: thighs -18, shins 36 and spine 5.4. The shin turns back twice as far as the
        // thigh goes forward, which keeps the feet roughly under the hips.
        float a = depth * 300;   // degrees of knee bend for the drop
        q.legL.x = q.legR.x = -a;
        q.shinL.x = q.shinR.x = 2 * a;
        q.spine.x = a * 0.3f;
    }
    // Shared by SlumpOnce, SlumpLoop and Caught, so a change here shows in all three. Spine and
    // head pitch add up to a 40 degree bow.
    Pose Slump() const {
        Pose q = Stand();
        q.hipsPos.y = hip() - 0.015f;
        q.head = {22, 0, 0};
        q.spine = {18, 0, 0};
        q.armL = {-10, 0, 3}, q.armR = {-10, 0, -3};
        q.foreL = q.foreR = {-12, 0, 0};
        q.legL = q.legR = {-6, 0, 0};
        q.shinL = q.shinR = {10, 0, 0};
        return q;
    }
    // Hands over the face, as when sprayed.
    Pose CoverFace() const {
        // Upper arm and forearm pitch together come to -190 degrees, folding the hands back to the
        // head, and the opposite rolls bring them in towards the middle. Cough and CoughLoop both
        // rest in this pose between hacks.
        Pose q = Stand();
        q.armL = {-78, 0, 30}, q.armR = {-78, 0, -30};
        q.foreL = {-112, 0, 0}, q.foreR = {-112, 0, 0};
        q.head = {10, 0, 0};
        q.spine = {10, 0, 0};
        return q;
    }

    // --- clips ---
    ClipPtr BreathingIdle(const std::string& name) const {
        Pose a = Stand(), b = Stand();
        b.spine = {-1.5f, 0, 0};
        b.head = {-2, 0, 0};
        b.hipsPos.y += 0.004f;
        b.armL.z = -7, b.armR.z = 7;
        return MakeClip(name, {{0, a}, {1.5f, b}, {3, a}}, true);
    }
    ClipPtr StandIdle(const std::string& name) const {
        Pose a = Stand(), b = Stand(), c = Stand();
        // Weight shift: the hips roll one way while the spine and legs roll back by about as much,
        // so the torso and feet stay nearly upright. Pose c is the same shift to the other side.
        // Each is keyed twice in a row below, which holds it for 0.8 s.
        b.hips = {0, 0, 2.5f}, b.spine = {-1, 0, -3}, b.head = {0, 8, 2};
        b.legL.z = -2, b.legR.z = -2;
        c.hips = {0, 0, -2.5f}, c.spine = {-1, 0, 3}, c.head = {-2, -6, -2};
        c.legL.z = 2, c.legR.z = 2;
        return MakeClip(name, {{0, a}, {1.2f, b}, {2, b}, {3.2f, c}, {4, c}, {5, a}}, true);
    }
    ClipPtr Cheer(const std::string& name) const {
        Pose s = Stand(), crouch = Stand(), air = Stand(), land = Stand(), hop = Stand(), end = Stand();
        Crouch(crouch, 0.06f, hip());
        crouch.armL = {-20, 0, -60}, crouch.armR = {-20, 0, 60};
        ArmsUp(air);
        air.hipsPos.y = hip() + 0.13f;
        air.legL.x = air.legR.x = 8, air.shinL.x = air.shinR.x = 18;
        // From here each pose is copied from the one before it, replacing its Stand() start value.
        // Whatever the earlier pose bent must be reset by hand, which is why hop and end set legs,
        // shins and spine again after land has crouched.
        land = air;
        Crouch(land, 0.05f, hip());
        ArmsUp(land, 10);
        hop = land;
        hop.hipsPos.y = hip() + 0.06f;
        hop.legL.x = hop.legR.x = 0, hop.shinL.x = hop.shinR.x = 8, hop.spine.x = 0;
        ArmsUp(hop, -10);
        end = land;
        end.hipsPos.y = hip();
        end.legL.x = end.legR.x = 0, end.shinL.x = end.shinR.x = 0, end.spine.x = 0;
        ArmsUp(end, 5);
        return MakeClip(name, {{0, s}, {0.18f, crouch}, {0.42f, air}, {0.62f, land}, {0.82f, hop}, {1.0f, land},
                               {1.3f, end}, {1.6f, s}},
                        false);
    }
    // A cheer that keeps going while a bool holds.
    ClipPtr CheerLoop(const std::string& name) const {
        Pose up = Stand(), air = Stand();
        ArmsUp(up, 5);
        Crouch(up, 0.03f, hip());
        ArmsUp(up, 5);
        // The copy brings the crouch along, so the legs and spine are straightened below. At the
        // top the hips are 0.07 above standing height, and the loop starts and ends in the crouch.
        air = up;
        air.hipsPos.y = hip() + 0.07f;
        air.legL.x = air.legR.x = 0, air.shinL.x = air.shinR.x = 10, air.spine.x = 0;
        ArmsUp(air, -12);
        return MakeClip(name, {{0, up}, {0.3f, air}, {0.6f, up}}, true);
    }
    // Plays once and ends in the plain slump. With headShake the keys run to 1.85 s and the clip
    // ends at 2.15 s; without it the deeper slump is held until 1.6 s and the clip ends at 1.9 s.
    ClipPtr SlumpOnce(const std::string& name, bool headShake) const {
        Pose s = Stand(), down = Slump(), deeper = Slump(), left = Slump(), right = Slump();
        deeper.spine.x = 24, deeper.head.x = 26, deeper.hipsPos.y -= 0.01f;
        left.head.y = -14, right.head.y = 14;
        Keys k = {{0, s}, {0.45f, down}, {0.9f, deeper}};
        if (headShake) k.insert(k.end(), {{1.1f, left}, {1.35f, right}, {1.6f, left}, {1.85f, down}});
        else k.push_back({1.6f, deeper});
        // The time is taken from whichever branch ran last, so both variants get the same 0.3 s
        // settling.
        k.push_back({k.back().first + 0.3f, down});
        return MakeClip(name, k, false);
    }
    ClipPtr SlumpLoop(const std::string& name) const {
        Pose a = Slump(), b = Slump();
        b.spine.x = 22, b.head.x = 26, b.hipsPos.y -= 0.008f;
        b.head.y = 6;
        return MakeClip(name, {{0, a}, {1.2f, b}, {2.4f, a}}, true);
    }
    // One step cycle on the spot; `droop` hangs the head.
    Keys WalkKeys(float period, float swing, bool droop) const {
        // Poses the left leg forward and the right leg back. Leg angles are passed as positive
        // amounts; the forward one is negated here because negative pitch swings a limb forward.
        auto key = [&](float legFwd, float shinF, float legBack, float shinB, float up) {
            Pose q = Stand();
            q.legL.x = -legFwd, q.shinL.x = shinF;
            q.legR.x = legBack, q.shinR.x = shinB;
            q.armL = {swing * 0.8f * (legBack - legFwd) / 45, 0, -6};
            q.armR = {-swing * 0.8f * (legBack - legFwd) / 45, 0, 6};
            q.foreL.x = q.foreR.x = -15;
            q.hipsPos.y = hip() + up;
            // The comma keeps both assignments under the if.
            if (droop) q.spine.x = 12, q.head.x = 28;
            return q;
        };
        // The wide stance: with a swing of 24 the left thigh is at -24 and the right at 19.2, and
        // the hips drop by 0.02 because spread legs reach less far down.
        Pose a = key(swing, 5, swing * 0.8f, 22, -0.02f);
        // The passing moment: the thighs are almost together and the rear knee bends 48 degrees to
        // lift that foot past the other.
        Pose b = key(4, 12, 4, 48, 0.0f);
        // The second half of the cycle is the first half mirrored, so a period holds two steps. A
        // period of 0.8 puts keys at 0, 0.2, 0.4, 0.6 and 0.8, the last repeating the first to
        // close the loop.
        float q = period / 4;
        return {{0, a}, {q, b}, {2 * q, Mirror(a)}, {3 * q, Mirror(b)}, {4 * q, a}};
    }

    // --- seated ---
    ClipPtr SeatedIdle(const std::string& name) const {
        Pose a = Seat(), b = Seat();
        b.spine.x = 6, b.head = {4, 3, 0}, b.hipsPos.y += 0.003f;
        return MakeClip(name, {{0, a}, {1.6f, b}, {3.2f, a}}, true);
    }
    ClipPtr ChinOnHand(const std::string& name) const {
        Pose a = Seat();
        // Only the right arm leaves the desk. The forearm folds up by 135 degrees and the head
        // rolls by -12, which tilts it to the right, towards that hand.
        a.armR = {-38, 0, -16}, a.foreR = {-135, 0, 0}, a.handR = {-20, 0, 0};
        a.spine = {8, 0, -2}, a.head = {0, 6, -12};
        Pose b = a;
        b.head = {3, 10, -14}, b.spine.x = 9;
        return MakeClip(name, {{0, a}, {2, b}, {4, a}}, true);
    }
    ClipPtr LookAround(const std::string& name) const {
        Pose a = Seat();
        a.spine = {-5, 0, 0};
        a.armL = {-18, 0, 6}, a.armR = {-18, 0, -6};
        a.foreL = a.foreR = {-55, 0, 0};
        // Both turns are copied after the arms are set, so the hands stay put while head and spine
        // turn. Each side is keyed twice to hold the look for one second.
        Pose l = a, r = a;
        l.head = {-4, 28, 0}, l.spine.y = 6;
        r.head = {-2, -24, 0}, r.spine.y = -6;
        return MakeClip(name, {{0, a}, {1.4f, l}, {2.4f, l}, {3.8f, r}, {4.8f, r}, {6, a}}, true);
    }
    ClipPtr HandUpRight(const std::string& name) const {
        Pose a = Seat();
        // A pitch of -170 lifts the arm forward and up to 10 degrees short of vertical. The hand
        // is zeroed to drop the bend it had on the desk; pose b then only rolls arm, forearm and
        // spine for a slow wave.
        a.armR = {-170, 0, 8}, a.foreR = {-6, 0, 0}, a.handR = {0, 0, 0};
        a.head = {-8, 0, 0}, a.spine = {0, 0, 2};
        Pose b = a;
        b.armR.z = 16, b.foreR.z = 8, b.spine.z = 4;
        return MakeClip(name, {{0, a}, {0.35f, b}, {0.7f, a}}, true);
    }
    ClipPtr HandUpEager(const std::string& name) const {
        Pose a = Seat();
        a.armL = {-162, 0, -12}, a.foreL = {-28, 0, 0};
        a.head = {-10, -6, 0}, a.spine = {0, 0, -3};
        Pose b = a;
        // Raising the hips by 0.03 makes the student bob on the seat at each wave.
        b.foreL = {-28, 0, -24}, b.hipsPos.y += 0.03f, b.spine.z = 3, b.armL.z = -6;
        return MakeClip(name, {{0, a}, {0.22f, b}, {0.44f, a}}, true);
    }
    // Base of Write, CheatRightKeys and Caught, so the hands stay at the sheet when moving between
    // those states.
    Pose Writing() const {
        Pose q = Seat();
        // Leaning in so the hands reach the sheet; the head stays up enough to show the face.
        q.spine = {18, 0, 0}, q.head = {-2, 0, 0};
        q.armR = {-50, 0, -10}, q.foreR = {-48, 0, 0}, q.handR = {20, 0, 0};
        q.armL = {-44, 0, 14}, q.foreL = {-54, 0, 0};
        return q;
    }
    // Short strokes of the pen hand, `strokes` per loop of `length` seconds.
    ClipPtr Write(const std::string& name, float length, int strokes, bool thinkPause, bool scratch) const {
        // Needs at least one stroke, because the count is a divisor below. It makes strokes + 1
        // keys: 8 strokes in 1.2 s are 0.15 s apart. With thinkPause the strokes fill only the
        // first 55 percent, so 5 strokes of a 3 s loop end at 1.65 s.
        Keys k;
        float writeEnd = thinkPause ? length * 0.55f : length;
        for (int i = 0; i <= strokes; ++i) {
            float t = writeEnd * i / strokes;
            Pose q = Writing();
            // Alternate keys bend the hand to opposite sides: even ones give a pitch of 14 and a
            // yaw of -14, odd ones 26 and 14.
            float side = (i % 2) ? 1.0f : -1.0f;
            q.handR = {20 + 6 * side, 14 * side, 0};
            q.armR.z = -10 + 5.0f * i / strokes;   // the hand travels along the line
            if (scratch) {
                q.spine.z = 3 * side;
                // Only the first half of the loop has the left hand at the head. With 16 strokes
                // in 2 s that is keys 0 to 7; key 8 falls exactly on 1.0 and is back at the sheet,
                // so the hand comes down between the two.
                if (t < length * 0.5f) {
                    q.armL = {-150, 0, 30}, q.foreL = {-75, 0, 8 * side}, q.head = {16, 0, 6};
                }
            }
            k.push_back({t, q});
        }
        if (thinkPause) {
            Pose think = Writing();
            think.head = {-6, 12, 6}, think.spine.x = 6;
            think.armR.z = -10;
            // Two equal keys hold the thinking look, from 2.1 to 2.64 s in a 3 s loop.
            k.push_back({length * 0.7f, think});
            k.push_back({length * 0.88f, think});
            Pose back = Writing();
            // The same hand angles as stroke 0 (20 - 6 and -14), so the loop restarts without a
            // jump.
            back.handR = {14, -14, 0};
            k.push_back({length, back});
        } else {
            // The last key takes the first pose, so during the final stroke the pen arm goes back
            // from the end of the line to its start.
            k.back().second = k.front().second;   // seamless loop
            // Sets the end to the exact length, free of rounding from the division above.
            k.back().first = length;
        }
        return MakeClip(name, k, true);
    }
    // Leaning towards the student's right (+x) to read a neighbour's sheet.
    Keys CheatRightKeys() const {
        Pose lean = Writing();
        // Negative roll leans towards +x. Hips and spine share the lean, and the yaw turns the
        // face to the neighbour's sheet. The glance keeps the lean but turns the head the other
        // way, as if checking for the teacher.
        lean.hips = {0, 0, -4};
        lean.spine = {10, 14, -18};
        lean.head = {20, 30, -8};
        lean.handR = {20, 0, 0};
        Pose stretch = lean;
        stretch.head = {22, 38, -10}, stretch.spine.z = -21;
        Pose glance = lean;
        glance.head = {0, -18, 0}, glance.spine.y = 6;
        return {{0, lean}, {0.6f, stretch}, {1.2f, lean}, {1.5f, glance}, {1.85f, glance}, {2.4f, lean}};
    }
    ClipPtr Caught(const std::string& name) const {
        // Going from the seated to the standing pose also moves the hips forward by kSeatForward,
        // since only Seat() sets them back.
        Pose seat = Writing(), up = Slump();
        up.head.x = 30;
        Keys walk = WalkKeys(0.7f, 16, true);
        Keys k = {{0, seat}, {0.45f, up}, {1.0f, up}};
        // Appends one walk cycle after the rise, shifted to run from 1.1 to 1.8 s. It is a walk on
        // the spot; the clip itself does not carry the student away.
        for (auto& [t, p] : walk) k.push_back({1.1f + t, p});
        k.push_back({k.back().first + 0.3f, up});   // 2.5 s: at the door
        k.push_back({2.6f, up});
        return MakeClip(name, k, false);
    }

    // --- hall ---
    ClipPtr Bully(const std::string& name) const {
        Pose a = Stand();
        a.spine = {10, 0, 0}, a.head = {-6, 0, 0};
        a.legL = {0, 0, -7}, a.legR = {0, 0, 7};
        a.armL = {-52, 0, 22}, a.foreL = {-62, 0, 0};
        a.armR = {-38, 0, -16}, a.foreR = {-78, 0, 0};
        // The jab comes from straightening the elbow from -78 to -42 while the upper arm lifts and
        // the spine twists with it.
        Pose hit = a;
        hit.armR = {-58, 0, -10}, hit.foreR = {-42, 0, 0}, hit.spine.y = -8;
        return MakeClip(name, {{0, a}, {0.22f, hit}, {0.5f, a}, {0.72f, hit}, {1.0f, a}}, true);
    }
    ClipPtr Cower(const std::string& name) const {
        Pose a = Stand();
        // Must come before the spine is set, because Crouch writes its own spine pitch (10.8 for
        // this depth) and 22 is wanted here.
        Crouch(a, 0.12f, hip());
        a.spine = {22, 0, 0}, a.head = {16, 0, 0};
        a.armL = {-150, 0, 28}, a.foreL = {-70, 0, 0};
        a.armR = {-150, 0, -28}, a.foreR = {-70, 0, 0};
        // Copied before the roll is added, so a and b differ only in the direction of the tremble.
        // Linear keys keep it harsh; smooth ones would ease at each end. The loop is 0.25 s, four
        // shakes a second.
        Pose b = a;
        a.spine.z = 2.5f, a.head.z = -3;
        b.spine.z = -2.5f, b.head.z = 3;
        return MakeClip(name, {{0, a}, {0.125f, b}, {0.25f, a}}, true, Interpolation::Linear);
    }
    ClipPtr Stun(const std::string& name) const {
        Pose a = Stand();
        a.armL = {-10, 0, -78}, a.armR = {-10, 0, 78};
        a.foreL = {0, 0, -6}, a.foreR = {0, 0, 6};
        a.legL = {0, 0, -8}, a.legR = {0, 0, 8};
        a.head = {-14, 0, 0};
        Pose b = a, c = a;
        // The arms tip like a seesaw, one up by 10 degrees and the other down by 8, and pose c
        // reverses it. Passing through a between them gives one full shake in 0.24 s.
        b.spine = {-4, 0, 6}, b.head = {-18, 8, -10}, b.armL.z = -88, b.armR.z = 70, b.hipsPos.y += 0.012f;
        c.spine = {2, 0, -6}, c.head = {-10, -8, 10}, c.armL.z = -70, c.armR.z = 88, c.hipsPos.y -= 0.008f;
        return MakeClip(name, {{0, a}, {0.06f, b}, {0.12f, a}, {0.18f, c}, {0.24f, a}}, true, Interpolation::Linear);
    }
    ClipPtr Fall(const std::string& name) const {
        Pose a = Stand();
        a.armL = {-10, 0, -70}, a.armR = {-10, 0, 70};
        Pose tip = a;
        tip.bodyRot = {-12, 0, 0}, tip.armL = {-60, 0, -40}, tip.armR = {-60, 0, 40}, tip.head = {10, 0, 0};
        Pose down = a;
        // Negative pitch tips the whole figure onto its back, and the small lift keeps the lying
        // body above the floor. The turn overshoots to -92, rebounds to -84 and settles at -90;
        // the last two equal keys hold it there.
        down.bodyRot = {-92, 0, 0}, down.bodyPos = {0, 0.11f, 0};
        down.armL = {0, 0, -75}, down.armR = {0, 0, 75}, down.foreL = {0, 0, -10}, down.foreR = {0, 0, 10};
        down.head = {-10, 0, 14}, down.legL = {0, 0, -8}, down.legR = {0, 0, 8};
        Pose bounce = down;
        bounce.bodyRot.x = -84, bounce.bodyPos.y = 0.13f, bounce.head = {-20, 0, 18};
        Pose rest = down;
        rest.bodyRot.x = -90, rest.head = {-6, 20, 16}, rest.legL.x = -6, rest.shinL.x = 10;
        return MakeClip(name, {{0, a}, {0.18f, tip}, {0.55f, down}, {0.7f, bounce}, {0.9f, rest}, {1.2f, rest}}, false);
    }
    ClipPtr Cough(const std::string& name, float length) const {
        Keys k;
        // Rounds to whole coughs of 0.6 s, so 2.4 gives 4. Without the 0.5 a quotient just under 4
        // would be cut to 3. The clip lasts the rounded time, not exactly the length asked for.
        int coughs = static_cast<int>(length / 0.6f + 0.5f);
        for (int i = 0; i < coughs; ++i) {
            Pose a = CoverFace(), hack = CoverFace();
            hack.spine.x = 26, hack.head = {24, (i % 2 ? 10.0f : -10.0f), 0}, hack.hipsPos.y -= 0.02f;
            hack.legL.x = hack.legR.x = -10, hack.shinL.x = hack.shinR.x = 20;
            k.push_back({i * 0.6f, a});
            k.push_back({i * 0.6f + 0.15f, hack});
            k.push_back({i * 0.6f + 0.4f, a});
        }
        k.push_back({coughs * 0.6f, CoverFace()});
        return MakeClip(name, k, false);
    }

    // --- fight ---
    ClipPtr Fight(const std::string& name) const {
        Pose guard = Stand();
        guard.hipsPos.y = hip() - 0.04f;
        guard.legL = {-16, 0, -4}, guard.shinL = {24, 0, 0};
        guard.legR = {14, 0, 4}, guard.shinR = {18, 0, 0};
        guard.spine = {8, 0, 0};
        guard.armL = {-50, 0, 16}, guard.foreL = {-105, 0, 0};
        guard.armR = {-50, 0, -16}, guard.foreR = {-105, 0, 0};
        Pose punchR = guard;
        // The spine turns by -16 to bring the right shoulder forward, and the head turns back by 8
        // so the face stays on the opponent. punchL is the same with the signs reversed.
        punchR.armR = {-88, 0, -4}, punchR.foreR = {-6, 0, 0}, punchR.spine = {10, -16, 0}, punchR.head = {0, 8, 0};
        punchR.hipsPos.y += 0.02f;
        Pose punchL = guard;
        punchL.armL = {-88, 0, 4}, punchL.foreL = {-6, 0, 0}, punchL.spine = {10, 16, 0}, punchL.head = {0, -8, 0};
        punchL.hipsPos.y += 0.02f;
        return MakeClip(name, {{0, guard}, {0.18f, punchR}, {0.4f, guard}, {0.58f, punchL}, {0.8f, guard}}, true);
    }
    ClipPtr CoughLoop(const std::string& name) const {
        Pose a = CoverFace(), hack = CoverFace(), hack2 = CoverFace();
        hack.spine.x = 26, hack.head = {24, 10, 0}, hack.hipsPos.y -= 0.02f;
        // Copied once hack is complete, so the two coughs differ only in which way the head turns.
        hack2 = hack;
        hack2.head.y = -10;
        return MakeClip(name, {{0, a}, {0.15f, hack}, {0.4f, a}, {0.75f, hack2}, {1.0f, a}, {1.2f, a}}, true);
    }
};

Body StudentBody() { return {StudentProportions()}; }

// One entry of a pose network: a state and the conditions that call for it. The entries
// of a network exclude each other, so at most one holds at a time.
struct Entry {
    // Must name a state already added to the controller.
    std::string state;
    std::vector<AnimatorCondition> conditions;
};

// Appends to what the transition already holds, so a trigger set before stays in force, and
// returns the same transition for further chaining.
AnimatorTransition& AddConditions(AnimatorTransition& t, const std::vector<AnimatorCondition>& conds) {
    t.conditions.insert(t.conditions.end(), conds.begin(), conds.end());
    return t;
}

// Moves between the network's states whenever the parameters change, and takes every
// one-shot reaction back into the network when its clip has played.
void AddNetwork(AnimatorController& c, const std::vector<Entry>& net, const std::vector<std::string>& reactions) {
    // Links every ordered pair, so 6 entries give 30 transitions, each tested only against the
    // target's conditions. If two entries held at once the states would keep swapping; if none
    // holds, the current state stays.
    for (const auto& from : net)
        for (const auto& to : net)
            if (from.state != to.state) AddConditions(c.AddTransition(from.state, to.state), to.conditions).Duration(0.25f);
    for (const auto& r : reactions) {
        // Exit time 1 lets the clip play to its end before the network picks the state that fits
        // the parameters by then.
        for (const auto& to : net) AddConditions(c.AddTransition(r, to.state), to.conditions).ExitTime(1).Duration(0.3f);
        // Has no conditions, so the reaction can still end when no entry matches, for example with
        // RaiseHand at 3.
        c.AddExitTransition(r).Duration(0.3f);
    }
}

AnimatorCondition If(const std::string& p) { return {ConditionMode::If, p, 0}; }
AnimatorCondition IfNot(const std::string& p) { return {ConditionMode::IfNot, p, 0}; }
AnimatorCondition Eq(const std::string& p, float v) { return {ConditionMode::Equals, p, v}; }
AnimatorCondition Gt(const std::string& p, float v) { return {ConditionMode::Greater, p, v}; }
AnimatorCondition Lt(const std::string& p, float v) { return {ConditionMode::Less, p, v}; }

// A trigger that interrupts whatever plays (and restarts itself when fired again).
void AddReaction(AnimatorController& c, const std::string& trigger, const std::string& state,
                 std::vector<AnimatorCondition> extra = {}) {
    // Must stay a reference: the conditions and flag set below have to land on the controller's
    // own transition, not on a copy.
    auto& t = c.AddAnyStateTransition(state).If(trigger).Duration(0.15f);
    AddConditions(t, extra);
    t.canTransitionToSelf = true;
}
}  // namespace

std::shared_ptr<AnimatorController> IdleController() {
    // Built on the first call, then shared by every caller, so a change made through the returned
    // pointer reaches all characters using it. The other getters work the same way.
    static auto c = [] {
        auto ctrl = AnimatorController::Create("StudentIdle");
        ctrl->AddState("Idle", StudentBody().BreathingIdle("Idle"));
        return ctrl;
    }();
    return c;
}

std::shared_ptr<AnimatorController> TeacherController() {
    static auto c = [] {
        Body b{TeacherProportions()};
        auto ctrl = AnimatorController::Create("Teacher");
        ctrl->AddTrigger("Happy").AddTrigger("Sad").AddBool("Forward").AddBool("Backward");
        ctrl->AddState("Idle", b.BreathingIdle("TeacherIdle"));
        ctrl->AddState("Walk", MakeClip("TeacherWalk", b.WalkKeys(0.8f, 24, false), true));
        // Walking backwards is the forward cycle reversed, with a shorter swing of 20.
        ctrl->AddState("WalkBack", MakeClip("TeacherWalkBack", Reverse(b.WalkKeys(0.8f, 20, false)), true));
        ctrl->AddState("Happy", b.Cheer("TeacherCheer"));
        ctrl->AddState("Sad", b.SlumpOnce("TeacherSlump", true));
        AddReaction(*ctrl, "Happy", "Happy");
        AddReaction(*ctrl, "Sad", "Sad");
        // Forward wins when both bools are set, because WalkBack also demands that Forward is off.
        // All four combinations match exactly one entry.
        AddNetwork(*ctrl,
                   {{"Walk", {If("Forward")}},
                    {"WalkBack", {If("Backward"), IfNot("Forward")}},
                    {"Idle", {IfNot("Forward"), IfNot("Backward")}}},
                   {"Happy", "Sad"});
        return ctrl;
    }();
    return c;
}

std::shared_ptr<AnimatorController> AskTheClassStudentController() {
    static auto c = [] {
        Body b = StudentBody();
        auto ctrl = AnimatorController::Create("AskTheClassStudent");
        ctrl->AddInt("RaiseHand").AddFloat("SitIdle").AddBool("StandIdle").AddTrigger("Happy").AddTrigger("Sad");
        ctrl->AddState("Sit", b.SeatedIdle("SitIdle1"));
        ctrl->AddState("SitIdle2", b.ChinOnHand("SitIdle2"));
        ctrl->AddState("SitIdle3", b.LookAround("SitIdle3"));
        ctrl->AddState("RaiseHand1", b.HandUpRight("RaiseHand1"));
        ctrl->AddState("RaiseHand2", b.HandUpEager("RaiseHand2"));
        ctrl->AddState("StandIdle", b.StandIdle("StandIdle"));
        ctrl->AddState("Happy", b.Cheer("Cheer"));
        ctrl->AddState("Sad", b.SlumpOnce("Slump", false));
        AddReaction(*ctrl, "Happy", "Happy");
        AddReaction(*ctrl, "Sad", "Sad");
        // A raised hand outranks standing, and standing outranks the seated idles. SitIdle is a
        // float: anything below 1.5, including its zero, gives Sit, while 2 and 3 must be set
        // exactly, as 2.5 matches nothing.
        AddNetwork(*ctrl,
                   {{"RaiseHand1", {Eq("RaiseHand", 1)}},
                    {"RaiseHand2", {Eq("RaiseHand", 2)}},
                    {"StandIdle", {Eq("RaiseHand", 0), If("StandIdle")}},
                    {"SitIdle2", {Eq("RaiseHand", 0), IfNot("StandIdle"), Eq("SitIdle", 2)}},
                    {"SitIdle3", {Eq("RaiseHand", 0), IfNot("StandIdle"), Eq("SitIdle", 3)}},
                    {"Sit", {Eq("RaiseHand", 0), IfNot("StandIdle"), Lt("SitIdle", 1.5f)}}},
                   {"Happy", "Sad"});
        return ctrl;
    }();
    return c;
}

std::shared_ptr<AnimatorController> MarkTheBoxStudentController() {
    static auto c = [] {
        Body b = StudentBody();
        auto ctrl = AnimatorController::Create("MarkTheBoxStudent");
        // Happy and Sad are bools here, so their states use looping clips that last as long as the
        // flag, unlike the one-shot Give.
        ctrl->AddTrigger("Give").AddBool("Happy").AddBool("Sad");
        ctrl->AddState("StandIdle", b.StandIdle("StandIdle"));
        Pose give = b.Stand();
        give.armR = {-84, 0, -2}, give.foreR = {-12, 0, 0}, give.handR = {-78, 0, 0};
        give.spine = {8, 0, 0}, give.head = {4, 0, 0};
        ctrl->AddState("Give", MakeClip("Give", {{0, b.Stand()}, {0.3f, give}, {0.75f, give}, {1.0f, b.Stand()}}, false));
        ctrl->AddState("Happy", b.CheerLoop("CheerLoop"));
        ctrl->AddState("Sad", b.SlumpLoop("SlumpLoop"));
        AddReaction(*ctrl, "Give", "Give");
        // Happy outranks Sad. A flag changed while Give plays takes effect when that clip ends.
        AddNetwork(*ctrl,
                   {{"Happy", {If("Happy")}}, {"Sad", {If("Sad"), IfNot("Happy")}}, {"StandIdle", {IfNot("Happy"), IfNot("Sad")}}},
                   {"Give"});
        return ctrl;
    }();
    return c;
}

std::shared_ptr<AnimatorController> MonitorTheHallStudentController() {
    static auto c = [] {
        Body b = StudentBody();
        auto ctrl = AnimatorController::Create("MonitorTheHallStudent");
        ctrl->AddBool("Bully").AddBool("Victim").AddBool("Fall");
        ctrl->AddTrigger("Happy").AddTrigger("Sad").AddTrigger("Stun").AddTrigger("Spray");
        ctrl->AddState("StandIdle", b.StandIdle("StandIdle"));
        ctrl->AddState("Bully", b.Bully("Bully"));
        ctrl->AddState("Victim", b.Cower("Victim"));
        ctrl->AddState("Happy", b.Cheer("Cheer"));
        ctrl->AddState("Sad", b.SlumpOnce("Slump", true));
        ctrl->AddState("Spray", b.Cough("Cough", 2.4f));
        ctrl->AddState("Stun", b.Stun("Stun"));
        ctrl->AddState("Fall", b.Fall("Fall"));
        // Fall is a bool and its state is in neither the network nor the reaction list. The
        // reactions below all require it to be off, so a fallen student stays down while it is
        // set.
        ctrl->AddAnyStateTransition("Fall").If("Fall").Duration(0.1f);
        // Every hit re-fires "Stun"; restarting the shake uses the trigger up.
        AddReaction(*ctrl, "Stun", "Stun", {IfNot("Fall")});
        AddReaction(*ctrl, "Spray", "Spray", {IfNot("Fall")});
        AddReaction(*ctrl, "Happy", "Happy", {IfNot("Fall")});
        AddReaction(*ctrl, "Sad", "Sad", {IfNot("Fall")});
        std::vector<Entry> net = {{"Bully", {If("Bully")}},
                                  {"Victim", {If("Victim"), IfNot("Bully")}},
                                  {"StandIdle", {IfNot("Bully"), IfNot("Victim")}}};
        // Stun is left out of this list, since it would then end after a single short loop.
        AddNetwork(*ctrl, net, {"Happy", "Sad", "Spray"});
        // A shock that never ends in a fall stops shaking after 5 s.
        float stunLoops = 5.0f / ctrl->FindState("Stun")->clip->length;
        for (const auto& to : net) AddConditions(ctrl->AddTransition("Stun", to.state), to.conditions).ExitTime(stunLoops);
        return ctrl;
    }();
    return c;
}

std::shared_ptr<AnimatorController> FindTheCheaterStudentController() {
    static auto c = [] {
        Body b = StudentBody();
        auto ctrl = AnimatorController::Create("FindTheCheaterStudent");
        ctrl->AddFloat("WritingIdle").AddInt("Cheat").AddBool("StandIdle").AddTrigger("Sad");
        ctrl->AddState("Writing1", b.Write("Writing1", 1.2f, 8, false, false));
        ctrl->AddState("Writing2", b.Write("Writing2", 3.0f, 5, true, false));
        ctrl->AddState("Writing3", b.Write("Writing3", 2.0f, 16, false, true));
        Keys right = b.CheatRightKeys();
        ctrl->AddState("CheatRight", MakeClip("CheatRight", right, true));
        // Mirroring swaps the arms as well, so in this clip the pen arm's pose is on the left.
        ctrl->AddState("CheatLeft", MakeClip("CheatLeft", Mirror(right), true));
        ctrl->AddState("StandIdle", b.StandIdle("StandIdle"));
        ctrl->AddState("Sad", b.Caught("Caught"));
        // Caught ends on its feet, but afterwards the network decides: unless StandIdle is set by
        // then, the student goes back to a seated state.
        AddReaction(*ctrl, "Sad", "Sad");
        AddNetwork(*ctrl,
                   {{"StandIdle", {If("StandIdle")}},
                    {"CheatRight", {IfNot("StandIdle"), Gt("Cheat", 0.5f)}},
                    {"CheatLeft", {IfNot("StandIdle"), Lt("Cheat", -0.5f)}},
                    {"Writing2", {IfNot("StandIdle"), Eq("Cheat", 0), Eq("WritingIdle", 2)}},
                    {"Writing3", {IfNot("StandIdle"), Eq("Cheat", 0), Eq("WritingIdle", 3)}},
                    {"Writing1", {IfNot("StandIdle"), Eq("Cheat", 0), Lt("WritingIdle", 1.5f)}}},
                   {"Sad"});
        return ctrl;
    }();
    return c;
}

std::shared_ptr<AnimatorController> BreakTheFightStudentController() {
    static auto c = [] {
        Body b = StudentBody();
        auto ctrl = AnimatorController::Create("BreakTheFightStudent");
        ctrl->AddBool("SadIdle").AddBool("SadWalk").AddBool("Spray");
        ctrl->AddState("Fight", b.Fight("Fight"));
        ctrl->AddState("Spray", b.CoughLoop("CoughLoop"));
        ctrl->AddState("SadIdle", b.SlumpLoop("SadIdle"));
        ctrl->AddState("SadWalk", MakeClip("SadWalk", b.WalkKeys(1.0f, 14, true), true));
        // Priority runs from SadWalk through SadIdle and Spray down to Fight, which plays when all
        // three bools are off. Each entry rules out those above it, so several flags may be set
        // together. There are no one-shot reactions, hence the empty list.
        AddNetwork(*ctrl,
                   {{"SadWalk", {If("SadWalk")}},
                    {"SadIdle", {If("SadIdle"), IfNot("SadWalk")}},
                    {"Spray", {If("Spray"), IfNot("SadIdle"), IfNot("SadWalk")}},
                    {"Fight", {IfNot("Spray"), IfNot("SadIdle"), IfNot("SadWalk")}}},
                   {});
        return ctrl;
    }();
    return c;
}
