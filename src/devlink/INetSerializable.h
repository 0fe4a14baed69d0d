#pragma once

#include "platform/net/NetDataReader.h"
#include "platform/net/NetDataWriter.h"

namespace th {

// A message that writes itself to the link and reads itself back. Deserialize is false when the
// message is cut short or malformed.
class INetSerializable {
public:
    virtual ~INetSerializable() = default;
    virtual void Serialize(NetDataWriter& writer) const = 0;
    virtual bool Deserialize(NetDataReader& reader) = 0;
};

}  // namespace th
