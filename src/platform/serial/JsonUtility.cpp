#include "platform/serial/JsonUtility.h"

#include <exception>

#include "platform/serial/JsonWriter.h"

namespace th {

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what a reader needs.
std::string WithoutExceptionId(std::string_view message) {
    if (!message.empty() && message.front() == '[') {
        auto close = message.find("] ");
        if (close != std::string_view::npos) message.remove_prefix(close + 2);
    }
    return std::string(message);
}

}  // namespace

JsonResult<Json> JsonUtility::Parse(std::string_view text) {
    JsonResult<Json> result;
    try {
        result.value = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        result.error = WithoutExceptionId(error.what());
    } catch (const std::exception& error) {
        // Number overflow ("1e400") comes as out_of_range; memory exhaustion as bad_alloc.
        result.error = "parse error: " + WithoutExceptionId(error.what());
    }
    return result;
}

std::string JsonUtility::Dump(const Json& json, bool pretty) {
    return JsonWriter::Write(json, pretty);
}

}  // namespace th
