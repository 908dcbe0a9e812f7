#pragma once
#include <memory>
#include <string>

// Base of the per-task tuning records (loaded from assets/data/levels/*.json). A task
// reads its own record by downcasting in StartLevel.
class LevelValues {
public:
    virtual ~LevelValues() = default;
    std::string name;   // the file it came from, for messages
};

using LevelValuesPtr = std::shared_ptr<LevelValues>;
