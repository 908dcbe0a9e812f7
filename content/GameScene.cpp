/*
 * Assembles the playable scene in code: the GameManager driver, the camera, the light, the HUD,
 * the ad countdown and the menu screens. BuildGameScene creates the driver first and passes it to
 * the builders, which store references to their widgets in it. The schedule comes from a file
 * chosen by SchedulePath; if it fails to load, a practice day takes its place and saving is
 * switched off. The order matters: the rooms are counted before the schedule is read, and the
 * schedule is read before the menus are sized.
 */
#include "content/GameScene.h"

#include <algorithm>

#include "content/CharacterSelectionScreen.h"
#include "content/Characters.h"
#include "content/ClassSelectionScreen.h"
#include "content/LevelCatalog.h"
#include "content/NewGamePanelScreen.h"
#include "content/ScheduleLoader.h"
#include "content/Rooms.h"
#include "content/kit/HudIcons.h"
#include "content/kit/UiKit.h"
#include "content/Survivors.h"
#include "engine/AssetFolder.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/CashBar.h"
#include "game/CharacterSelection.h"
#include "game/ClassSelection.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/NewGamePanel.h"
#include "game/SettingsButton.h"

namespace {
// Holds the override in a function-local static, so it exists from the first use; an empty path
// means that none was set.
std::filesystem::path& SchedulePathSetting() {
    static std::filesystem::path path;
    return path;
}

// A single day with one subject and the practice level entered twice. If the catalog has no such
// level, the day keeps its subject but has no levels.
std::vector<Day> FallbackSchedule() {
    Day day;
    day.subjectDatas.push_back({"Practice", 0, 10, 20, false});
    if (auto practice = LevelCatalog::Find("PracticeLevel")) {
        day.levelsData.push_back({false, *practice, nullptr});
        day.levelsData.push_back({false, *practice, nullptr});
    }
    return {day};
}

Camera* BuildCamera() {
    Object* o = Object::Create("Main Camera");
    o->tag = "MainCamera";
    o->transform.localPosition = {0, 1.7f, -4.2f};
    // Pitched 8 degrees, from a point 1.7 up and 4.2 behind the origin.
    o->transform.SetLocalEulerAngles({8, 0, 0});
    auto* cam = o->AddComponent<Camera>();
    cam->isMain = true;
    cam->backgroundColor = ColorHex(0x87CEEB);
    o->AddComponent<CameraBrain>();
    return cam;
}

void BuildLight() {
    Object* o = Object::Create("Directional Light");
    o->transform.SetLocalEulerAngles({50, -30, 0});
    o->AddComponent<Light>();
}

void BuildHud(GameManager& gm) {
    Canvas* canvas = Ui::CreateCanvas("HUD", 20);
    Object* root = canvas->gameObject();
    // One bar across the top: cash, (the level's bell between), settings; all 120 high.
    Image* cashBg = UiKit::RoundedPanel(root, "CashBar", RectLayout::At({0, 1}, {30, -30}, {300, 120}, {0, 1}),
                                        ColorHex(0x1B5E20, 0.92f));
    UiKit::Picture(cashBg->gameObject(), "Coin", RectLayout::At({0, 0.5f}, {12, 0}, {92, 92}, {0, 0.5f}),
                   HudIcons::Coin());
    auto* bar = cashBg->gameObject()->AddComponent<CashBar>();
    // The coin ends at 12 + 92 = 104, so the inset of 110 keeps the amount clear of it.
    Text* cash = Ui::CreateText(cashBg->gameObject(), "CashText", RectLayout::Stretch(110, 0, 16, 0), "$0", 70,
                                Colors::White);
    cash->bold = true;
    // Lets a long amount shrink from 70 to fit the bar, but not below 40.
    cash->bestFit = true;
    cash->minFontSize = 40;
    bar->cashText = Ref<Text>(cash);

    Button* settings = Ui::CreateButton(root, "SettingsButton", RectLayout::At({1, 1}, {-30, -30}, {120, 120}, {1, 1}),
                                        ColorHex(0x37474F, 0.95f));
    settings->GetComponent<Image>()->sprite = UiKit::RoundedSprite();
    settings->GetComponent<Image>()->type = Image::Type::Sliced;
    UiKit::Picture(settings->gameObject(), "Gear", RectLayout::Stretch(16, 16, 16, 16), HudIcons::Gear());
    auto* sb = settings->gameObject()->AddComponent<SettingsButton>();
    Ref<SettingsButton> ref(sb);
    // The listener captures a Ref instead of the raw pointer and looks it up on each click, so a
    // button component that is gone by then is skipped.
    settings->onClick.AddListener(sb, [ref] {
        if (SettingsButton* b = ref.get()) b->SettingButtonClick();
    });
    (void)gm;
}

// The timed ad break's 3-2-1: a light dim, and the count in an opaque pill where the bell's
// bar sits (no text there), so it covers no label of the game.
void BuildAdLoading(GameManager& gm) {
    Canvas* canvas = Ui::CreateCanvas("AdLoadingCanvas", 200);
    Object* root = canvas->gameObject();
    Ui::CreateImage(root, "Dim", RectLayout::Stretch(), ColorHex(0x000000, 0.35f));
    // A card in the middle of the dimmed screen: clear of the HUD at the top and of the
    // task's panels and buttons, and big enough to read the count at a glance.
    Image* pill = UiKit::RoundedPanel(root, "Pill", RectLayout::Centered({0, -30}, {640, 340}), ColorHex(0x263238));
    // The pill and its badge are decoration and take no pointer hits.
    pill->raycastTarget = false;
    UiKit::Title(pill->gameObject(), "Title", RectLayout::At({0.5f, 1}, {0, -26}, {580, 84}, {0.5f, 1}), "AD BREAK IN",
                 64, Colors::White);
    Image* badge = UiKit::RoundedPanel(pill->gameObject(), "Badge",
                                       RectLayout::At({0.5f, 0}, {0, 30}, {190, 190}, {0.5f, 0}), ColorHex(0xFFD54F));
    badge->raycastTarget = false;
    Text* counter = UiKit::Title(badge->gameObject(), "Counter", RectLayout::Stretch(), "3", 140, ColorHex(0x263238));
    // Built hidden: the canvas stays off until something enables it through the reference stored
    // in the manager below.
    canvas->SetEnabled(false);
    gm.adLoadingCanvas = Ref<Canvas>(canvas);
    gm.adLoadingCounter = Ref<Text>(counter);
}

void BuildMenus(GameManager& gm) {
    Object* menus = Object::Create("Menus");
    // The builder may return null; the manager's reference then keeps its default.
    if (CharacterSelection* cs = BuildCharacterSelectionScreen(*menus)) gm.characterSelection = Ref<Object>(cs->gameObject());
    int maxOffers = 1;
    // Finds the busiest day: days with 3, 5 and 2 subjects give 5. Starting from 1 keeps the
    // screen sized for at least one offer when the schedule is empty. gm.days must be filled
    // before this runs.
    for (const Day& d : gm.days) maxOffers = std::max(maxOffers, static_cast<int>(d.subjectDatas.size()));
    gm.classSelection = Ref<ClassSelection>(BuildClassSelectionScreen(*menus, maxOffers));
    gm.newGamePanel = Ref<NewGamePanel>(BuildNewGamePanelScreen(*menus));
}
}  // namespace

