/*
 * Assembles the practice level under a root object: the level component and the shared level base
 * first, then the hint, three star buttons and the done button, with the buttons hooked up to the
 * component. The graded and ungraded templates share one builder and differ in name, hint text,
 * level type and whether the done button shows.
 */
#include "tasks/Practice/PracticeLevelTemplate.h"

#include <string>

#include "content/LevelBase.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "tasks/Practice/PracticeLevel.h"

namespace {
constexpr int kTargets = 3;
// Offsets from the centre, far enough apart that stars of 280 by 280 do not overlap. Raising
// kTargets without adding a spot would put the extra star at {0, 0}.
const glm::vec2 kTargetSpots[kTargets] = {{-260, 100}, {260, -100}, {-120, -380}};

void BuildPractice(Object& root, bool graded, LevelType type) {
    auto* level = root.AddComponent<PracticeLevel>();
    level->type = type;
    level->graded = graded;
    LevelBaseParts parts = BuildLevelBase(root, *level);
    Object* ui = parts.taskUi;

    Image* hintBg = Ui::CreateImage(ui, "HintBackdrop", RectLayout::At({0.5f, 1}, {0, -620}, {1000, 120}),
                                    ColorHex(0x263238, 0.8f));
    hintBg->raycastTarget = false;
    Text* hint = Ui::CreateText(hintBg->gameObject(), "Hint", RectLayout::Stretch(10, 0, 10, 0),
                                graded ? "Tap every star, or DONE to finish" : "Tap every star to ring the bell", 56,
                                Colors::White);
    hint->bold = true;
    // The level holds the backdrop, so hiding it hides the text inside as well.
    level->hint = Ref<Object>(hintBg->gameObject());

    Ref<PracticeLevel> self(level);
    for (int i = 0; i < kTargets; ++i) {
        Button* b = Ui::CreateButton(ui, "Target" + std::to_string(i), RectLayout::Centered(kTargetSpots[i], {280, 280}),
                                     ColorHex(0xFFCA28), "STAR", 72, ColorHex(0x4E342E));
        // The index is copied into the listener and must equal the button's place in targets,
        // which the append below keeps in step.
        b->onClick.AddListener(level, [self, i] {
            if (PracticeLevel* l = self.get()) l->TargetButton(i);
        });
        level->targets.emplace_back(b->gameObject());
    }
    Button* done = Ui::CreateButton(ui, "DoneButton", RectLayout::At({0.5f, 0}, {0, 220}, {640, 170}),
                                    ColorHex(0x5E35B1), "DONE", 80, Colors::White);
    done->onClick.AddListener(level, [self] {
        if (PracticeLevel* l = self.get()) l->DoneButton();
    });
    done->gameObject()->SetActive(graded);
    level->doneButton = Ref<Object>(done->gameObject());
}
}  // namespace

Template PracticeLevelTemplate(bool graded) {
    if (graded) return {"PracticeLevel", [](Object& root) { BuildPractice(root, true, LevelType::AskTheClass); }};
    return {"PracticeBellLevel", [](Object& root) { BuildPractice(root, false, LevelType::SharpenThePencil); }};
}
