#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace th {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

// The engine log. Every line goes to stderr (unless muted), to the log file when one is open, and to
// every live LogCapture. Safe to call from any thread.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Opens (appending) the log file; an empty path closes it. Returns false when it cannot be opened.
    static bool SetLogFile(const std::string& path);
    static std::string LogFilePath();
    // Stops echoing to stderr (tests keep their output readable); the file and captures still get lines.
    static void SetEchoToStderr(bool echo);

    static const char* LevelName(LogLevel level);
};

}  // namespace th
