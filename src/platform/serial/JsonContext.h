#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace th {

// State of one pass that reads or writes JSON: where in the document we are (for messages such as
// "cfgData[2].Trigger: expected string, got number"), the first error of a read, and the read options.
// Traits and loaders push a path segment for every field or element they descend into.
class JsonContext {
public:
    // Plain records ignore keys without a field; scene and prefab files turn this on so a misspelt
    // field is an error.
    bool rejectUnknownFields = false;
    // Deepest nesting a read descends into before it fails (self-containing records would otherwise
    // recurse as deep as the input).
    std::size_t maxDepth = 256;

    // Pushes a segment for its lifetime. The name must outlive the scope (field names are static).
    class Scope {
    public:
        Scope(JsonContext& context, std::string_view field) : context_(context) { context_.PushField(field); }
        Scope(JsonContext& context, std::size_t index) : context_(context) { context_.PushIndex(index); }
        ~Scope() { context_.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonContext& context_;
    };

    void PushField(std::string_view field);
    void PushIndex(std::size_t index);
    void Pop();
    std::size_t Depth() const { return path_.size(); }
    bool TooDeep() const { return path_.size() > maxDepth; }

    // "cfgData[2].Trigger"; empty at the root.
    std::string Path() const;

    // Records "<path>: <message>" unless an error is already recorded (the first one is the cause).
    // Always returns false so a trait can write `return context.Fail("...")`.
    bool Fail(std::string_view message);
    // Logs "JSON <path>: <message>" as an engine warning and counts it.
    void Warn(std::string_view message);

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t warnings() const { return warnings_; }

private:
    struct Segment {
        std::string_view field;
        std::size_t index = 0;
        bool isIndex = false;
    };

    std::string Located(std::string_view message) const;

    std::vector<Segment> path_;
    std::string error_;
    std::size_t warnings_ = 0;
};

}  // namespace th
