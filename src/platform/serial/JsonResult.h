#pragma once

#include <optional>
#include <string>
#include <utility>

namespace th {

// A value read from JSON, or the reason it could not be read ("LevelStarCount[3]: expected integer,
// got string", "parse error at line 1, column 9: ...").
template <class T>
struct JsonResult {
    std::optional<T> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
    T& operator*() & { return *value; }
    const T& operator*() const& { return *value; }
    T&& operator*() && { return std::move(*value); }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};

}  // namespace th
