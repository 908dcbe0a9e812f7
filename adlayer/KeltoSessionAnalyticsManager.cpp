/*
 * A single coroutine counts seconds and walks through a table of marks in order. Marks, Switch and
 * MarkEvent are parallel lists joined by index, so a mark must have the same position in all
 * three. The switches belong to the component, while the events are static and keep their
 * listeners until ClearEvents. Sending also depends on KeltoAnalysisManager, which must exist when
 * the count begins.
 */
#include "adlayer/KeltoSessionAnalyticsManager.h"

#include <exception>

#include "adlayer/KeltoAnalysisManager.h"
#include "engine/Log.h"
#include "services/Services.h"

// Rows must stay in ascending order of seconds, because Timing compares only with the next one.
const std::array<KeltoSessionAnalyticsManager::Mark, 14>& KeltoSessionAnalyticsManager::Marks() {
    using S = SessionThreshold;
    static const std::array<Mark, 14> marks{{
        {S::Session_1_Minutes, "Session_1_Minutes", 60, 1},
        {S::Session_2_Minutes, "Session_2_Minutes", 120, 2},
        {S::Session_3_Minutes, "Session_3_Minutes", 180, 3},
        {S::Session_4_Minutes, "Session_4_Minutes", 240, 4},
        {S::Session_5_Minutes, "Session_5_Minutes", 300, 5},
        {S::Session_10_Minutes, "Session_10_Minutes", 600, 10},
        {S::Session_15_Minutes, "Session_15_Minutes", 900, 15},
        {S::Session_20_Minutes, "Session_20_Minutes", 1200, 20},
        {S::Session_25_Minutes, "Session_25_Minutes", 1500, 25},
        {S::Session_30_Minutes, "Session_30_Minutes", 1800, 30},
        {S::Session_35_Minutes, "Session_35_Minutes", 2100, 35},
        {S::Session_40_Minutes, "Session_40_Minutes", 2400, 40},
        {S::Session_45_Minutes, "Session_45_Minutes", 2700, 45},
        {S::Session_50_Minutes, "Session_50_Minutes", 3000, 50},
    }};
    return marks;
}

// Returns a reference so that SetAllMarks can assign through it. Index 5 is for10minutes, matching
// row 5 of Marks; an index past 13 gives the last switch.
bool& KeltoSessionAnalyticsManager::Switch(size_t i) {
    bool* switches[] = {&for1minutes, &for2minutes, &for3minutes, &for4minutes, &for5minutes,
                        &for10minutes, &for15inutes, &for20inutes, &for25inutes, &for30inutes,
                        &for35inutes, &for40inutes, &for45inutes, &for50inutes};
    return *switches[i < 14 ? i : 13];
}

Event<>& KeltoSessionAnalyticsManager::MarkEvent(size_t i) {
    Event<>* events[] = {&on1minuteMethod, &on2minuteMethod, &on3minuteMethod, &on4minuteMethod, &on5minuteMethod,
                         &on10minuteMethod, &on15minuteMethod, &on20minuteMethod, &on25minuteMethod, &on30minuteMethod,
                         &on35minuteMethod, &on40minuteMethod, &on45minuteMethod, &on50minuteMethod};
    return *events[i < 14 ? i : 13];
}

void KeltoSessionAnalyticsManager::SetAllMarks(bool on) {
    for (size_t i = 0; i < 14; ++i) Switch(i) = on;
}

void KeltoSessionAnalyticsManager::ClearEvents() {
    for (size_t i = 0; i < 14; ++i) MarkEvent(i).Clear();
}

void KeltoSessionAnalyticsManager::Awake() { Instance = Ref<KeltoSessionAnalyticsManager>(this); }

void KeltoSessionAnalyticsManager::Start() { StartRoutine(Timing()); }

Routine KeltoSessionAnalyticsManager::Timing() {
    co_await WaitForSecondsRealtime{0.5f};
    currentMinutes = 0;
    if (!KeltoAnalysisManager::instance()) co_return;   // for good: a later manager is not looked for
    const auto& marks = Marks();
    size_t next = 0;
    // The counter, not a clock, decides: time with no frames (in the background) is not counted.
    for (int i = 0; i <= 3000; ++i) {
        co_await WaitForSecondsRealtime{1.0f};
        // i is tested after its own wait and starts at 0, so the 60-second mark comes on the 61st
        // wait, about 61.5 seconds after Start with the first half second.
        if (next >= marks.size() || i != marks[next].seconds) continue;
        // Moves on before the switch is tested. Otherwise a mark that is off would stay next and
        // block all later ones.
        size_t m = next++;
        if (!Switch(m)) continue;
        SendAnalytics(marks[m].name);
        // Set before the event is raised, so listeners can read the mark just reached.
        currentMinutes = marks[m].minutes;
        MarkEvent(m).Invoke();
    }
}

void KeltoSessionAnalyticsManager::SendAnalytics(const std::string& eventName) {
    // Uses the Ref directly, so a missing manager is passed over without an error log. Marks
    // reached while sendAnalytics is false are not sent later.
    KeltoAnalysisManager* m = KeltoAnalysisManager::Instance.get();
    if (!m || !m->sendAnalytics) return;
    Log::Info("Kelto_" + eventName);
    try {
        Services::Analytics().LogEvent(eventName, {});
    } catch (const std::exception& e) {
        Log::Error(std::string("Session event failed: ") + e.what());
    }
}
