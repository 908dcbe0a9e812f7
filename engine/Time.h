#pragma once

// Frame time, set by the engine at the start of every frame. Seconds.
class Time {
public:
    static inline float deltaTime = 0;           // scaled by timeScale
    static inline float unscaledDeltaTime = 0;
    static inline double time = 0;               // scaled seconds since start
    static inline double unscaledTime = 0;
    static inline float timeScale = 1;
    static inline long long frameCount = 0;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        time = unscaledTime = 0;
        timeScale = 1;
        frameCount = 0;
    }
};

// Timers compare accumulated float steps against authored durations; this slack keeps
// 36 steps of 1/60 s equal to 0.6 s.
inline constexpr double kTimeEpsilon = 1e-5;
