// A task's tuning record (assets/data/levels/*.json): the first byte picks the task kind.
#include "FuzzTarget.h"

#include <nlohmann/json.hpp>

#include "content/LevelCatalog.h"
#include "tasks/TaskList.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The tasks are registered before the catalog is built, and both happen only on the first
    // input.
    static const ScheduleCatalog catalog = [] {
        Log::SetEcho(false);
        RegisterTasks();
        return LevelCatalog::ForSchedule(4);
    }();
    if (size < 1) return 0;
    // The remainder keeps the kind within 0 to 6: a first byte of 9 picks kind 2.
    auto type = static_cast<LevelType>(data[0] % 7);
    nlohmann::json record = nlohmann::json::parse(AsText(data + 1, size - 1), nullptr, false);
    if (record.is_discarded() || !catalog.parseValues) return 0;
    std::string error;
    catalog.parseValues(type, record, error);
    return 0;
}
