/*
 * Runs the session minute counter on simulated time and checks which marks reach analytics, which
 * callbacks fire and what currentMinutes holds. The analytics manager has to exist before the
 * counter starts, so the tests create it first, except the one that shows what happens otherwise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdLayerFixture.h"
#include "adlayer/KeltoSessionAnalyticsManager.h"
#include "engine/Object.h"

namespace {

class SessionMilestonesTest : public AdLayerTest {
protected:
    KeltoAnalysisManager* Manager() {
        auto* m = Object::Create("Analytics")->AddComponent<KeltoAnalysisManager>();
        return m;
    }
    KeltoSessionAnalyticsManager* Sessions() {
        return Object::Create("Sessions")->AddComponent<KeltoSessionAnalyticsManager>();
    }
    // Keeps the event names in sending order and drops everything else about the events.
    std::vector<std::string> Sent() const {
        std::vector<std::string> names;
        for (auto& e : analytics->events) names.push_back(e.name);
        return names;
    }
};

TEST_F(SessionMilestonesTest, OnlyTheSwitchedOnMarkIsReportedSlightlyAfterItsMinute) {
    Manager();
    auto* s = Sessions();
    s->for5minutes = true;
    int raised = 0;
    KeltoSessionAnalyticsManager::on5minuteMethod.Add([&] { ++raised; });
    // The 300 mark falls at 301.5 seconds. This run stops a quarter second short of it, and the
    // next half second carries the total to 301.75.
    engine.RunFor(301.25, 0.25f);
    EXPECT_EQ(s->currentMinutes, 0) << "mark 300 is reached after 301 one-second waits and the first half second";
    EXPECT_TRUE(Sent().empty());
    engine.RunFor(0.5, 0.25f);
    EXPECT_EQ(s->currentMinutes, 5);
    EXPECT_EQ(Sent(), std::vector<std::string>{"Session_5_Minutes"});
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Log::Contains("Kelto_Session_5_Minutes"));
}

TEST_F(SessionMilestonesTest, AMarkPassedBeforeAnalyticsIsUpIsLostButStillCounted) {
    // The dependency check is left unanswered, so analytics never comes up during the test.
    analytics->answerDependencyCheck = false;
    Manager();
    auto* s = Sessions();
    s->for1minutes = true;
    int raised = 0;
    KeltoSessionAnalyticsManager::on1minuteMethod.Add([&] { ++raised; });
    // By the same sum the 60 mark falls at 61.5 seconds, so 62 is just enough.
    engine.RunFor(62, 0.25f);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(s->currentMinutes, 1);
    EXPECT_EQ(raised, 1);
}

TEST_F(SessionMilestonesTest, NoManagerWhenTheCountStartsMeansNoMarkEver) {
    auto* s = Sessions();
    s->SetAllMarks(true);
    engine.RunFor(1);
    EXPECT_TRUE(Log::Contains("KeltoAnalysisManager instance is null."));
    Manager();   // too late
    // Long enough for the one-minute mark to pass if the counter were still running.
    engine.RunFor(130, 0.5f);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(s->currentMinutes, 0);
}

TEST_F(SessionMilestonesTest, FiftyMinutesIsTheLastMarkOfALongSession) {
    Manager();
    auto* s = Sessions();
    s->SetAllMarks(true);
    // Fifty minutes are 3000 seconds, which leaves about 100 to spare for the starting delay.
    engine.RunFor(3100, 1.0f);
    std::vector<std::string> expected;
    for (auto& m : KeltoSessionAnalyticsManager::Marks()) expected.push_back(m.name);
    EXPECT_EQ(Sent(), expected);
    engine.RunFor(200, 1.0f);
    EXPECT_EQ(Sent().size(), 14u);
    EXPECT_EQ(s->currentMinutes, 50);
}

TEST_F(SessionMilestonesTest, TheCountUsesRealTimeSoAPausedClockDoesNotStopIt) {
    Manager();
    auto* s = Sessions();
    s->for1minutes = true;
    // A scale of 0 stops scaled time, so only a count of real time can reach the mark.
    Time::timeScale = 0;
    engine.RunFor(62, 0.25f);
    EXPECT_EQ(s->currentMinutes, 1);
}

}  // namespace
