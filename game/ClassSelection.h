#pragma once
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "game/Day.h"

class Button;
class Image;
class Object;
class Text;
class TweenAnimation;

// The class choice at the start of a day: the day's offers as a sliding row of miniature
// classrooms, with the title and pay range of the one in view. The first offer is the
// best offer (banners, sparkles, premium pay colour, fanfare); an offer marked onAd is
// taken through a rewarded ad while the remote flag asks for it.
class ClassSelection : public Component {
public:
    Ref<Text> titleText;
    Ref<Text> payBarText;
    Ref<Button> prevButton;
    Ref<Button> nextButton;
    Ref<Button> confirmButton;
    Ref<Button> confirmAdButton;
    int currentShowingClass = 0;
    std::vector<Ref<Object>> classPositions;   // local x of element i shows offer i
    std::vector<Ref<Object>> spawnedRooms;
    std::vector<SubjectData> datas;
    Ref<Object> classParent;                   // the row that slides
    std::vector<Ref<Object>> spawnPositions;   // where offer i's room stands
    Ref<Image> topBannerBG;
    Ref<Image> priceBannerBG;
    Ref<Image> payBG;
    Ref<Object> sparkles;
    AudioClipPtr bestOfferAudioClip;
    Color premiumSalaryColor = ColorHex(0xFFC107);
    Color simpleSalaryColor = Colors::White;
    Ref<TweenAnimation> bestOffer;             // the badge: "Appear" and "Disappear"
    Ref<Object> cam;                           // the screen's virtual camera; the view cuts to it at set-up

    static constexpr float kSlideSeconds = 0.4f;
    static constexpr float kBannerFadeSeconds = 0.4f;
    static constexpr float kPayPopSeconds = 0.2f;
    static constexpr const char* kBestOfferPlacement = "Reward_ Bst_offer_job";

    // Called by the driver after it activates the screen: builds the day's rooms.
    void SetUp();
    void Next();
    void Prev();
    void ConfirmButton();
    void ConfirmAdButton();
    void SetUi();
    // Slides the row to the offer in view, at once or over kSlideSeconds.
    void MoveTableCam(bool instant);

    // "$10 - $20".
    static std::string PayRange(const SubjectData& subject);

    // "SelectedClassIndex": the room of the confirmed class; every level loads it.
    static int SelectedClassIndex();
    static void SetSelectedClassIndex(int value);

    std::string TypeName() const override { return "ClassSelection"; }

private:
    int OfferCount() const { return static_cast<int>(datas.size()); }
    void TakeOffer();
    void CutToScreenCamera();
};
