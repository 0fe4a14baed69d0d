#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace th {

class Object;

// Shared liveness cell of one engine object; Ptr<T> handles read through it, so every handle to an
// object reads as null the moment the object is gone.
struct ObjectHandle {
    Object* object = nullptr;
};

// Base of everything the engine owns: game objects and their components.
class Object {
public:
    Object();
    Object(const Object& other);  // a copy is a new object: new id, new handle
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int64_t GetInstanceID() const { return instanceId_; }
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string n) { name_ = std::move(n); }
    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

    // True once Destroy was called (the object still lives until the end of the frame).
    bool isDestroying() const { return destroying_; }

    // Deferred destruction: the object goes away at the end of the current frame.
    static void Destroy(Object* obj);
    static void Destroy(Object* obj, float delaySeconds);
    static void DestroyImmediate(Object* obj);

protected:
    friend class Engine;
    std::string name_;
    bool destroying_ = false;

private:
    int64_t instanceId_;
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace th
