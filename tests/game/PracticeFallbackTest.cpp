// A schedule that cannot be used gives a practice day. Its places mean nothing in the real
// schedule, so it must leave the player's saved progress as it was.
#include "GameFixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class PracticeFallbackTest : public GameFixture {
protected:
    void TearDown() override {
        SetSchedulePath({});
        std::filesystem::remove(bad);
        GameFixture::TearDown();
    }
    std::filesystem::path bad =
        std::filesystem::temp_directory_path() / ("classact-bad-schedule-" + std::to_string(getpid()) + ".json");
};

TEST_F(PracticeFallbackTest, ThePracticeDaySavesNothingAndTheGoodScheduleResumesWhereThePlayerWas) {
    std::ofstream(bad) << R"({"days": [{"levels": [{"level": "NoSuchLevel"}]}]})";
    GameData::SetCharacterType(CharacterType::Female);
    GameData::SetCash(50);
    {
        Prefs::Batch place;
        Prefs::SetInt("DayNum", 3);
        Prefs::SetInt("LevelNum", 1);
        Prefs::SetInt("PreviewDayNum", 9);
    }

    SetSchedulePath(bad);
    engine->LoadSceneNow(1);
    Step();
    ASSERT_EQ(gm().days.size(), 1u) << "the practice day";
    ASSERT_TRUE(gm().classSelection->gameObject()->activeSelf()) << "day 3 is not in it: its class choice";
    gm().classSelection->ConfirmButton();
    Wait(0.7);
    FinishGraded(3);
    ClaimAndWait();
    FinishGraded(3);
    ClaimAndWait();   // the practice day ends

    SetSchedulePath({});
    engine->LoadSceneNow(1);   // the next start, with the good schedule
    Step();
    EXPECT_EQ(GameManager::DayNum(), 3);
    EXPECT_EQ(GameManager::LevelNum(), 1);
    EXPECT_EQ(GameManager::PreviewDayNum(), 9);
    EXPECT_EQ(GameData::Cash(), 50);
    ASSERT_TRUE(gm().currentLevel) << "the level the player was on";
    EXPECT_EQ(TextOf(gm().currentLevel->dayBar->dayText), "DAY10");
}

}  // namespace
