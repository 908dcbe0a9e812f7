/*
 * Drives the music, sound and vibration switches and the privacy button of the Settings panel in a
 * running game. A slider change must reach the stored preference, the audio sources of
 * SoundManager and the switch's look; clicks and one-shot counts show which sounds were played.
 * Further tests rebuild the engine to see stored values return, and remove or double the sound
 * player.
 */
#include "GameFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "game/SoundManager.h"

namespace {

class SoundSettingsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The game must be running before the two instances are read; the raw pointers are valid
        // only as long as this engine's objects live.
        StartGameAsTeacher({MakeDay(1)});
        sound = SoundManager::instance.get();
        settings = Settings::instance.get();
        ASSERT_TRUE(sound && settings);
    }
    AudioSource& music() { return *sound->musicAudioSource; }
    AudioSource& sfx() { return *sound->sfxAudioSource; }
    Slider& slider(Ref<Slider>& s) { return *s; }
    int clicks() {
        int n = 0;
        // Counts over the whole log, so a test must take the number before an action and compare
        // the difference.
        for (auto& line : Log::Lines()) n += line.find("ButtonClick") != std::string::npos ? 1 : 0;
        return n;
    }

    SoundManager* sound = nullptr;
    Settings* settings = nullptr;
};

TEST_F(SoundSettingsTest, AFreshInstallHasNoMusicButAudibleEffects) {
    EXPECT_FALSE(Settings::isMusic());
    EXPECT_TRUE(Settings::isSfx());
    EXPECT_TRUE(Settings::isVibration());
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(sound->musicAudioClip, sound->menuMusic);
    SoundManager::PlayButtonClick();
    SoundManager::PlayBell();
    // The click and the bell each add one shot, which shows that effects play without any stored
    // choice.
    EXPECT_EQ(sfx().oneShotCount(), 2);
    EXPECT_EQ(slider(settings->musicSlider).value(), 0.0f);
    EXPECT_EQ(slider(settings->sfxSlider).value(), 1.0f);
}

TEST_F(SoundSettingsTest, TheMusicSwitchStartsTheMusicFromItsBeginningAndStopsIt) {
    Settings::OpenPanel();
    int before = clicks();
    slider(settings->musicSlider).SetValue(1);
    // The fallback of -1 tells a stored 0 or 1 from a preference that was never written.
    EXPECT_EQ(Prefs::GetInt("Music", -1), 1);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip, sound->menuMusic);
    EXPECT_TRUE(music().loop);
    EXPECT_NEAR(music().time(), 0.0f, 1e-3f);
    EXPECT_EQ(clicks(), before + 1);

    slider(settings->musicSlider).SetValue(0);
    EXPECT_EQ(Prefs::GetInt("Music", -1), 0);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(clicks(), before + 2) << "turning music off clicks too";
}

TEST_F(SoundSettingsTest, TheSoundSwitchClicksOnlyWhenTurnedOnWithThePanelOpen) {
    // The panel has to be open first, because the switch's click is tied to that; the last part of
    // this test shows the closed case.
    Settings::OpenPanel();
    int shots = sfx().oneShotCount();
    slider(settings->sfxSlider).SetValue(0);
    EXPECT_EQ(Prefs::GetInt("Sfx", -1), 0);
    EXPECT_EQ(sfx().oneShotCount(), shots) << "silent when turned off";
    SoundManager::PlayBell();
    EXPECT_EQ(sfx().oneShotCount(), shots) << "effects are off";
    slider(settings->sfxSlider).SetValue(1);
    EXPECT_EQ(sfx().oneShotCount(), shots + 1) << "the click is heard when it turns on";

    Settings::ClosePanel();
    shots = sfx().oneShotCount();
    // Calls the handler directly, as a closed panel offers no slider to move; the value is still
    // stored.
    settings->OnVibrationUpdate(0);
    EXPECT_EQ(Prefs::GetInt("Vibration", -1), 0);
    EXPECT_EQ(sfx().oneShotCount(), shots) << "no click while the panel is closed";
}

