#pragma once

// How effect files spell the particle system's settings: its enums by member name, its module
// records field by field, start values as a number or a {min, max} pair, gradients by their keys.

#include "platform/render/Gradient.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/scene/CurveTraits.h"
#include "platform/scene/EnumNames.h"
#include "platform/serial/FieldTable.h"
#include "platform/serial/JsonTraits.h"
#include "platform/serial/Reflect.h"

TH_ENUM(th::ParticleSystemSimulationSpace, Local, World);
TH_ENUM(th::ParticleSystemStopAction, None, Disable, Destroy);
TH_ENUM(th::ParticleSystemScalingMode, Hierarchy, Shape);
TH_ENUM(th::ParticleSystemShapeType, Sphere, Hemisphere, Cone, Box, Circle);
TH_ENUM(th::ParticleSystemSortMode, None, Distance, OldestInFront, YoungestInFront);

namespace th {

// 3 for a constant, {"constantMin": 1, "constantMax": 3} for a random pick between two (a member left
// out keeps its value). Written as a number unless it is a range.
template <>
struct JsonTraits<MinMaxFloat> {
    static void Write(Json& out, const MinMaxFloat& value, JsonContext& context);
    static bool Read(const Json& in, MinMaxFloat& value, JsonContext& context);
};

// A colour {"r", "g", "b", "a"} for one colour, or {"colorMin": <colour>, "colorMax": <colour>}.
template <>
struct JsonTraits<MinMaxColor> {
    static void Write(Json& out, const MinMaxColor& value, JsonContext& context);
    static bool Read(const Json& in, MinMaxColor& value, JsonContext& context);
};

// {"colorKeys": [{"color": <colour>, "time": 0}, ...], "alphaKeys": [{"alpha": 1, "time": 0}, ...]};
// a list left out keeps its keys.
template <>
struct JsonTraits<Gradient> {
    static void Write(Json& out, const Gradient& value, JsonContext& context);
    static bool Read(const Json& in, Gradient& value, JsonContext& context);
};

TH_REFLECT(GradientColorKey, color, time);
TH_REFLECT(GradientAlphaKey, alpha, time);

TH_REFLECT(ParticleSystem::MainModule, duration, looping, startDelay, startLifetime, startSpeed, startSize,
           startColor, startRotation, gravityModifier, simulationSpace, scalingMode, simulationSpeed,
           useUnscaledTime, playOnAwake, maxParticles, stopAction);
TH_REFLECT(ParticleSystem::Burst, time, count, cycles, interval);
TH_REFLECT(ParticleSystem::EmissionModule, enabled, rateOverTime, rateMultiplier, bursts);
TH_REFLECT(ParticleSystem::ShapeModule, enabled, shapeType, radius, radiusThickness, angle, boxSize);
TH_REFLECT(ParticleSystem::SizeOverLifetimeModule, enabled, size);
TH_REFLECT(ParticleSystem::ColorOverLifetimeModule, enabled, color);
TH_REFLECT(ParticleSystem::RotationOverLifetimeModule, enabled, angularVelocity);
TH_REFLECT(ParticleSystem::LimitVelocityOverLifetimeModule, enabled, drag, limit);

}  // namespace th
