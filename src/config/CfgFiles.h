#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/serial/JsonStatus.h"

namespace th {

// Where config tables live and how their text is found: the override file in the data folder first,
// then the built-in resource "Config/<name>".
class CfgFiles {
public:
    // Reads a table's text into the caller's records; must leave them untouched on failure.
    using Parser = std::function<JsonStatus(std::string_view text)>;

    // Persistent data folder + "/" + name + ".json".
    static std::string OverridePath(const std::string& name);
    static std::string ResourcePath(const std::string& name) { return "Config/" + name; }

    // Feeds the override file to `parse`; when there is none, or it cannot be read, the built-in
    // table. An override that exists but does not parse is kept aside under a new name (so the next
    // launch does not trip over it again) and logged. Returns false, after logging, when the built-in
    // table is missing or does not parse either.
    static bool Load(const std::string& name, const Parser& parse);

    // Writes a table's text to its override file, atomically. False (logged) on failure.
    static bool Save(const std::string& name, std::string_view text);
};

}  // namespace th
