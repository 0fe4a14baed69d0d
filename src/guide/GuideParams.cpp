/*
 * Reads JSON text into a record: empty text quietly gives an empty one, while text that fails to
 * parse is logged first.
 */
#include "guide/GuideParams.h"

#include "platform/log/Debug.h"
#include "platform/serial/JsonUtility.h"

namespace th {

GuideParams GuideParams::Parse(std::string_view text) {
    if (text.empty()) return {};
    JsonResult<GuideParams> parsed = JsonUtility::FromJson<GuideParams>(text);
    if (!parsed) {
        Debug::LogError("guide params unreadable: " + std::string(text));
        return {};
    }
    return *parsed;
}

}  // namespace th