// Takes effect when the path is next read, so it must be called before BuildGameScene; passing an
// empty path restores the shipped file.
void SetSchedulePath(const std::filesystem::path& file) { SchedulePathSetting() = file; }

std::filesystem::path ShippedSchedulePath() { return AssetFolder::Root() / "data" / "schedule.json"; }

std::filesystem::path SchedulePath() {
    return SchedulePathSetting().empty() ? ShippedSchedulePath() : SchedulePathSetting();
}

std::vector<Day> LoadGameSchedule(const std::filesystem::path& file, int roomCount) {
    // The room count goes to the catalog, so the file is checked against the rooms that really
    // exist.
    ScheduleResult r = LoadSchedule(file, LevelCatalog::ForSchedule(roomCount));
    if (r.ok()) {
        // Turns saving back on in case an earlier load in the same run had failed and switched it
        // off.
        Prefs::SetSessionOnly(false);
        // `days` is a member of a local, which a plain return would copy; the move avoids that.
        return std::move(r.days);
    }
    for (const std::string& e : r.errors) Log::Error(e);
    // The practice day's places mean nothing in the real schedule: nothing it does is
    // saved, so the next start with a good schedule resumes where the player was.
    Prefs::SetSessionOnly(true);
    Log::Error("The schedule could not be used; playing a one-day practice schedule instead (nothing is saved)");
    return FallbackSchedule();
}

// The driver's data comes first and the widgets after it, because the menus read gm->days and the
// schedule needs the size of roomPrefabs.
void BuildGameScene(Scene&) {
    EnsureSurvivors();
    Object* driver = Object::Create("GameManager");
    auto* gm = driver->AddComponent<GameManager>();
    gm->roomPrefabs = RoomTemplates();
    gm->studentModelPrefabs = StudentPool();
    gm->days = LoadGameSchedule(SchedulePath(), static_cast<int>(gm->roomPrefabs.size()));
    gm->mainCam = Ref<Camera>(BuildCamera());
    BuildLight();
    BuildHud(*gm);
    BuildAdLoading(*gm);
    BuildMenus(*gm);
}
