/*
 * Puts a sheet's answers into the paper's boxes and judges the marks drawn in them. SetUp resets
 * the paper for testData; CheckMarks then runs as boxes get classified and does nothing final
 * until each box in use has its mark. The verdict tints the boxes, shows a banner and reports to
 * the level through two chained delays. Those delays carry the sheet generation, which SetUp
 * raises, so they stop if another sheet has taken over.
 */
#include "tasks/MarkTheBox/TestPaper.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SoundManager.h"
#include "tasks/MarkTheBox/MarkImage.h"
#include "tasks/MarkTheBox/MarkTheBoxLevel.h"

namespace {
void Show(const Ref<Object>& o, bool on) {
    Object* obj = o.get();
    if (!obj) return;
    obj->SetActive(on);
    // A banner pops in by its "Open" animation each time it shows.
    if (on)
        if (auto* pop = obj->GetComponent<TweenAnimation>()) pop->RestartById("Open");
}
// The box's row (its label beside it) comes and goes with the box.
Object* RowOf(MarkImage* box) {
    // A box whose parent is named "Boxes" has no row of its own, so the box itself is switched;
    // otherwise the parent is.
    Object* o = box->gameObject();
    return o->parent() && o->parent()->name != "Boxes" ? o->parent() : o;
}
}  // namespace

// The smaller of the two counts, so an index below it is valid in both lists: 6 answers on 4 boxes
// give 4.
int TestPaper::BoxCount() const {
    return static_cast<int>(std::min(markImages.size(), testData.testSheetAnswers.size()));
}

void TestPaper::SetUp() {
    ++sheetGeneration_;
    evaluated_ = false;
    Show(perfectMarking, false);
    Show(badMarking, false);
    Show(greenFade, false);
    const auto& answers = testData.testSheetAnswers;
    if (answers.size() > markImages.size())
        Log::WarnOnce("paper-too-many-answers", "TestPaper: a sheet has " + std::to_string(answers.size()) +
                                                    " answers but the paper " + std::to_string(markImages.size()) +
                                                    " boxes; the rest are not shown");
    for (size_t i = 0; i < markImages.size(); ++i) {
        MarkImage* box = markImages[i].get();
        if (!box) continue;
        const bool used = i < answers.size();
        // Unused boxes are hidden and also cleared, so no ink from the last sheet stays on them.
        RowOf(box)->SetActive(used);
        box->Clear();
        if (Image* fade = box->redFade.get()) fade->gameObject()->SetActive(false);
        if (!used) continue;
        const TestSheetAnswerData& a = answers[i];
        if (Image* icon = box->iconImg.get()) {
            if (a.img) icon->sprite = a.img;
            // Without a picture the old sprite stays assigned, so hiding the object is what keeps
            // it off the paper.
            icon->gameObject()->SetActive(static_cast<bool>(a.img));
        }
        if (Image* ti = box->textImage.get()) {
            if (a.labelImg) ti->sprite = a.labelImg;
            ti->gameObject()->SetActive(static_cast<bool>(a.labelImg));
        }
        if (Text* t = box->text.get()) {
            t->text = a.label;
            t->gameObject()->SetActive(!a.label.empty());
        }
    }
}

void TestPaper::CheckMarks() {
    Ref<MarkTheBoxLevel> levelRef = level;
    auto tutorialStep = [levelRef] {
        if (MarkTheBoxLevel* l = levelRef.get()) l->TutorialStep();
    };
    if (evaluated_) return;   // a late classification must not judge the sheet again
    const int boxes = BoxCount();
    for (int i = 0; i < boxes; ++i) {
        MarkImage* box = markImages[i].get();
        // One unmarked box is enough to put off the verdict; an empty reference does not hold it
        // up.
        if (box && !box->check) {
            After(kTutorialStepDelay, tutorialStep, true);
            return;
        }
    }
    evaluated_ = true;

    bool allCorrect = true;
    int ticks = 0, crosses = 0;
    for (int i = 0; i < boxes; ++i) {
        MarkImage* box = markImages[i].get();
        if (!box) continue;
        const bool right = testData.testSheetAnswers[i].isCorrect == box->mark;
        // allCorrect is still true only at the first wrong box, so the paper shakes once however
        // many are wrong. It must be cleared after this test.
        if (!right && allCorrect) {
            Object* target = shakeTarget ? shakeTarget.get() : gameObject();
            float height = 1;
            if (auto* rt = target->GetComponent<RectTransform>()) height = rt->size().y;
            // Strength scales with height: 0.025 of a paper 800 high is a shake of 20.
            Tweens::ShakePosition(target->transform, 0.5f, shakeStrength * height, 10, 90, true).SetUpdate(true);
        }
        if (!right) allCorrect = false;
        if (Image* fade = box->redFade.get()) {
            fade->color = right ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
            fade->gameObject()->SetActive(true);
        }
        (box->mark ? ticks : crosses)++;
    }
    Show(greenFade, allCorrect);

    const int generation = sheetGeneration_;
    const bool single = testData.testSheetAnswers.size() == 1;
    // The report follows the banner, so the delays add up: 0.25 + 0.5 = 0.75 for a perfect sheet,
    // 0.5 + 1.0 = 1.5 for a bad one.
    const float bannerDelay = allCorrect ? 0.25f : 0.5f;
    const float reportDelay = allCorrect ? 0.5f : 1.0f;
    Ref<TestPaper> self(this);
    After(
        bannerDelay,
        [self, levelRef, generation, allCorrect, ticks, crosses, single, reportDelay] {
            TestPaper* p = self.get();
            if (!p || p->sheetGeneration_ != generation) return;
            Show(allCorrect ? p->perfectMarking : p->badMarking, true);
            if (MarkTheBoxLevel* l = levelRef.get())
                SoundManager::PlaySfx(allCorrect ? l->perfectMarkingAudioClip : l->badMarkingAudioClip);
            p->After(
                reportDelay,
                [self, levelRef, generation, allCorrect, ticks, crosses, single] {
                    TestPaper* pp = self.get();
                    if (!pp || pp->sheetGeneration_ != generation) return;
                    // The second argument needs strictly more ticks than crosses; two of each
                    // gives false.
                    if (MarkTheBoxLevel* l = levelRef.get()) l->PaperMarked(allCorrect, crosses < ticks, ticks, single);
                },
                true);
        },
        true);
    After(kTutorialStepDelay, tutorialStep, true);
}
