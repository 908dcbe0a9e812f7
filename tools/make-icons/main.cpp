// Writes the desktop icons, drawn in code, as OUT_DIR/hicolor/NxN/apps/class-act.png.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/GameIcon.h"
#include "platform/PngWriter.h"

// Handles the sizes one at a time from small to large, drawing each icon at its own size rather
// than scaling one master. The first failed write ends the run with status 1, and the smaller
// icons already written stay on disk.
int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "Usage: make-icons OUT_DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        std::string n = std::to_string(size);
        fs::path dir = fs::path(argv[1]) / "hicolor" / (n + "x" + n) / "apps";
        std::error_code ec;
        // The error code overload reports failure without throwing, so a folder that can't be made
        // shows up as the failed write below.
        fs::create_directories(dir, ec);
        // PngWriter takes the bottom row first, so hand it the rows reversed.
        std::vector<uint8_t> top = GameIcon::Draw(size), bottom(top.size());
        // Four bytes per pixel: at size 16 a row is 64 bytes, and the top row lands at byte 15 *
        // 64 = 960.
        size_t row = static_cast<size_t>(size) * 4;
        for (int y = 0; y < size; ++y)
            std::copy_n(top.begin() + static_cast<long>(y * row), row, bottom.begin() + static_cast<long>((size - 1 - y) * row));
        std::string error;
        if (!PngWriter::WriteBottomUp((dir / "class-act.png").string(), size, size, bottom, error)) {
            std::fprintf(stderr, "make-icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
