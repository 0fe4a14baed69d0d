/*
 * Stores a material's shader name, named settings and keywords, and derives from them how it is
 * drawn. Explicit settings win: the queue, blend and depth-write getters look for a stored value
 * first and fall back on a default chosen by whether the shader is a sprite or UI one. Each setter
 * defined here bumps version_, which tells renderers to refresh what they cached.
 */
#include "platform/render/Material.h"

namespace th {

namespace {

bool IsSpriteShader(const std::string& shader) {
    return shader == "Sprites/Default" || shader == "UI/Default";
}

}  // namespace

Material::Material(std::string shaderName) : shader_(std::move(shaderName)) {
    SetName("New Material");
}

// The copy shares the texture object rather than cloning it, and starts its own version count at
// 1.
Material::Material(const Material& other)
    : Object(other),
      color(other.color),
      mainTexture(other.mainTexture),
      shader_(other.shader_),
      floats_(other.floats_),
      ints_(other.ints_),
      colors_(other.colors_),
      keywords_(other.keywords_),
      renderQueue_(other.renderQueue_) {}

void Material::SetShader(std::string shaderName) {
    shader_ = std::move(shaderName);
    ++version_;
}

// The maps compare with std::less<>, so the lookup takes the string_view as it is and a
// std::string is built only when the name is new.
void Material::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it == floats_.end()) {
        floats_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
    ++version_;
}

float Material::GetFloat(std::string_view name) const {
    if (auto it = floats_.find(name); it != floats_.end()) return it->second;
    // Ints and floats share one property table: an int set under a name reads as that float.
    if (auto it = ints_.find(name); it != ints_.end()) return static_cast<float>(it->second);
    return 0.0f;
}

void Material::SetInt(std::string_view name, int value) {
    auto it = ints_.find(name);
    if (it == ints_.end()) {
        ints_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
    // GetFloat looks at floats_ first, so an older float left under this name would hide the new
    // int.
    floats_.erase(std::string(name));
    ++version_;
}

int Material::GetInt(std::string_view name) const {
    if (auto it = ints_.find(name); it != ints_.end()) return it->second;
    // The cast cuts toward zero: a stored 2.9 reads as 2.
    if (auto it = floats_.find(name); it != floats_.end()) return static_cast<int>(it->second);
    return 0;
}

// "_Color" and "_MainTex" are fields of every material, so they count as present even if never
// set.
bool Material::HasProperty(std::string_view name) const {
    return name == "_Color" || name == "_MainTex" || floats_.count(name) > 0 || ints_.count(name) > 0 ||
           colors_.count(name) > 0;
}

// "_Color" goes to the public field and not into colors_, so both ways of reading it agree.
void Material::SetColor(std::string_view name, Color c) {
    if (name == "_Color") {
        color = c;
    } else if (auto it = colors_.find(name); it != colors_.end()) {
        it->second = c;
    } else {
        colors_.emplace(std::string(name), c);
    }
    ++version_;
}

Color Material::GetColor(std::string_view name) const {
    if (name == "_Color") return color;
    if (auto it = colors_.find(name); it != colors_.end()) return it->second;
    return Color::black();
}

void Material::EnableKeyword(std::string_view keyword) {
    if (keywords_.find(keyword) == keywords_.end()) keywords_.emplace(std::string(keyword));
    ++version_;
}

void Material::DisableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
    ++version_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.find(keyword) != keywords_.end();
}

// A negative renderQueue_ follows the shader, even after SetShader. With -1, "Sprites/Default"
// gives 3000, which is above 2500 and so transparent, while "Standard" gives 2000.
int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    return IsSpriteShader(shader_) ? RenderQueue::Transparent : RenderQueue::Geometry;
}

// The stored number is cast straight to the enum, so it must be one of the BlendFactor values: 5
// gives SrcAlpha. Without one, sprite shaders get ordinary alpha blending and the others overwrite
// the target (One, Zero).
BlendFactor Material::srcBlend() const {
    if (HasProperty("_SrcBlend")) return static_cast<BlendFactor>(GetInt("_SrcBlend"));
    return IsSpriteShader(shader_) ? BlendFactor::SrcAlpha : BlendFactor::One;
}

BlendFactor Material::dstBlend() const {
    if (HasProperty("_DstBlend")) return static_cast<BlendFactor>(GetInt("_DstBlend"));
    return IsSpriteShader(shader_) ? BlendFactor::OneMinusSrcAlpha : BlendFactor::Zero;
}

bool Material::zWrite() const {
    if (HasProperty("_ZWrite")) return GetInt("_ZWrite") != 0;
    return !IsSpriteShader(shader_);
}

float Material::alphaCutoff() const {
    return HasProperty("_Cutoff") ? GetFloat("_Cutoff") : 0.5f;
}

}  // namespace th
