/*
 * Maintains a stack of path segments and puts its text in front of messages. Each push needs a
 * matching Pop, and a failure must be reported while its segments are still pushed, or the path
 * comes out too short.
 */
#include "platform/serial/JsonContext.h"

#include "platform/log/Debug.h"

namespace th {

void JsonContext::PushField(std::string_view field) {
    path_.push_back({field, 0, false});
}

void JsonContext::PushIndex(std::size_t index) {
    path_.push_back({{}, index, true});
}

void JsonContext::Pop() {
    if (!path_.empty()) path_.pop_back();
}

std::string JsonContext::Path() const {
    std::string text;
    for (const Segment& segment : path_) {
        if (segment.isIndex) {
            text += '[';
            text += std::to_string(segment.index);
            text += ']';
        } else {
            // A dot goes only between a field and whatever precedes it, so a, index 2, b gives
            // "a[2].b".
            if (!text.empty()) text += '.';
            text += segment.field;
        }
    }
    return text;
}

std::string JsonContext::Located(std::string_view message) const {
    std::string path = Path();
    std::string text = path.empty() ? std::string("(root)") : path;
    text += ": ";
    text += message;
    return text;
}

bool JsonContext::Fail(std::string_view message) {
    if (error_.empty()) error_ = Located(message);
    return false;
}

void JsonContext::Warn(std::string_view message) {
    ++warnings_;
    Debug::LogWarning("JSON " + Located(message));
}

}  // namespace th
