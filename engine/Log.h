#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

// The device log: plain lines to stderr, to a log file in the data folder, and into a
// bounded in-memory ring that the state dump and tests read.
class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Warns only the first time a given key is seen: guards on the frame path use it.
    static void WarnOnce(std::string_view key, std::string_view line);

    // Appends to `path`; past `maxBytes` it moves to "<path>.1" and starts again.
    static void OpenFile(const std::string& path, size_t maxBytes = 2u << 20);
    static void CloseFile();
    static void SetEcho(bool toStderr);

    // Lines kept in memory (newest last), at most `RingSize`.
    static const std::vector<std::string>& Lines();
    static bool Contains(std::string_view fragment);
    static void ClearLines();

    // Extra listener for every line, e.g. a test capture; returns an id for RemoveSink.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static constexpr size_t RingSize = 4000;
};
