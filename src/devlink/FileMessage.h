#pragma once

#include <cstdint>
#include <string>

#include "devlink/INetSerializable.h"
#include "platform/serial/Reflect.h"

namespace th {

// A file's length and name as one record: the length, then the name. The link's own file header
// puts them the other way round (name, then length) and does not use this record.
struct FileMessage : INetSerializable {
    std::int32_t FileLength = 0;
    std::string FileName;

    void Serialize(NetDataWriter& writer) const override;
    bool Deserialize(NetDataReader& reader) override;

    TH_FIELDS(FileLength, FileName)
};

}  // namespace th
