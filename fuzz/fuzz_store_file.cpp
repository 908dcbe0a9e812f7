// Whatever bytes the store's file and its log hold at start: the first two bytes give the
// length of the file part, the rest is the log. The store must open (or move the file
// aside), read and write without crashing.
#include "FuzzTarget.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        Log::SetEcho(false);
        // Memory-backed when there is one: every close syncs the file to disk.
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("classact-fuzz-store-" + std::to_string(getpid()));
    }();
    fs::remove_all(dir);
    fs::create_directories(dir);
    size_t fileBytes = size >= 2 ? std::min<size_t>(size - 2, (size_t(data[0]) << 8 | data[1]) * 16) : 0;
    const uint8_t* body = size >= 2 ? data + 2 : data;
    size_t rest = size >= 2 ? size - 2 : 0;
    const fs::path file = dir / "prefs.db";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(body), static_cast<std::streamsize>(fileBytes));
    if (rest > fileBytes)
        std::ofstream(file.string() + "-wal", std::ios::binary)
            .write(reinterpret_cast<const char*>(body + fileBytes), static_cast<std::streamsize>(rest - fileBytes));

    Prefs::Open(file);
    for (auto& [key, value] : Prefs::All()) {
        Prefs::GetInt(key, 0);
        Prefs::GetString(key, "");
    }
    {
        Prefs::Batch step;
        Prefs::SetInt("LevelNum", Prefs::GetInt("LevelNum", 0) + 1);
        Prefs::SetString("Name", "fuzz");
    }
    Prefs::Close();
    Log::ClearLines();
    fs::remove_all(dir);
    return 0;
}
