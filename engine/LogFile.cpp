/*
 * Counts the file's size as it writes, so Append can decide on rotation before the text goes out.
 */
#include "engine/LogFile.h"

#include <cstdio>

bool LogFile::Open(const std::string& path, size_t maxBytes) {
    Close();
    path_ = path;
    maxBytes_ = maxBytes;
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) return false;
    std::fseek(file_, 0, SEEK_END);
    long at = std::ftell(file_);
    // Includes what earlier runs left in the file, so the bound covers that too.
    size_ = at > 0 ? static_cast<size_t>(at) : 0;
    return true;
}

void LogFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
}

void LogFile::Rotate() {
    std::fclose(file_);
    // The older half goes; if the rename fails the file simply starts over.
    std::rename(path_.c_str(), (path_ + ".1").c_str());
    file_ = std::fopen(path_.c_str(), "w");
    size_ = 0;
}

void LogFile::Append(std::string_view text) {
    if (!file_) return;
    // With a bound of 100, 90 bytes plus 20 more rotates first. An empty file does not rotate, so
    // a text larger than the bound still goes in.
    if (size_ > 0 && size_ + text.size() > maxBytes_) Rotate();
    // Rotate leaves file_ null when the new file cannot be opened.
    if (!file_) return;
    size_ += std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}
