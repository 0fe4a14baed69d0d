#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace th {

class GameObject;
class Transform;

// Something attached to a game object. Lifecycle messages arrive through the protected virtuals below,
// in the engine's order: Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string n) override;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Behaviours can be switched off; plain components always count as enabled.
    virtual bool isEnabledSelf() const { return true; }

protected:
    friend class GameObject;
    friend class Engine;
    friend struct EngineDetail;
    friend class ObjectCloner;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Called on the copy after Instantiate has copied the fields and fixed the references.
    virtual void OnCloned() {}
    // Whether the engine should call Update and LateUpdate on this component.
    virtual bool receivesUpdates() const { return true; }

private:
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    // Lifecycle bookkeeping, owned by the engine.
    bool awoken_ = false;
    bool started_ = false;
    bool enabledActive_ = false;  // OnEnable sent, OnDisable not yet
    bool destroyedSent_ = false;
    int updateIndex_ = -1;
    int startIndex_ = -1;
};

}  // namespace th
