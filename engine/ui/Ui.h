#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class Button;
class Canvas;
class Object;
class RectTransform;
class ScrollRect;
class Slider;
class UILine;

// One-line builders for screens authored in code. Every element gets a RectTransform laid
// out by `layout` in its parent, in reference-canvas units; the returned component's
// gameObject() is the new object.
class Ui {
public:
    // A screen-space canvas: a root one without a parent, a nested one (filling its
    // parent, with a sorting layer of its own) with one.
    static Canvas* CreateCanvas(std::string name, int sortingOrder = 0, Object* parent = nullptr);
    // A plain rectangle to group and place other elements.
    static RectTransform* CreateRect(Object* parent, std::string name, const RectLayout& layout);
    static Image* CreateImage(Object* parent, std::string name, const RectLayout& layout,
                              Color color = Colors::White, Sprite sprite = {});
    // A progress bar fill or a clock: a Filled image starting at `fillAmount`.
    static Image* CreateFilledImage(Object* parent, std::string name, const RectLayout& layout, Color color,
                                    Image::FillMethod method = Image::FillMethod::Horizontal,
                                    Image::FillOrigin origin = Image::FillOrigin::Left, float fillAmount = 0);
    static Text* CreateText(Object* parent, std::string name, const RectLayout& layout, std::string text,
                            float fontSize = 48, Color color = Colors::Black,
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    // An image with a Button; with a label, a "Label" text child fills it.
    static Button* CreateButton(Object* parent, std::string name, const RectLayout& layout,
                                Color color = Colors::White, std::string label = "", float fontSize = 48,
                                Color labelColor = Colors::Black);
    // A horizontal slider: background image, "Fill Area/Fill" and "Handle Slide Area/Handle"
    // (a square knob as tall as the slider).
    static Slider* CreateSlider(Object* parent, std::string name, const RectLayout& layout, float minValue = 0,
                                float maxValue = 1, bool wholeNumbers = false,
                                Color background = Colors::Gray, Color fill = Colors::White,
                                Color handle = Colors::White);
    // An on/off switch: a whole-number 0..1 slider that flips on every tap.
    static Slider* CreateSwitch(Object* parent, std::string name, const RectLayout& layout, bool on,
                                Color background = Colors::Gray, Color fill = Colors::Green,
                                Color handle = Colors::White);
    // A horizontal scroll view: this rect is the masked viewport (its image catches drags
    // between the items); the "Content" child, anchored on the left edge at full height and
    // `contentWidth` wide, holds the items.
    static ScrollRect* CreateScrollView(Object* parent, std::string name, const RectLayout& layout,
                                        float contentWidth, Color background = Colors::Clear);
    // A line that fills its parent with the parent's pivot, so its points share the
    // parent's local space (ScreenPointToLocalPoint of the parent gives them).
    static UILine* CreateLine(Object* parent, std::string name, float thickness = 10, Color color = Colors::Black);
};
