#pragma once
#include <filesystem>
#include <vector>

#include "game/Day.h"

class Scene;

// The game scene (build index 1): the driver with the schedule, rooms and student pool,
// the main camera with the camera rig, the HUD (cash bar, settings button), the ad-loading
// countdown, and the menus' roots (teacher choice, class choice, unlock panel).
void BuildGameScene(Scene& scene);

// The schedule the game scene plays: assets/data/schedule.json unless set (tests, --schedule).
void SetSchedulePath(const std::filesystem::path& file);
std::filesystem::path SchedulePath();
std::filesystem::path ShippedSchedulePath();

// Reads the schedule; on any fault every message is logged and a one-day practice
// schedule is played instead, so the game still runs.
std::vector<Day> LoadGameSchedule(const std::filesystem::path& file, int roomCount);
