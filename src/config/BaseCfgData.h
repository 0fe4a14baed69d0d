#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "config/BaseConfig.h"
#include "config/CfgFiles.h"
#include "platform/serial/JsonUtility.h"

namespace th {

// A designer table of records T (derived from BaseConfig), loaded by name: the file of that name in
// the data folder when there is one, else the built-in resource "Config/<name>". U is the concrete
// table type. The file is one object whose "cfgData" member is the array of records, in table order.
template <class T, class U>
class BaseCfgData {
    static_assert(std::is_base_of_v<BaseConfig, T>, "table records derive from BaseConfig");

public:
    // The records in file order; empty when the table could not be loaded.
    std::vector<T> cfgData;

    // The first record in file order with this id, or null.
    T* GetDataByID(int32_t id) {
        for (T& record : cfgData) {
            if (record.ID == id) return &record;
        }
        return nullptr;
    }
    const T* GetDataByID(int32_t id) const { return const_cast<BaseCfgData*>(this)->GetDataByID(id); }

    // Writes the records compactly to the table's file in the data folder, which from then on
    // replaces the built-in table at load. False (logged) when the write fails.
    bool SaveData() const { return CfgFiles::Save(cfgName, ToText(cfgData)); }

    // The table's text for a list of records: {"cfgData":[...]}, compact.
    static std::string ToText(const std::vector<T>& records) {
        Json file = Json::object();
        file["cfgData"] = JsonUtility::ToJsonValue(records);
        return JsonUtility::Dump(file);
    }

    // Reads a table's text; on failure `records` is unchanged and the status says why. A text without
    // "cfgData" is a table without records.
    static JsonStatus ParseTable(std::string_view text, std::vector<T>& records) {
        JsonResult<TableFile> file = JsonUtility::FromJson<TableFile>(text);
        if (!file) return JsonStatus{std::move(file.error)};
        records = std::move(file->cfgData);
        return JsonStatus{};
    }

    const std::string& name() const { return cfgName; }

protected:
    explicit BaseCfgData(std::string name) : cfgName(std::move(name)) {
        CfgFiles::Load(cfgName, [this](std::string_view text) { return ParseTable(text, cfgData); });
    }

    // Used for the file names; not part of the file.
    std::string cfgName;

private:
    struct TableFile {
        std::vector<T> cfgData;
        TH_FIELDS(cfgData)
    };
};

}  // namespace th
