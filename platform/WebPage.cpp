/*
 * Connects the web build to its browser page: short JavaScript functions embedded with EM_JS do
 * the page work, and the class methods call them. A store change only raises a flag; AfterFrame
 * turns it into one IndexedDB write and pauses the frame loop, and the JavaScript callback returns
 * through classact_store_synced to start the loop again. Hiding the page takes the same path at
 * once, after the pause handler has run. The exported functions answer a script on the page.
 * Without __EMSCRIPTEN__ the methods do nothing or return neutral values.
 */
#include "platform/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/ScreenLocator.h"

namespace {
std::function<void(bool)> gOnPause;
// Cleared when a write starts, not when it ends, so a change made during the write stays flagged
// for the next one.
bool gStoreDirty = false;
bool gSyncing = false;
double gFrameMs = 0;   // a running average over about the last 60 frames

// Writes the store folder to IndexedDB, pausing the frame loop until it is there.
EM_JS(void, classact_sync_store, (), {
    FS.syncfs(false, function(err) {
        // A failed write is only logged: the callback below must still run, or the paused frame
        // loop would never resume.
        if (err) console.error("Saving the progress failed: " + err);
        Module.classactStoreSynced = (Module.classactStoreSynced || 0) + 1;
        Module._classact_store_synced();
    });
});

// Browsers hold a page's sound until a tap or key: resume SDL's audio context on the first one.
EM_JS(void, classact_unlock_audio_on_tap, (), {
    var unlock = function() {
        var ctx = Module['SDL2'] && Module['SDL2'].audioContext ? Module['SDL2'].audioContext : null;
        if (ctx && ctx.state !== 'running') ctx.resume();
        // resume() finishes asynchronously, so a context just resumed usually still reads as
        // suspended here and the listeners stay for the next event.
        if (!ctx || ctx.state === 'running') {
            ['pointerdown', 'touchstart', 'touchend', 'keydown'].forEach(function(t) {
                document.removeEventListener(t, unlock, true);
            });
        }
    };
    ['pointerdown', 'touchstart', 'touchend', 'keydown'].forEach(function(t) {
        // The capture phase sees the event before an element can stop it; removal has to pass the
        // same flag to match.
        document.addEventListener(t, unlock, true);
    });
    // The battery level comes from a promise: read it early, kept up to date.
    if (navigator.getBattery) {
        navigator.getBattery().then(function(b) {
            var keep = function() { Module.classactBattery = Math.round(b.level * 100); };
            keep();
            b.addEventListener('levelchange', keep);
        }).catch(function() {});
    }
});

EM_JS(int, classact_open_tab, (const char* url), {
    // With noopener the browser returns null even when the tab opened: nothing to check.
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
});

// The browser reports gibibytes, so 0.5 becomes 512 and 8 becomes 8192; -1 means it does not tell.
EM_JS(int, classact_device_memory_mb, (), {
    return navigator.deviceMemory ? Math.round(navigator.deviceMemory * 1024) : -1;
});
// -1 until the battery promise has answered, and for good where the browser has no battery
// interface.
EM_JS(int, classact_battery_percent, (), {
    return typeof Module.classactBattery === 'number' ? Module.classactBattery : -1;
});
// The caller owns the returned buffer and must free it; the extra byte is for the closing zero.
EM_JS(char*, classact_user_agent, (), {
    var s = navigator.userAgent || 'browser';
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
// Gives an empty string, not null, when there is no WebGL context or the extension is not offered.
// The caller frees it.
EM_JS(char*, classact_unmasked_renderer, (), {
    var gl = typeof GLctx !== 'undefined' ? GLctx : null;
    var ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
    var s = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) || '') : '';
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(int, classact_online, (), { return navigator.onLine ? 1 : 0; });
// Pointers are byte addresses while the heap views count elements: address 16 is HEAP32[4] and
// HEAPF64[2].
EM_JS(void, classact_page_size, (int* w, int* h, double* ratio), {
    HEAP32[w >> 2] = window.innerWidth;
    HEAP32[h >> 2] = window.innerHeight;
    HEAPF64[ratio >> 3] = window.devicePixelRatio || 1;
});

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    bool hidden = e->hidden;
    Log::Info(hidden ? "Page hidden: pausing" : "Page shown: resuming");
    // Runs before the save below, so whatever the handler stores on pausing is part of that write.
    if (gOnPause) gOnPause(hidden);
    // A hidden tab may be closed without another frame: save now.
    if (hidden) WebPage::AfterFrame();
    return EM_TRUE;
}
}  // namespace

// What the browser test reads through the page (as the desktop scripts' tap and expect-*):
// an object's place on screen in CSS pixels from the top left, its state, a stored value.
extern "C" {
// Returns 0 and leaves xy untouched when the object or its place is not found. Screen y grows
// upwards and page y downwards: with height 1600, y 400 and ratio 2 the result is (1600 - 400) / 2
// = 600.
EMSCRIPTEN_KEEPALIVE int classact_locate(const char* path, float* xy) {
    Object* o = SceneManager::FindObject(path);
    if (!o) return 0;
    auto at = LocateOnScreen(o);
    if (!at) return 0;
    int w = 0, h = 0;
    double ratio = 1;
    WebPage::PageSize(w, h, ratio);
    xy[0] = static_cast<float>(at->x / ratio);
    xy[1] = static_cast<float>((Screen::height - at->y) / ratio);
    return 1;
}
EMSCRIPTEN_KEEPALIVE int classact_active(const char* path) {
    Object* o = SceneManager::FindObject(path);
    return o && o->activeInHierarchy() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int classact_pref_int(const char* key, int fallback) { return Prefs::GetInt(key, fallback); }
EMSCRIPTEN_KEEPALIVE double classact_frame_ms() { return gFrameMs; }
// Covers both a change still waiting for the end of a frame and a write under way; 0 means neither
// is left.
EMSCRIPTEN_KEEPALIVE int classact_store_pending() { return gStoreDirty || gSyncing ? 1 : 0; }
}

extern "C" EMSCRIPTEN_KEEPALIVE void classact_store_synced() {
    // Lets AfterFrame start another write, which it does at the next frame's end if the store
    // changed meanwhile.
    gSyncing = false;
    emscripten_resume_main_loop();
}

void WebPage::Install(std::function<void(bool paused)> onPause) {
    gOnPause = std::move(onPause);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    classact_unlock_audio_on_tap();
}

void WebPage::StoreChanged() { gStoreDirty = true; }

// The first time is taken as it is, so the average need not climb from zero. After that each frame
// moves it by a sixtieth of the difference: 10 ms followed by 16 ms gives 10.1.
void WebPage::CountFrame(double ms) { gFrameMs = gFrameMs == 0 ? ms : gFrameMs + (ms - gFrameMs) / 60; }

void WebPage::AfterFrame() {
    // While a write is running the flag stays set, so the change is postponed and not lost.
    if (!gStoreDirty || gSyncing) return;
    gStoreDirty = false;
    gSyncing = true;
    emscripten_pause_main_loop();
    classact_sync_store();
}

bool WebPage::OpenInNewTab(const std::string& url) { return classact_open_tab(url.c_str()) != 0; }

DeviceFacts WebPage::Facts() {
    DeviceFacts f;
    f.memoryMb = classact_device_memory_mb();
    f.batteryPercent = classact_battery_percent();
    char* ua = classact_user_agent();
    f.osDescription = ua;
    free(ua);
    f.model = "Web browser";
    f.networkReachable = classact_online() != 0;
    return f;
}

std::string WebPage::UnmaskedRenderer() {
    char* name = classact_unmasked_renderer();
    std::string out = name ? name : "";
    free(name);
    return out;
}

void WebPage::PageSize(int& width, int& height, double& pixelRatio) { classact_page_size(&width, &height, &pixelRatio); }

#else

void WebPage::Install(std::function<void(bool)>) {}
void WebPage::StoreChanged() {}
void WebPage::CountFrame(double) {}
void WebPage::AfterFrame() {}
bool WebPage::OpenInNewTab(const std::string&) { return false; }
DeviceFacts WebPage::Facts() { return {}; }
std::string WebPage::UnmaskedRenderer() { return {}; }

// A ratio of 1 keeps a division by it harmless.
void WebPage::PageSize(int& width, int& height, double& pixelRatio) { width = height = 0, pixelRatio = 1; }

#endif
