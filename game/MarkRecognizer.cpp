/*
 * Loads gesture templates from a folder and classifies drawings against them. Load looks in a
 * process-wide cache keyed by normalized path, reads the disk on a miss, and gives the set its own
 * copy of the recognizer, which Recognize then works on. Cached entries also keep their warnings,
 * so each load logs them again.
 */
#include "game/MarkRecognizer.h"

#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "engine/AssetFolder.h"
#include "engine/Log.h"
#include "gesture/PointCloudRecognizer.h"
#include "gesture/TemplateReader.h"

namespace fs = std::filesystem;

// Left empty, which Start takes to mean the shipped set.
fs::path MarkRecognizer::defaultTemplateFolder;

fs::path MarkRecognizer::ShippedTemplateFolder() { return AssetFolder::Root() / "GestureSet" / "10-stylus-MEDIUM"; }

namespace {
// A folder as read from disk, with what was wrong with it, so that every later load from
// the copy reports the same as the first.
struct LoadedFolder {
    PointCloudRecognizer recognizer;
    std::vector<std::string> warnings;
};

// Built on first use and kept for the life of the process. Entries are const, so sets copy from
// them and do not change them.
std::map<std::string, std::shared_ptr<const LoadedFolder>>& LoadedFolders() {
    static std::map<std::string, std::shared_ptr<const LoadedFolder>> folders;
    return folders;
}

// Makes different spellings of one folder share an entry, e.g. "a/../b" and "b". The clean-up
// works on the text alone, so a symbolic link keeps its own key. If no absolute path can be
// formed, the given one is used.
std::string FolderKey(const fs::path& folder) {
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    return (ec ? folder : absolute).lexically_normal().string();
}

std::shared_ptr<const LoadedFolder> ReadFolder(const fs::path& folder) {
    auto fresh = std::make_shared<LoadedFolder>();
    TemplateReader::LoadFolder(folder, fresh->recognizer,
                               [&](const std::string& warning) { fresh->warnings.push_back(warning); });
    const PointCloudRecognizer& r = fresh->recognizer;
    bool hasTick = false;
    for (size_t i = 0; i < r.TemplateCount(); ++i) hasTick = hasTick || r.TemplateLabel(i) == "Checkmark";
    // A folder with no templates at all skips this warning, as the missing tick is not the real
    // problem there.
    if (r.TemplateCount() > 0 && !hasTick)
        fresh->warnings.push_back("Gesture templates in " + folder.string() +
                                  ": none is labelled \"Checkmark\", so every mark counts as a cross; "
                                  "add tick templates with Name=\"Checkmark\"");
    return fresh;
}
}  // namespace

// These are defined here, not in the header, because the unique_ptr needs the full
// PointCloudRecognizer type to destroy it.
MarkRecognizer::TrainingSet::TrainingSet() = default;
MarkRecognizer::TrainingSet::~TrainingSet() = default;
MarkRecognizer::TrainingSet::TrainingSet(TrainingSet&&) noexcept = default;
MarkRecognizer::TrainingSet& MarkRecognizer::TrainingSet::operator=(TrainingSet&&) noexcept = default;

size_t MarkRecognizer::TrainingSet::Load(const fs::path& folder) {
    auto& folders = LoadedFolders();
    const std::string key = FolderKey(folder);
    std::shared_ptr<const LoadedFolder> loaded;
    if (auto it = folders.find(key); it != folders.end()) {
        loaded = it->second;
    } else {
        loaded = ReadFolder(folder);
        // An empty result is not kept: the folder may yet appear, and its warning should repeat.
        if (loaded->recognizer.TemplateCount() > 0) folders.emplace(key, loaded);
    }
    for (const std::string& warning : loaded->warnings) Log::Warning(warning);
    // Replaces any earlier recognizer, which ends the life of labels returned from it.
    recognizer = std::make_unique<PointCloudRecognizer>(loaded->recognizer);
    const size_t count = recognizer->TemplateCount();
    Log::Info("Loaded gestures: " + std::to_string(count));
    return count;
}

// A set that was never loaded, or was moved from, has no recognizer and counts as empty.
size_t MarkRecognizer::TrainingSet::Count() const { return recognizer ? recognizer->TemplateCount() : 0; }

GestureResult MarkRecognizer::TrainingSet::Recognize(std::span<const GesturePoint> points) {
    // Before a load the caller gets a default-built result instead of a null access.
    if (!recognizer) return GestureResult{};
    return recognizer->Recognize(points);
}

void MarkRecognizer::Start() {
    // A set filled before Start is kept, so templates loaded by hand are not overwritten.
    if (trainingSet.empty()) trainingSet.Load(templateFolder.empty() ? ShippedTemplateFolder() : templateFolder);
}
