#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gesture/GestureTemplate.h"

class PointCloudRecognizer;

// Reads templates in the recognizer's XML format: a "Gesture" element whose "Name" gives the
// label, holding "Stroke" elements of "Point" elements with numeric "X" and "Y". Each Stroke is a
// stroke id of its own (0, 1, ...). Other elements and attributes are ignored.
class TemplateReader {
public:
    using Warn = std::function<void(const std::string&)>;

    // The label for a Name: cut before its last "~" (if any), every "_" made a space.
    static std::string LabelFromName(std::string_view name);

    // Parses one document; nullopt with the reason (and the fix) in `error` when it is unusable,
    // including a drawing with no length, which no candidate could ever be matched against.
    static std::optional<GestureTemplate> Parse(std::string_view xml, std::string* error = nullptr);
    static std::optional<GestureTemplate> ReadFile(const std::filesystem::path& file, std::string* error = nullptr);

    // Every *.xml file directly in `folder`, in file-name order. A file that cannot be used is
    // skipped with a warning naming it; the others still load.
    static std::vector<GestureTemplate> ReadFolder(const std::filesystem::path& folder, const Warn& warn);

    // ReadFolder into `recognizer`, after what it already holds; returns how many were added.
    static size_t LoadFolder(const std::filesystem::path& folder, PointCloudRecognizer& recognizer, const Warn& warn);
};
