/*
 * Keeps a renderer's materials beside a parallel list of flags telling which are its own copies;
 * both lists must change together. Shared setters clear the flags, while material() and
 * materials() go through MakeOwn, which clones a shared entry once and then returns that same
 * clone. Enabling and disabling keep the set behind allEnabled() current.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/EnabledSet.h"

namespace th {

// Flags start false even for the source's own instances, so this copy clones them before handing
// out a changeable one.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      sortingOrder(other.sortingOrder),
      contactShadow(other.contactShadow),
      materials_(other.materials_),
      owned_(other.materials_.size(), false) {}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    // The getter returns a reference, so an empty list needs a null pointer that outlives the
    // call.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    owned_.assign(materials_.size(), false);
}

void Renderer::AppendMaterial(std::shared_ptr<Material> m) {
    materials_.push_back(std::move(m));
    owned_.push_back(false);
}

void Renderer::RemoveMaterial(const Material* m) {
    // Walking backwards keeps unvisited indexes valid after an erase, and every duplicate of the
    // material goes.
    for (size_t i = materials_.size(); i-- > 0;) {
        if (materials_[i].get() != m) continue;
        materials_.erase(materials_.begin() + static_cast<std::ptrdiff_t>(i));
        owned_.erase(owned_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::shared_ptr<Material> Renderer::MakeOwn(size_t index) {
    if (index >= materials_.size() || !materials_[index]) return nullptr;
    if (!owned_[index]) {
        auto copy = std::make_shared<Material>(*materials_[index]);
        const std::string& n = materials_[index]->name();
        const std::string suffix = " (Instance)";
        // Cloning "Wood (Instance)" again, as a copied renderer does, keeps the name instead of
        // adding a second suffix.
        bool hasSuffix =
            n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0;
        copy->SetName(hasSuffix ? n : n + suffix);
        materials_[index] = std::move(copy);
        owned_[index] = true;
    }
    return materials_[index];
}

Material* Renderer::material() {
    return MakeOwn(0).get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    // Empty slots yield null, so positions match sharedMaterials().
    for (size_t i = 0; i < materials_.size(); ++i)
        out.push_back(MakeOwn(i).get());
    return out;
}

const std::vector<Renderer*>& Renderer::allEnabled() {
    return EnabledSet<Renderer>::items();
}

void Renderer::OnEnable() {
    EnabledSet<Renderer>::Add(this);
}

void Renderer::OnDisable() {
    EnabledSet<Renderer>::Remove(this);
}

}  // namespace th
