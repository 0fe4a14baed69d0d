/*
 * Loads a config table by handing its text to the caller's parser, first from the override file
 * and then from the built-in resource. Saving writes the same override path, so a saved table is
 * the one tried first at the next load.
 */
#include "config/CfgFiles.h"

#include <optional>

#include "config/UnreadableFile.h"
#include "platform/log/Debug.h"
#include "platform/storage/File.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Storage.h"

namespace th {

std::string CfgFiles::OverridePath(const std::string& name) {
    return Storage::persistentDataPath() + "/" + name + ".json";
}

bool CfgFiles::Load(const std::string& name, const Parser& parse) {
    const std::string path = OverridePath(name);
    // No override is the ordinary case and goes to the built-in table without logging.
    if (File::Exists(path)) {
        std::optional<std::string> text = File::ReadAllText(path);
        std::string reason = "the file could not be read";
        if (text) {
            // A failed parse must leave the caller's records alone, because the parser may run a
            // second time on the built-in text.
            JsonStatus status = parse(*text);
            if (status) return true;
            reason = status.error;
        }
        // Even when the move fails, loading goes on; only the log text differs.
        std::optional<std::string> aside = UnreadableFile::KeepAside(path);
        Debug::LogError("Config override " + path + " is unreadable (" + reason + "); " +
                        (aside ? "kept it as " + *aside : std::string("could not move it aside")) +
                        " and loaded the built-in table");
    }

    std::optional<std::string> builtIn = Resources::LoadText(ResourcePath(name));
    if (!builtIn) {
        Debug::LogError("name配置读取错误" + ResourcePath(name) + ": no such resource");
        return false;
    }
    JsonStatus status = parse(*builtIn);
    if (!status) {
        Debug::LogError("name配置读取错误" + status.error);
        return false;
    }
    return true;
}

bool CfgFiles::Save(const std::string& name, std::string_view text) {
    return File::WriteAllText(OverridePath(name), text);
}

}  // namespace th
