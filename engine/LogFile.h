#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// A text file that lines are appended to, flushed per call, and that never grows past a
// bound: when the next text would take it over `maxBytes`, it becomes "<path>.1" (replacing
// the older one) and a new file starts. At most about twice the bound is kept on disk.
class LogFile {
public:
    static constexpr size_t kDefaultMaxBytes = 2u << 20;

    LogFile() = default;
    ~LogFile() { Close(); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens `path` for appending; false when it cannot be opened.
    bool Open(const std::string& path, size_t maxBytes = kDefaultMaxBytes);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }

    void Append(std::string_view text);

private:
    void Rotate();

    std::string path_;
    std::FILE* file_ = nullptr;
    size_t size_ = 0;
    size_t maxBytes_ = kDefaultMaxBytes;
};
