/*
 * Turns gesture XML into GestureTemplate values and feeds them to a recognizer. Parse takes text
 * and ReadFile a path; both load a pugixml document and pass it to ReadDocument, which checks it
 * and copies out the label and points. ReadFolder runs ReadFile over a sorted listing, and
 * LoadFolder adds the results to the recognizer. Failures travel up as a reason string, which
 * ReadFolder turns into a warning.
 */
#include "gesture/TemplateReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>
#include <system_error>

#include "gesture/PointCloud.h"
#include "gesture/PointCloudRecognizer.h"

namespace {
// Returns false in every case, so a caller can store the reason and fail in one statement. `error`
// may be null.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Strict number: the whole attribute (spaces around allowed) must be one finite float.
bool ParseNumber(std::string_view text, float& value) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // from_chars does not accept a leading plus sign, so "+1.5" is cut to "1.5" first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The `ptr == end` test rejects trailing text such as "12px". from_chars also accepts "inf"
    // and "nan", which isfinite turns away.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// On failure `out` may be left partly filled, so both callers drop it and return nullopt.
bool ReadDocument(const pugi::xml_document& doc, GestureTemplate& out, std::string* error) {
    const pugi::xml_node gesture = doc.document_element();
    if (std::string_view(gesture.name()) != "Gesture")
        return Fail(error, "the root element is \"" + std::string(gesture.name()) + "\", not \"Gesture\"");
    const pugi::xml_attribute name = gesture.attribute("Name");
    if (!name) return Fail(error, "the Gesture element has no Name attribute; give it the class label, e.g. Name=\"Checkmark~01\"");
    out.label = TemplateReader::LabelFromName(name.value());
    out.points.clear();

    // The id is raised before use, so the first Stroke gets 0, while strokeNumber counts from 1
    // for the messages. A Stroke without Points still uses up an id.
    int32_t stroke = -1;
    int strokeNumber = 0;
    for (pugi::xml_node s : gesture.children("Stroke")) {
        ++stroke;
        ++strokeNumber;
        int pointNumber = 0;
        for (pugi::xml_node p : s.children("Point")) {
            ++pointNumber;
            GesturePoint point{0, 0, stroke};
            for (const char* axis : {"X", "Y"}) {
                const pugi::xml_attribute a = p.attribute(axis);
                float& value = axis[0] == 'X' ? point.X : point.Y;
                if (!a || !ParseNumber(a.value(), value))
                    return Fail(error, "Stroke " + std::to_string(strokeNumber) + ", Point " + std::to_string(pointNumber) +
                                           ": " + axis + (a ? " is \"" + std::string(a.value()) + "\"" : std::string(" is missing")) +
                                           "; give every Point finite numeric X and Y attributes");
            }
            out.points.push_back(point);
        }
    }
    if (out.points.empty()) return Fail(error, "it has no Point elements; draw at least one Stroke with Points");
    // A trial run whose cloud is thrown away. AddTemplate applies the same test to the same
    // points, so a template that passes here is not refused there.
    PointCloud cloud;
    if (!PointCloud::Normalize(out.points, cloud))
        return Fail(error, "its strokes have no length (every Point of a stroke in one place); draw the mark with moving strokes");
    return true;
}
}  // namespace

std::string TemplateReader::LabelFromName(std::string_view name) {
    // Searching from the end keeps earlier tildes: "Check_mark~01" gives "Check mark", and "a~b~2"
    // gives "a~b".
    const size_t tilde = name.rfind('~');
    std::string label(tilde == std::string_view::npos ? name : name.substr(0, tilde));
    std::replace(label.begin(), label.end(), '_', ' ');
    return label;
}

std::optional<GestureTemplate> TemplateReader::Parse(std::string_view xml, std::string* error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        Fail(error, std::string("it is not well-formed XML (") + parsed.description() + " at byte " +
                        std::to_string(parsed.offset) + ")");
        return std::nullopt;
    }
    GestureTemplate t;
    if (!ReadDocument(doc, t, error)) return std::nullopt;
    return t;
}

std::optional<GestureTemplate> TemplateReader::ReadFile(const std::filesystem::path& file, std::string* error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
    if (!parsed) {
        if (parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error)
            Fail(error, "it cannot be read");
        else
            Fail(error, std::string("it is not well-formed XML (") + parsed.description() + " at byte " +
                            std::to_string(parsed.offset) + ")");
        return std::nullopt;
    }
    GestureTemplate t;
    if (!ReadDocument(doc, t, error)) return std::nullopt;
    return t;
}

std::vector<GestureTemplate> TemplateReader::ReadFolder(const std::filesystem::path& folder, const Warn& warn) {
    namespace fs = std::filesystem;
    std::vector<GestureTemplate> templates;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (warn) warn("Gesture templates: folder " + folder.string() + " cannot be read (" + ec.message() + "); no templates loaded");
        return templates;
    }
    std::vector<fs::path> files;
    // increment(ec) reports a failure through `ec`, where ++ would throw. The files listed up to
    // that point are still read below.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string ext = it->path().extension().string();
        // The extension is compared in lower case, so "A.XML" counts too. The unsigned char
        // parameter matters because tolower is undefined for negative values other than EOF.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // A separate error code keeps a failed type query from ending the listing through `ec`.
        // is_directory then returns false, so the entry stays in and ReadFile reports any problem
        // with it.
        std::error_code typeError;
        if (ext == ".xml" && !it->is_directory(typeError)) files.push_back(it->path());
    }
    if (ec && warn) warn("Gesture templates: listing " + folder.string() + " stopped early (" + ec.message() + ")");
    // Directory order is unspecified. Sorting fixes the template order, and with it which template
    // wins a tie in the recognizer.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string error;
        if (auto t = ReadFile(f, &error))
            templates.push_back(std::move(*t));
        else if (warn)
            warn("Gesture template " + f.string() + " skipped: " + error);
    }
    return templates;
}

size_t TemplateReader::LoadFolder(const std::filesystem::path& folder, PointCloudRecognizer& recognizer, const Warn& warn) {
    size_t added = 0;
    for (const GestureTemplate& t : ReadFolder(folder, warn))
        if (recognizer.AddTemplate(t)) ++added;
    return added;
}
