#pragma once

#include <string>
#include <vector>

namespace th {

// One picture of many: the given PNG files shrunk to tiles of `tileWidth` pixels across (their own
// aspect kept) and laid out in rows of `columns`, in order, on a dark ground.
class ContactSheet {
public:
    // False, with `error` naming the file, when a picture cannot be read or the sheet not written.
    static bool Write(const std::vector<std::string>& pictures, const std::string& path, int columns,
                      int tileWidth, std::string& error);
};

}  // namespace th
