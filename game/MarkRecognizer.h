#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>

#include "engine/Component.h"
#include "gesture/GesturePoint.h"
#include "gesture/GestureResult.h"

class PointCloudRecognizer;

// Holds the tick and cross templates and classifies a box's drawing against them. The
// templates are recorded in the pointer frame (pixels, origin bottom left, y up), so
// drawings are handed over in that frame, unmirrored.
class MarkRecognizer : public Component {
public:
    // One component's own recognizer over a template folder. The folder is read once per
    // process (the game makes a recognizer per paper); each set then keeps a private copy,
    // since classifying uses the recognizer's scratch space. Main thread only.
    class TrainingSet {
    public:
        TrainingSet();
        ~TrainingSet();
        TrainingSet(TrainingSet&&) noexcept;
        TrainingSet& operator=(TrainingSet&&) noexcept;

        // Replaces the set with every *.xml template in `folder`; unusable files and a missing
        // folder are logged as warnings. Logs "Loaded gestures: N" and returns N.
        size_t Load(const std::filesystem::path& folder);
        size_t Count() const;
        bool empty() const { return Count() == 0; }
        // The nearest template's label ("No match" with no templates or an empty drawing) and
        // its score. The label views this set: copy it before the set is loaded again or dies.
        GestureResult Recognize(std::span<const GesturePoint> points);

    private:
        std::unique_ptr<PointCloudRecognizer> recognizer;
    };

    // The template folder new recognizers start with; empty: the shipped set.
    static std::filesystem::path defaultTemplateFolder;
    // The shipped set, in the asset folder.
    static std::filesystem::path ShippedTemplateFolder();

    // The folder this recognizer loads at start (empty: the shipped set); tests point it at their own sets.
    std::filesystem::path templateFolder = defaultTemplateFolder;
    TrainingSet trainingSet;

    // Loads the templates unless the set already holds some.
    void Start() override;

    // Classifies every stroke of a drawing (pointer pixels, with stroke ids) as one mark.
    GestureResult Recognize(std::span<const GesturePoint> points) { return trainingSet.Recognize(points); }
};
