#pragma once
#include <string>

#include "engine/Template.h"

// The five-star dialog's templates, looked up by their resource names.
class RateDialogMenu {
public:
    static constexpr const char* kPortrait = "PotraitNativeAndroidRateDialogMenu";
    static constexpr const char* kLandscape = "NativeAndroidRateDialogMenu";
    static constexpr int kSortingOrder = 5500;

    static Template Portrait();
    static Template Landscape();
    // An empty template for an unknown name.
    static Template Load(const std::string& name);
};
