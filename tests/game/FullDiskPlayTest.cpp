// A disk that fills during play: the player is told once, the game goes on from what was
// written, and the progress is saved once there is space again.
#include "GameFixture.h"

#include <filesystem>
#include <unistd.h>

#include "engine/FailingDisk.h"

namespace {

class FullDiskPlayTest : public GameFixture {
protected:
    void TearDown() override {
        Prefs::onSaveProblem = nullptr;
        Prefs::retrySeconds = 1.0;
        GameFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("classact-full-disk-" + std::to_string(getpid()));
};

TEST_F(FullDiskPlayTest, TheGameGoesOnAndSavesWhenSpaceReturns) {
    FailingDisk disk;
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Prefs::Open(dir / "prefs.db").ok);
    int told = 0;
    Prefs::onSaveProblem = [&](const std::string&) { ++told; };
    GameData::SetCharacterType(CharacterType::Male);
    Prefs::SetInt("DayNum", 1);
    Prefs::SetInt("LevelNum", -1);
    StartGame({MakeDay(1), MakeDay(2, 2)});
    ASSERT_TRUE(gm().classSelection->gameObject()->activeSelf());

    FailingDisk::full = true;
    gm().classSelection->ConfirmButton();
    Wait(0.7);
    EXPECT_FALSE(gm().classSelection->gameObject()->activeSelf()) << "the class choice does not come back";
    ASSERT_TRUE(level());
    EXPECT_EQ(told, 1);
    FinishGraded(3);
    int pay = level()->RewardCash;
    ClaimAndWait();
    EXPECT_EQ(GameManager::LevelNum(), 1);
    EXPECT_EQ(told, 1) << "told once, not at every write";

    FailingDisk::full = false;
    Prefs::retrySeconds = 0;
    FinishGraded(3);
    ClaimAndWait();   // any later write takes the kept ones along
    EXPECT_FALSE(Prefs::HasUnsavedWrites());
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir / "prefs.db").ok);
    EXPECT_EQ(Prefs::GetInt("DayNum"), 0) << "the second day is over and the schedule wrapped";
    EXPECT_EQ(Prefs::GetInt("PreviewDayNum"), 1);
    EXPECT_EQ(GameData::Cash(), 2 * pay);
    Prefs::OpenInMemory();   // the store lets go of the file system before it goes
}

}  // namespace
