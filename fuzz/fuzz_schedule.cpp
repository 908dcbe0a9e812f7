// The day schedule as an update or a --schedule file could bring it; tuning records it
// names are the shipped ones.
#include "FuzzTarget.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "content/LevelCatalog.h"
#include "tasks/TaskList.h"
#include "content/ScheduleLoader.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScheduleCatalog catalog = [] {
        Log::SetEcho(false);
        RegisterTasks();
        return LevelCatalog::ForSchedule(4);
    }();
    nlohmann::json root = nlohmann::json::parse(AsText(data, size), nullptr, false);
    if (root.is_discarded()) return 0;
    ParseSchedule(root, "schedule.json", std::filesystem::path(CLASSACT_ASSET_DIR) / "data", catalog);
    return 0;
}
