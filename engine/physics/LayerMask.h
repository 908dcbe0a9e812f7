#pragma once
#include <string>
#include <string_view>
#include <vector>

// A set of collision layers (bit n = layer n, 0..31), plus the project's table of layer
// names. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI";
// the game names its own layers once at start-up (AddLayer / SetLayerName).
class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1 << layer)) != 0;
    }

    // The layer index of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when unnamed or out of range.
    static std::string LayerToName(int layer);

    // The mask of the named layers; unknown names add nothing (and warn once each).
    template <class... Names>
    static int GetMask(const Names&... names) {
        int mask = 0;
        ((mask |= MaskOf(std::string_view(names))), ...);
        return mask;
    }
    static int GetMask(const std::vector<std::string>& names);

    // Names a user layer (3, 6..31). False, with a warning, for a built-in or out-of-range
    // index, or a name another layer already has.
    static bool SetLayerName(int layer, std::string_view name);
    // The layer with this name, naming the first free user layer (8..31, then 3, 6, 7)
    // when none has it yet; -1 when all are taken or the name is empty.
    static int AddLayer(std::string_view name);
    // Back to the built-in names only (tests).
    static void ResetNames();

private:
    static int MaskOf(std::string_view name);
};
