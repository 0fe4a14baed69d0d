/*
 * Sends each log line to stderr, the open log file and the registered captures. The log calls all
 * end in Write, which works on one shared LogState under its mutex; the setters and the capture
 * registration take the same mutex.
 */
#include "platform/log/Debug.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

#include "platform/log/LogCapture.h"

namespace th {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::string filePath;
    bool echo = true;
    std::vector<LogCapture*> captures;
};

// Created on first use, so logging also works while other globals are still being constructed.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

namespace detail {

// The list does not own the capture, which must unregister before it is destroyed.
void RegisterCapture(LogCapture* capture) {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(capture);
}

void UnregisterCapture(LogCapture* capture) {
    std::lock_guard lock(State().mutex);
    auto& list = State().captures;
    list.erase(std::remove(list.begin(), list.end(), capture), list.end());
}

}  // namespace detail

const char* Debug::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

// The lock is held for the whole line, so lines never mix and all outputs get them in the same
// order. It is not recursive, so a capture's Append must not log.
void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::cerr << '[' << LevelName(level) << "] " << message << '\n';
    }
    if (s.file.is_open()) {
        s.file << '[' << LevelName(level) << "] " << message << '\n';
        // Flushed per line so that the last lines are not left in the stream's buffer if the
        // process crashes.
        s.file.flush();
    }
    for (LogCapture* c : s.captures)
        c->Append(level, message);
}

// The old file is closed first, so if opening fails no file is open and the stored path is empty.
bool Debug::SetLogFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.filePath.clear();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    if (!s.file.is_open()) return false;
    s.filePath = path;
    return true;
}

std::string Debug::LogFilePath() {
    std::lock_guard lock(State().mutex);
    return State().filePath;
}

void Debug::SetEchoToStderr(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

}  // namespace th
