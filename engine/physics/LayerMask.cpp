/*
 * Maps layer names to indices and masks through a single process-wide table, in which an empty
 * string marks a free layer. Masks and new names are both resolved through NameToLayer, and
 * built-in layers can be neither renamed nor cleared.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/Log.h"

namespace {
// Layer names are project settings, not scene state: one table for the process.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

bool BuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them, layer 3 at start-up.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

int LayerMask::MaskOf(std::string_view name) {
    int layer = NameToLayer(name);
    if (layer < 0) {
        // The name is part of the key, so one unknown name does not silence the warning for
        // another.
        Log::WarnOnce("layer-unknown:" + std::string(name),
                      "LayerMask.GetMask: no layer is named '" + std::string(name) + "'; it adds nothing to the mask");
        return 0;
    }
    return 1 << layer;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    // Each known name contributes one bit: "Default" and "Water" give 1 | 16 = 17.
    for (auto& n : names) mask |= MaskOf(n);
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount || BuiltIn(layer)) {
        Log::Warning("LayerMask.SetLayerName: layer " + std::to_string(layer) +
                     " is built in or out of range; use 3 or 6..31");
        return false;
    }
    // Giving a layer the name it already has passes. An empty name finds no owner either, so it
    // clears the layer and frees it for AddLayer.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Warning("LayerMask.SetLayerName: '" + std::string(name) + "' already names layer " +
                     std::to_string(existing));
        return false;
    }
    Names()[layer] = std::string(name);
    return true;
}

int LayerMask::AddLayer(std::string_view name) {
    if (name.empty()) return -1;
    // Repeated calls with one name return the same index, so a name does not take up a second
    // layer.
    int existing = NameToLayer(name);
    if (existing >= 0) return existing;
    auto& names = Names();
    static constexpr int order[] = {8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                    23, 24, 25, 26, 27, 28, 29, 30, 31, 3,  6,  7};
    for (int layer : order)
        if (names[layer].empty()) {
            names[layer] = std::string(name);
            return layer;
        }
    Log::Warning("LayerMask.AddLayer: every user layer is taken; '" + std::string(name) + "' gets none");
    return -1;
}

void LayerMask::ResetNames() {
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (!BuiltIn(i)) names[i].clear();
}
