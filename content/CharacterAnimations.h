#pragma once
#include <memory>

#include "engine/anim/AnimatorController.h"

// The animator controllers of the characters (see Characters.h for the joint tree they
// pose). Each is built once and shared; every state's clip keys the whole body, so a
// state never inherits a limb from the one before. Reactions ("Happy", "Sad", "Give",
// "Spray" triggers) play once and return to whichever pose the parameters then ask for.
// Seated poses put the hips kSeatForward behind the root, on a seat kSeatHeight high.

// Every student look's own: a standing breathing idle; no parameters.
std::shared_ptr<AnimatorController> IdleController();

// Teacher avatars. Triggers "Happy" (arms-up cheer with a hop) and "Sad" (slump, head
// down, head shake); bools "Forward" and "Backward" (a step cycle on the spot while true).
// States: Idle, Walk, WalkBack, Happy, Sad.
std::shared_ptr<AnimatorController> TeacherController();

// Ask the class. Int "RaiseHand" (0 down; 1 right arm up, 2 left arm up and bouncing),
// float "SitIdle" (0 or 1 hands on the desk, 2 chin on hand, 3 leaning back looking
// around), bool "StandIdle" (standing; wins over SitIdle), triggers "Happy", "Sad"
// (standing reactions). A raised hand wins over standing. Seated at first.
// States: Sit, SitIdle2, SitIdle3, RaiseHand1, RaiseHand2, StandIdle, Happy, Sad.
std::shared_ptr<AnimatorController> AskTheClassStudentController();

// Mark the box. Trigger "Give" (holds the sheet out for about a second); bools "Happy"
// (cheering on the spot while true) and "Sad" (slumped while true; Happy wins).
// States: StandIdle, Give, Happy, Sad.
std::shared_ptr<AnimatorController> MarkTheBoxStudentController();

// Monitor the hall, including what the stun gun and the extinguisher do to a hall
// student (the X-ray skeleton takes the same controller). Bools "Bully" (fists, menacing),
// "Victim" (cowering, trembling; Bully wins) and "Fall" (falls over backwards and lies
// still; wins over everything); triggers "Happy", "Sad", "Spray" (covers the face and
// coughs for 2.4 s) and "Stun" (electric shaking until "Fall" or 5 s).
// States: StandIdle, Bully, Victim, Happy, Sad, Spray, Stun, Fall.
std::shared_ptr<AnimatorController> MonitorTheHallStudentController();

// Find the cheater. Float "WritingIdle" (0 or 1 steady writing, 2 slow with pauses to
// think, 3 fast with a scratch of the head), int "Cheat" (-1 leans to the student's left
// and peeks, +1 to the right, 0 writes), bool "StandIdle" (standing; wins), trigger "Sad"
// (caught: stands up head down and trudges, 2.6 s). Seated at first.
// States: Writing1, Writing2, Writing3, CheatLeft, CheatRight, StandIdle, Sad.
std::shared_ptr<AnimatorController> FindTheCheaterStudentController();

// Break the fight. Starts fighting (boxing). Bools "Spray" (covers the face, coughing),
// "SadIdle" (hangs the head; wins over Spray) and "SadWalk" (trudges on the spot; wins).
// States: Fight, Spray, SadIdle, SadWalk.
std::shared_ptr<AnimatorController> BreakTheFightStudentController();
