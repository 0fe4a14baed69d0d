/*
 * Writes and reads the file record; both directions must keep the same field order.
 */
#include "devlink/FileMessage.h"

namespace th {

void FileMessage::Serialize(NetDataWriter& writer) const {
    writer.PutInt(FileLength);
    writer.PutString(FileName);
}

bool FileMessage::Deserialize(NetDataReader& reader) {
    return reader.TryGetInt(FileLength) && reader.TryGetString(FileName);
}

}  // namespace th
