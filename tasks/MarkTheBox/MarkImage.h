#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"
#include "gesture/GesturePoint.h"

class Image;
class MarkRecognizer;
class RectTransform;
class TestPaper;
class Text;
class UILine;

// One answer box on the exam paper. The player draws a mark in it with a finger, in one or
// more strokes; checkTime after the last stroke the drawing is classified (a "Checkmark" is
// a tick, anything else a cross), the strokes turn green or red and the paper is told.
// Once classified the box takes no more input until the paper is set up again.
class MarkImage : public Component,
                  public IPointerDownHandler,
                  public IInitializePotentialDragHandler,
                  public IDragHandler,
                  public IPointerUpHandler,
                  public IPointerExitHandler {
public:
    Template lineRendererPrefab;   // builds one stroke's line (a UILine stretched over the box)
    Ref<TestPaper> testPaper;
    Ref<UILine> lineRenderer;
    std::vector<Ref<UILine>> lineRendererList;
    Ref<RectTransform> imageArea;
    std::vector<glm::vec2> points;
    std::vector<GesturePoint> PPoints;
    bool drag = false;
    Ref<MarkRecognizer> markRecognizer;
    int strokeId = -1;
    bool check = false;
    float checkTime = 0.6f;
    Ref<Image> iconImg;
    Ref<Text> text;
    Ref<Image> textImage;
    Ref<Image> redFade;
    bool mark = false;
    AudioClipPtr markerStrokeAudioClip;
    AudioClipPtr crossAudioClip;
    AudioClipPtr checkMarkAudioClip;
    Tween checkTween;

    void OnPointerDown(PointerEventData& eventData) override;
    // Every move of the finger draws: no drag threshold, so ink starts under the finger.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void AddPoint(const PointerEventData& eventData);
    void StartCheckTime();
    void Check();
    void Clear();

    // Where the box is in its life, for the state dump and the bot.
    enum class State { Empty, Drawing, Pending, Classified };
    State state() const;
    static const char* StateName(State s);
    std::string lastLabel;   // the recognizer's label of the last classification

    static const Color kTickColor;
    static const Color kCrossColor;

    std::string TypeName() const override { return "MarkImage"; }

private:
    void EndStroke();
};
