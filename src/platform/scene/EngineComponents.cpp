// The engine's components as scene files name them. Members are the classes' public fields and
// accessor pairs under their C++ names; transforms take position / rotation (Euler degrees) / scale.

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/AssetKey.h"
#include "platform/scene/AudioClipTraits.h"
#include "platform/scene/ClickCalls.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/scene/EngineTypes.h"
#include "platform/scene/LayerMaskBits.h"
#include "platform/scene/RectTraits.h"
#include "platform/scene/RenderModuleFields.h"
#include "platform/scene/TargetTextureSize.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"

// Stands at global scope because the macro specializes th::JsonTraits by its qualified name, and
// ahead of the Track description below, whose property member is read and written through these
// names.
TH_ENUM(th::AnimatedProperty, LocalPosition, LocalEulerAngles, LocalScale);

namespace th {

namespace detail {
// The body is empty on purpose: a call from another file makes the linker keep this object file
// when it sits in a static library, and with it the namespace-scope registrations below.
void LinkEngineComponents() {}
}  // namespace detail

namespace {

// Text stores the bare font name while scene files hold the full key. The prefix must stay the
// same as the one FileAssetResolver::Exists expects for fonts.
constexpr std::string_view kFontPrefix = "fonts/";

// Adds the prefix for writing: "display" becomes "fonts/display". An empty name stays an empty
// key, so a text without a font is not written as a bare "fonts/".
FontKey FontOf(const Text& text) {
    return FontKey{text.font.empty() ? std::string() : std::string(kFontPrefix) + text.font};
}

// The reverse of FontOf: "fonts/display" is stored as "display". A key without the prefix is
// stored unchanged, so a bare "display" gives the same result.
void SetFont(Text& text, const FontKey& font) {
    std::string_view key = font.key;
    // substr clamps to the key's length, so a key shorter than the prefix simply compares unequal
    // and nothing is removed.
    if (key.substr(0, kFontPrefix.size()) == kFontPrefix) key.remove_prefix(kFontPrefix.size());
    text.font = std::string(key);
}

// A camera's target texture by its pixel size: a new texture of that size for each camera a file sets
// it on, none for null.
TargetTextureSize TargetTextureOf(const Camera& camera) {
    // Guards the dereference below; a camera without a texture gives a default-constructed size.
    if (!camera.targetTexture) return {};
    return {camera.targetTexture->width(), camera.targetTexture->height()};
}

// Each call with a size makes a new texture, even when the size equals the current one, so what
// was drawn into the old texture is not carried over.
void SetTargetTexture(Camera& camera, TargetTextureSize size) {
    camera.targetTexture = size.none() ? nullptr : std::make_shared<RenderTexture>(size.width, size.height);
}

}  // namespace

// --- core ---

TH_COMPONENT(Transform)
    .Property("position", &Transform::localPosition, &Transform::SetLocalPosition)
    .Property("rotation", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
    .Property("scale", &Transform::localScale, &Transform::SetLocalScale);

// Writes go through SetEnabled and not straight to a field, so whatever the setter does on a
// change also happens for values from a file.
TH_COMPONENT(Behaviour).Abstract().Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);

// --- physics ---

TH_COMPONENT(Collider, isTrigger);
// isTrigger is not repeated here; Base<Collider>() names the registration that lists it.
TH_COMPONENT(BoxCollider, center, size).Base<Collider>();

// --- render ---

TH_COMPONENT(Camera, orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth,
             clearFlags, backgroundColor, rect, drawOutlines)
    .Property(
        "cullingMask", [](const Camera& camera) { return LayerMaskBits{camera.cullingMask}; },
        [](Camera& camera, LayerMaskBits mask) { camera.cullingMask = mask.bits; })
    .Property("targetTexture", &TargetTextureOf, &SetTargetTexture);

TH_COMPONENT(Light, type, color, intensity);
TH_COMPONENT(MeshFilter, sharedMesh);
// The two listed fields are assigned directly, while the materials go through their setter. A
// field that gains a setter with side effects should move to a Property in the same way.
TH_COMPONENT(Renderer, sortingOrder, contactShadow)
    .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials);
TH_COMPONENT(MeshRenderer).Base<Renderer>();
TH_COMPONENT(SpriteRenderer, sprite, color, flipX, flipY).Base<Renderer>();
// Nothing is listed as a plain field: all three values pass through setters. The mode uses the
// Outline::Mode names from EngineTypes.h, such as "OutlineVisible".
TH_COMPONENT(Outline)
    .Property("outlineColor", &Outline::outlineColor, &Outline::SetOutlineColor)
    .Property("outlineWidth", &Outline::outlineWidth, &Outline::SetOutlineWidth)
    .Property("outlineMode", &Outline::outlineMode, &Outline::SetOutlineMode);

