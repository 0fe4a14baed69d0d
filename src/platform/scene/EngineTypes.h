/*
 * Describes the engine's enums and three small structs to the JSON code, as declarations only.
 * Each TH_ENUM line specializes th::JsonTraits with a constexpr name table, which NamedEnumTraits
 * searches from name to value when reading and from value to name when writing. These lines stand
 * at global scope because the macro uses the qualified name; the TH_REFLECT lines stand inside th.
 * Include this header before any registration that uses one of the types, or the specialization is
 * not seen there.
 */
#pragma once

// Member names of the engine's enums and the fields of its small value records, for scene files and
// for any game record that holds one of them.

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Outline.h"
#include "platform/scene/EnumNames.h"
#include "platform/serial/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnchor.h"

TH_ENUM(th::CameraClearFlags, Skybox, SolidColor, Depth, Nothing);
TH_ENUM(th::LightType, Directional);
TH_ENUM(th::Outline::Mode, OutlineAll, OutlineVisible);
TH_ENUM(th::RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace);
TH_ENUM(th::CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize);
TH_ENUM(th::CanvasScaler::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink);
TH_ENUM(th::Image::Type, Simple, Sliced, Tiled, Filled);
TH_ENUM(th::Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360);
// Names are looked up per enum, so Overflow can appear both here and in VerticalWrapMode without a
// clash.
TH_ENUM(th::Text::HorizontalWrapMode, Wrap, Overflow);
TH_ENUM(th::Text::VerticalWrapMode, Truncate, Overflow);
TH_ENUM(th::Text::FontStyle, Normal, Bold, Italic, BoldAndItalic);
TH_ENUM(th::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
        LowerCenter, LowerRight);
TH_ENUM(th::Selectable::Transition, None, ColorTint, Scale);
TH_ENUM(th::ScrollRect::MovementType, Unrestricted, Elastic, Clamped);
TH_ENUM(th::GridLayoutGroup::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight);
TH_ENUM(th::GridLayoutGroup::Axis, Horizontal, Vertical);
TH_ENUM(th::GridLayoutGroup::Constraint, Flexible, FixedColumnCount, FixedRowCount);
TH_ENUM(th::ContentSizeFitter::FitMode, Unconstrained, MinSize, PreferredSize);
TH_ENUM(th::InputField::ContentType, Standard, IntegerNumber, DecimalNumber, Alphanumeric);
TH_ENUM(th::InputField::LineType, SingleLine, MultiLineNewline);

namespace th {

TH_REFLECT(RectOffset, left, right, top, bottom);
// Nested types are written with their outer class, as the macro is used outside Selectable.
TH_REFLECT(Selectable::ColorBlock, normalColor, highlightedColor, pressedColor, disabledColor,
           colorMultiplier, fadeDuration);
TH_REFLECT(Selectable::ScaleBlock, normalScale, highlightedScale, pressedScale, disabledScale);

}  // namespace th
