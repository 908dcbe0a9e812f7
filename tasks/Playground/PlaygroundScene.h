#pragma once
class Scene;

// The playground (class-act --playground): a sheet of paper on a desk, a board and a box to
// draw ticks and crosses on with the free-draw recogniser, and the solar panel to wipe and
// flip, all through the real input path, so scripts and people can try both.
void BuildPlaygroundScene(Scene& scene);
// Adds the playground to the scene list (after the game's own scenes) and returns its index.
int RegisterPlaygroundScene();
