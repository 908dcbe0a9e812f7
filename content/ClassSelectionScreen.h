#pragma once
class ClassSelection;
class Object;

// The class-choice screen, built as a new child "ClassSelection" of `parent` and left
// inactive (the driver shows it and calls SetUp). The 3D part is a row of miniature
// classrooms (three tenths of full size, 4 m apart along +x from the root's origin) seen by
// the screen's own virtual camera from local (0, 3.9, -6.6), looking along +z and down;
// the canvas carries the title banner, the best-offer badge and sparkles, the pay plate,
// the browse arrows and the two confirm buttons (the ad one marked "WATCH AD" with an ad
// icon). `maxOffers` is the most offers any day has: it sizes the anchors.
ClassSelection* BuildClassSelectionScreen(Object& parent, int maxOffers = 6);
