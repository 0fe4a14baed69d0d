#pragma once

#include <memory>
#include <vector>

#include "platform/net/NetDataReader.h"
#include "platform/net/NetDataWriter.h"

namespace th {

// A pool of messages of one kind with their serialization: objects are reused instead of made for
// every message. T is an INetSerializable with a default constructor.
template <class T>
class BaseNetClass {
public:
    static std::unique_ptr<T> GetObject() {
        if (pool().empty()) return std::make_unique<T>();
        std::unique_ptr<T> obj = std::move(pool().back());
        pool().pop_back();
        return obj;
    }
    static void ReturnObject(std::unique_ptr<T> obj) {
        if (obj) pool().push_back(std::move(obj));
    }
    static NetDataWriter& Serialization(const T& obj, NetDataWriter& writer) {
        obj.Serialize(writer);
        return writer;
    }
    // A pooled object read from the message, or null (the object back in the pool) when the message
    // does not hold one.
    static std::unique_ptr<T> Deserialization(NetDataReader& reader) {
        std::unique_ptr<T> obj = GetObject();
        if (obj->Deserialize(reader)) return obj;
        ReturnObject(std::move(obj));
        return nullptr;
    }
    static std::size_t pooled() { return pool().size(); }

private:
    static std::vector<std::unique_ptr<T>>& pool() {
        static std::vector<std::unique_ptr<T>> objects;
        return objects;
    }
};

}  // namespace th
