#pragma once
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Sprite.h"

class Button;
class Canvas;
class Image;
class Object;
class Text;

// The five-star rating dialog. It stops the game's clock while it is up; a rating of three
// stars or more sends the player to the store review and stops further prompts, a lower one
// just closes it. Each star object is named by its number, 1 to 5.
class NativeAndroidRateDialogListener : public Component {
public:
    Sprite passiveStar;
    Sprite activeStar;
    Color passiveColor = Color{0.55f, 0.55f, 0.6f, 1};   // drawn when the sprites are empty
    Color activeColor = Color{1.0f, 0.78f, 0.1f, 1};
    Ref<Text> title;
    std::vector<Ref<Image>> stars;
    Ref<Object> finalPanel;
    Ref<Button> rateButton;
    Ref<Button> exitButton;
    int index = 1;

    static constexpr const char* kProductName = "Class Act";
    static constexpr int kGoodRating = 3;

    void starsClicked(Object* starIndex);
    void rateInStoreClicked();
    void laterBtnClicked();

    // Dialogs of this kind on screen now.
    static int OpenCount() { return openCount_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;   // destroyed without an answer: the clock runs again
    std::string TypeName() const override { return "NativeAndroidRateDialogListener"; }

private:
    static inline int openCount_ = 0;
    bool counted_ = false;
    bool closed_ = false;
};