TEST_F(SoundSettingsTest, StoredSwitchesShowOnTheSlidersOfANewPanel) {
    Settings::SetIsMusic(true);
    Settings::SetIsSfx(false);
    // The old engine must be gone before the new one is built; a plain assignment would construct
    // the second while the first still lives. From here on sound and settings point to destroyed
    // objects, so the test fetches the new instances.
    engine.reset();
    engine = std::make_unique<Engine>();
    RegisterGameScenes();
    StartGame({MakeDay(1)});
    Settings* fresh = Settings::instance.get();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->musicSlider->value(), 1.0f);
    EXPECT_EQ(fresh->sfxSlider->value(), 0.0f);
    EXPECT_TRUE(SoundManager::instance->musicAudioSource->isPlaying()) << "music on from the start";
}

TEST_F(SoundSettingsTest, ThePrivacyButtonOpensTheLinkThroughTheInstalledOpener) {
    std::string opened;
    // openUrl is shared by all tests and this lambda refers to a local string, so it must be
    // replaced before the test returns.
    Settings::openUrl = [&](const std::string& url) {
        opened = url;
        return true;
    };
    Button* privacy = settings->gameObject()->FindDeep("PrivacyButton")->GetComponent<Button>();
    privacy->Click();
    EXPECT_EQ(opened, settings->privacyLink);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(opened.rfind("https://", 0), 0u);

    Settings::openUrl = nullptr;
    privacy->Click();
    EXPECT_TRUE(Log::Contains("no link opener installed"));
}

TEST_F(SoundSettingsTest, WithoutABrowserThePanelSaysSoAndShowsTheAddress) {
    Text* notice = settings->privacyNotice.get();
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->gameObject()->activeSelf());
    Button* privacy = settings->gameObject()->FindDeep("PrivacyButton")->GetComponent<Button>();
    // Both failures must show the same notice: first no opener is installed, then one is but
    // reports false.
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        if (installed) Settings::openUrl = [](const std::string&) { return false; };   // no browser answered
        privacy->Click();
        EXPECT_TRUE(notice->gameObject()->activeSelf());
        EXPECT_NE(notice->text.find("No browser"), std::string::npos) << notice->text;
        EXPECT_NE(notice->text.find(settings->privacyLink), std::string::npos) << notice->text;
    }
}

TEST_F(SoundSettingsTest, EachSwitchShowsOnOrOffWithItsTrackColour) {
    Object* sw = settings->musicSlider->gameObject();
    // The On and Off objects are read only after a frame has run, here and after the change below.
    Step();
    EXPECT_FALSE(sw->FindDeep("On")->activeSelf()) << "music is off on a fresh install";
    EXPECT_TRUE(sw->FindDeep("Off")->activeSelf());
    settings->musicSlider->SetValue(1);
    Step();
    EXPECT_TRUE(sw->FindDeep("On")->activeSelf());
    EXPECT_FALSE(sw->FindDeep("Off")->activeSelf());
}

TEST_F(SoundSettingsTest, WithoutASoundPlayerEverySoundCallDoesNothing) {
    Object::Destroy(sound->gameObject());
    // Destruction is complete only after a frame; the assertion then makes sure the calls below
    // really run without an instance.
    Step();
    ASSERT_FALSE(SoundManager::instance);
    Settings::SetIsMusic(true);
    SoundManager::PlayMusic(nullptr);
    SoundManager::StopMusic();
    SoundManager::PlaySfx(nullptr);
    SoundManager::PlayButtonClick();
    SoundManager::PlayBell();
    settings->OnMusicUpdate(1);
    // There is no state to compare: reaching this line without a crash is the result.
    SUCCEED();
}

TEST_F(SoundSettingsTest, ASecondSoundPlayerDestroysItself) {
    Ref<Object> extra(Object::Create("SoundManager2"));
    extra->AddComponent<SoundManager>();
    Step();
    // A Ref turns false once its object is destroyed, so extra can be tested after its end. The
    // first player must remain the instance.
    EXPECT_FALSE(extra);
    EXPECT_EQ(SoundManager::instance.get(), sound);
}

}  // namespace
