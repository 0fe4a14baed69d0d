/*
 * Gives each engine object an id and a liveness cell, and passes destruction requests on to
 * Engine.
 */
#include "platform/core/Object.h"

#include <atomic>

#include "platform/core/Engine.h"
#include "platform/time/Time.h"

namespace th {

namespace {
std::atomic<int64_t> g_nextInstanceId{0};
}

Object::Object() : instanceId_(++g_nextInstanceId), handle_(std::make_shared<ObjectHandle>()) {
    handle_->object = this;
}

// Copies the name alone; destroying_ starts out false again.
Object::Object(const Object& other)
    : name_(other.name_), instanceId_(++g_nextInstanceId), handle_(std::make_shared<ObjectHandle>()) {
    handle_->object = this;
}

// The cell can outlive the object through Ptrs that share it, so clearing it makes them read null.
Object::~Object() {
    handle_->object = nullptr;
}

void Object::Destroy(Object* obj) {
    Engine::QueueDestroy(obj, Time::timeAsDouble());
}

void Object::Destroy(Object* obj, float delaySeconds) {
    Engine::QueueDestroy(obj, Time::timeAsDouble() + static_cast<double>(delaySeconds));
}

void Object::DestroyImmediate(Object* obj) {
    Engine::DestroyNow(obj);
}

}  // namespace th
