#pragma once
class Scene;

// The first scene: the title card, and the objects that live for the whole run
// (the fade overlay and, as they come, the sound player, settings, ad facade and ad layer).
void BuildSplashScene(Scene& scene);
