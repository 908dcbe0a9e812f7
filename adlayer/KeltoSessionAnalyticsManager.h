#pragma once
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

// Reports how long a play session has lasted: from its scene start it counts seconds of
// real time and, at fourteen marks from 1 to 50 minutes, sends a parameterless analytics
// event named after the mark (when that mark is switched on), remembers the mark and raises
// the mark's static event.
class KeltoSessionAnalyticsManager : public Component {
public:
    enum class SessionThreshold {
        Session_1_Minutes = 0, Session_2_Minutes, Session_3_Minutes, Session_4_Minutes, Session_5_Minutes,
        Session_10_Minutes, Session_15_Minutes, Session_20_Minutes, Session_25_Minutes, Session_30_Minutes,
        Session_35_Minutes, Session_40_Minutes, Session_45_Minutes, Session_50_Minutes
    };
    struct Mark {
        SessionThreshold threshold;
        const char* name;
        int seconds;
        int minutes;
    };
    static const std::array<Mark, 14>& Marks();

    using on1minute = Event<>;   // the type of every mark's event

    bool for1minutes = false;
    static inline Event<> on1minuteMethod;
    bool for2minutes = false;
    static inline Event<> on2minuteMethod;
    bool for3minutes = false;
    static inline Event<> on3minuteMethod;
    bool for4minutes = false;
    static inline Event<> on4minuteMethod;
    bool for5minutes = false;
    static inline Event<> on5minuteMethod;
    bool for10minutes = false;
    static inline Event<> on10minuteMethod;
    bool for15inutes = false;
    static inline Event<> on15minuteMethod;
    bool for20inutes = false;
    static inline Event<> on20minuteMethod;
    bool for25inutes = false;
    static inline Event<> on25minuteMethod;
    bool for30inutes = false;
    static inline Event<> on30minuteMethod;
    bool for35inutes = false;
    static inline Event<> on35minuteMethod;
    bool for40inutes = false;
    static inline Event<> on40minuteMethod;
    bool for45inutes = false;
    static inline Event<> on45minuteMethod;
    bool for50inutes = false;
    static inline Event<> on50minuteMethod;
    int currentMinutes = 0;

    static inline Ref<KeltoSessionAnalyticsManager> Instance;   // the last one created

    void SendAnalytics(const std::string& eventName);
    void SetAllMarks(bool on);
    bool& Switch(size_t markIndex);
    static Event<>& MarkEvent(size_t markIndex);
    static void ClearEvents();

    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "KeltoSessionAnalyticsManager"; }

private:
    Routine Timing();
};
