#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture2D.h"

namespace th {

// Blend-factor numbers as materials store them in "_SrcBlend" / "_DstBlend".
enum class BlendFactor {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

// Standard render queues; above 2500 a material is drawn with the transparent pass (back to front).
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int GeometryLast = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// How a surface is shaded: a shader name, a colour, an optional texture and named settings. The
// game switches pieces between opaque and see-through at run time through the "_Mode", "_SrcBlend",
// "_DstBlend" settings, the alpha keywords and the render queue; the renderer honours them.
//
// Shaders the renderer knows: "Standard" (lit, flat shading; the default), "Unlit" (colour and texture
// only), "Sprites/Default" and "UI/Default" (unlit, blended), "Outline/Mask" and "Outline/Fill" (the
// outline highlight's own passes).
class Material : public Object {
public:
    explicit Material(std::string shaderName = "Standard");
    Material(const Material& other);

    const std::string& shaderName() const { return shader_; }
    void SetShader(std::string shaderName);

    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;  // 0 when unset
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name) const;  // 0 when unset
    bool HasProperty(std::string_view name) const;
    void SetColor(std::string_view name, Color c);
    Color GetColor(std::string_view name) const;  // "_Color" is `color`; black when unset

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

    // -1 means "the shader's queue" (Geometry for Standard and Unlit, Transparent for sprites and UI).
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool isTransparentQueue() const { return renderQueue() > RenderQueue::GeometryLast; }

    // What the settings above mean for drawing.
    BlendFactor srcBlend() const;
    BlendFactor dstBlend() const;
    bool blends() const { return !(srcBlend() == BlendFactor::One && dstBlend() == BlendFactor::Zero); }
    bool zWrite() const;
    bool alphaTest() const { return IsKeywordEnabled("_ALPHATEST_ON"); }
    float alphaCutoff() const;
    bool premultiplyAlpha() const { return IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"); }
    bool lit() const { return shader_ == "Standard"; }

    // Bumped on every change, so renderers can cache what they derive from a material.
    uint64_t version() const { return version_; }

private:
    std::string shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Color, std::less<>> colors_;
    std::set<std::string, std::less<>> keywords_;
    int renderQueue_ = -1;
    uint64_t version_ = 1;
};

}  // namespace th
