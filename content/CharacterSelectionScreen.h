#pragma once
class CharacterSelection;
class Object;

// The teacher-choice screen, built as a new child "CharacterSelection" of `parent` and
// left inactive (the driver shows it): the two avatars side by side on a small stage in
// front of a blackboard, the screen's virtual camera looking at them along +z, and a
// canvas with the title and the confirm button (hidden until a teacher is tapped).
// The stage spans about 6 x 6 m around the root's origin, in front of the camera at
// local (0, 1.3, -4.2). Returns the screen's component.
CharacterSelection* BuildCharacterSelectionScreen(Object& parent);
