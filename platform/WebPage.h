#pragma once
#include <functional>
#include <string>

#include "platform/DeviceInfo.h"

// The browser page around the web build: the page being hidden or shown, the store's
// folder kept in IndexedDB, sound that a browser holds until the first tap, links, and
// what the browser tells of the device. Does nothing in the desktop build.
class WebPage {
public:
    // Mounts the IndexedDB-backed folder that holds the data folder (done before main).
    static constexpr const char* StoreRoot = "/store";
    // Hidden tab = the app paused (shown again = resumed); either way the store is saved.
    static void Install(std::function<void(bool paused)> onPause);
    // After each store commit: the next frame waits until the folder is written to IndexedDB.
    static void StoreChanged();
    // Run at the end of a frame: writes the folder out when it changed, holding the frame
    // loop until the browser says it is on disk.
    static void AfterFrame();
    // The time the game's own code took for a frame (update and GL calls), for the
    // page's average (classact_frame_ms).
    static void CountFrame(double milliseconds);
    // Opens the link in a new tab.
    static bool OpenInNewTab(const std::string& url);
    // deviceMemory, battery, user agent.
    static DeviceFacts Facts();
    // The GPU behind WebGL (which names itself only "WebKit WebGL"), where the browser tells
    // it; empty otherwise. A machine without a GPU shows SwiftShader here.
    static std::string UnmaskedRenderer();
    // The page's size in CSS pixels and its device pixel ratio.
    static void PageSize(int& width, int& height, double& pixelRatio);
};