// Effects: the system's settings are its module records (see RenderModuleFields.h).
TH_COMPONENT(ParticleSystem, main, emission, shape, sizeOverLifetime, colorOverLifetime, rotationOverLifetime,
             limitVelocityOverLifetime, randomSeed, useAutoRandomSeed);
TH_COMPONENT(ParticleSystemRenderer, sprite, spriteKey, sortMode).Base<Renderer>();

// Transform animations: states of tracks, each track a curve per axis.
TH_REFLECT(Animator::Track, path, property, x, y, z);
// Keep the order Track, State, Animator: a state holds tracks and the animator holds states, so
// each description has to be seen before the code that uses it.
TH_REFLECT(Animator::State, name, length, tracks, next, transitionDuration);
TH_COMPONENT(Animator, states, speed);

// --- audio ---

TH_COMPONENT(AudioSource, volume, pitch, loop, mute, playOnAwake)
    .Property("clip", &AudioSource::clip, &AudioSource::SetClip);

// --- UI ---

TH_COMPONENT(RectTransform)
    .Base<Transform>()
    .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
    .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
    .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
    .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
    .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);

TH_COMPONENT(Canvas, renderMode, worldCamera, planeDistance, sortingOrder, scaleFactor,
             referencePixelsPerUnit);
// Both modes are read by the names in EngineTypes.h, for example "ScaleWithScreenSize" and
// "Expand".
TH_COMPONENT(CanvasScaler, uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight,
             referencePixelsPerUnit);
// The flags are plain fields; alpha goes through its setter.
TH_COMPONENT(CanvasGroup, interactable, blocksRaycasts, ignoreParentGroups)
    .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);

// Holds the members that Image and Text have in common; both name it as their base below.
TH_COMPONENT(Graphic, color, raycastTarget).Abstract();
TH_COMPONENT(Image, sprite, type, fillMethod, fillOrigin, fillClockwise, fillCenter, preserveAspect)
    .Base<Graphic>()
    .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
// The font is the one member whose form in files differs from the class: FontOf and SetFont
// translate between the key and the bare name.
TH_COMPONENT(Text, text, fontSize, fontStyle, alignment, horizontalOverflow, verticalOverflow, lineSpacing)
    .Base<Graphic>()
    .Property("font", &FontOf, &SetFont);

// colors and scales are nested records whose fields EngineTypes.h describes. Button, Toggle and
// InputField build on this registration, so a member renamed here changes in their files too.
TH_COMPONENT(Selectable, interactable, transition, colors, scales, targetGraphic);
// Its only member beyond Selectable's is made by ClickCalls and handed in ready-built, since it is
// neither a plain field nor a getter and setter pair.
TH_COMPONENT(Button).Base<Selectable>().Member(ClickCalls::Member());
// Uses the setter that does not notify, so loading a scene with the toggle on is not reported to
// listeners as a change.
TH_COMPONENT(Toggle, graphic)
    .Base<Selectable>()
    .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
// The text is also set without notifying, for the same reason as the toggle's isOn.
TH_COMPONENT(InputField, textComponent, placeholder, contentType, lineType, characterLimit)
    .Base<Selectable>()
    .Property("text", &InputField::text, &InputField::SetTextWithoutNotify);
TH_COMPONENT(ScrollRect, content, viewport, horizontal, vertical, movementType, elasticity, inertia,
             decelerationRate, scrollSensitivity);

TH_COMPONENT(LayoutGroup, padding, childAlignment);
// The shared middle layer of the row and column groups: their members belong here, while padding
// and childAlignment come from LayoutGroup.
TH_COMPONENT(HorizontalOrVerticalLayoutGroup, spacing, childForceExpandWidth, childForceExpandHeight,
             childControlWidth, childControlHeight, childScaleWidth, childScaleHeight, reverseArrangement)
    .Base<LayoutGroup>();
// Adds no members of its own. The bases chain, so a file's "spacing" belongs to the middle
// registration and "padding" to LayoutGroup.
TH_COMPONENT(HorizontalLayoutGroup).Base<HorizontalOrVerticalLayoutGroup>();
TH_COMPONENT(VerticalLayoutGroup).Base<HorizontalOrVerticalLayoutGroup>();
// Builds directly on LayoutGroup and so lists its own spacing, separate from the member of that
// name in the row and column groups.
TH_COMPONENT(GridLayoutGroup, startCorner, startAxis, cellSize, spacing, constraint, constraintCount)
    .Base<LayoutGroup>();
// Only ignoreLayout is a plain field; the sizes and the priority go through setters.
TH_COMPONENT(LayoutElement, ignoreLayout)
    .Property("minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth)
    .Property("minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight)
    .Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth)
    .Property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight)
    .Property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth)
    .Property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight)
    .Property("layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority);
TH_COMPONENT(ContentSizeFitter, horizontalFit, verticalFit);
TH_COMPONENT(EventSystem, pixelDragThreshold);

}  // namespace th
