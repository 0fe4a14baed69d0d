/*
 * Draws the game's interface icons from mathematics instead of image files. Shapes are functions
 * giving a signed distance in icon units, and a recipe stacks coloured layers of them from back to
 * front. A request by key and size first looks in a mutex-guarded cache; on a miss it builds a
 * sprite whose texture knows how to paint itself later. That painter evaluates the layers at each
 * pixel centre, turns distance into edge coverage and blends the colours. A new icon needs both a
 * recipe branch and an entry in the key list, because requests are checked against that list
 * before any recipe is made.
 */
#include "platform/render/ProceduralSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "platform/log/Debug.h"

namespace th {

namespace {

// --- signed distances in icon space: x, y in [-1, 1], y up; negative inside -------------------

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float Circle(Vector2 p, Vector2 c, float r) {
    return Length(p.x - c.x, p.y - c.y) - r;
}

float RoundBox(Vector2 p, Vector2 c, Vector2 half, float r) {
    float qx = std::fabs(p.x - c.x) - half.x + r, qy = std::fabs(p.y - c.y) - half.y + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance to the segment from `a` to `b`, less the radius, which gives round ends. The two points
// must differ, or the projection divides zero by zero.
float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
    Vector2 pa = p - a, ba = b - a;
    // Clamping the projection to 0..1 makes points beyond an end measure to that end instead of to
    // the endless line.
    float h = std::clamp(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).magnitude() - r;
}

// Any simple polygon (even-odd), points in order.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    // Distances stay squared through the loop so that one square root at the end is enough. The
    // list must not be empty, and neighbouring points must differ because each edge divides by its
    // squared length.
    float d = Vector2::Dot(p - v[0], p - v[0]);
    // The sign starts outside and flips at each edge that a ray from `p` towards +x crosses, so an
    // odd number of crossings ends up negative, meaning inside.
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        Vector2 b = w - e * std::clamp(Vector2::Dot(w, e) / Vector2::Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Vector2::Dot(b, b));
        // `c1` and `c2` compare one end with >= and the other with <, so a corner exactly level
        // with `p` is not counted twice. The two cases in the test below cover rising and falling
        // edges, so points may run in either direction.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Ten points, 36 degrees apart and counter-clockwise from the top, alternate between tips and
// notches. With centre (0, -0.04), outer 0.98 and no rotation, the first is the upper tip at (0,
// 0.94).
std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, float rotationDeg) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = (90.0f + rotationDeg + static_cast<float>(i) * 36.0f) * Mathf::Deg2Rad;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}

using Sdf = std::function<float(Vector2)>;

// One painted layer: a shape, a colour and an optional vertical gradient towards `bottom`.
struct Layer {
    Sdf shape;
    // The gradient runs over the full icon height, from y = 1 to y = -1, not over the shape's own
    // height, so a small shape shows only part of it.
    Color top;
    Color bottom;
    float soft = 0.0f;  // extra blur in icon units (shadows)
};

Layer Solid(Sdf s, Color c) {
    return {std::move(s), c, c, 0.0f};
}
Layer Gradient(Sdf s, Color top, Color bottom) {
    return {std::move(s), top, bottom, 0.0f};
}
// Subtracting from a distance moves the edge outwards by `by`; a negative value shrinks the shape.
Sdf Grow(Sdf s, float by) {
    return [s = std::move(s), by](Vector2 p) { return s(p) - by; };
}
// The smaller distance wins, so a point is inside when it is inside either shape. Merging parts
// this way before outlining them avoids rims where they overlap.
Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::min(a(p), b(p)); };
}
// The larger distance wins, so a point must be inside both shapes. Passing a negated distance cuts
// that shape out instead.
Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), b(p)); };
}
// The half plane over the line at `y`: negative, so inside, where p.y is greater.
Sdf Above(float y) {
    return [y](Vector2 p) { return y - p.y; };
}

// Takes red, green and blue from the high byte down, with alpha given apart. 0xFF8A7A becomes
// about (1.0, 0.54, 0.48).
Color Hex(uint32_t rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// An outlined, shaded icon body: dark rim, gradient body, soft top highlight.
void Body(std::vector<Layer>& out, const Sdf& shape, Color rim, Color top, Color bottom,
          float rimWidth = 0.07f) {
    // The rim is the whole shape painted first; the smaller body then covers everything but a band
    // `rimWidth` wide. Swapping the two would hide the body.
    out.push_back(Solid(shape, rim));
    Sdf inner = Grow(shape, -rimWidth);
    out.push_back(Gradient(inner, top, bottom));
    // The highlight is inset further than the body: a rim of 0.09 puts it 0.09 + 0.054 = 0.144
    // inside the outline. The cut at y = 0.15 is fixed in icon space, so a shape that ends lower,
    // like the lock's body with its top at 0.08, has no area for it.
    out.push_back(Solid(Intersect(Grow(inner, -rimWidth * 0.6f), Above(0.15f)), Color(1, 1, 1, 0.22f)));
}

struct Recipe {
    // Painted in order, so the first layer is at the back. An empty list gives fully transparent
    // pixels.
    std::vector<Layer> layers;
    float borderFraction = 0.0f;  // nine-slice border as a fraction of the height
    int aspect = 1;               // width over height; icon space spans x in [-aspect, aspect]
};

// --- the settings switches' icons: sound, music and vibration, each on and off --------------------

// An ellipse of radii `r` turned by `deg`; close to a true distance near its edge, which is all the
// anti-aliasing reads.
float Ellipse(Vector2 p, Vector2 c, Vector2 r, float deg) {
    // The point is turned backwards into the ellipse's own axes, so a positive angle tilts the
    // ellipse counter-clockwise.
    float a = deg * Mathf::Deg2Rad, ca = std::cos(a), sa = std::sin(a);
    Vector2 d = p - c;
    Vector2 q(d.x * ca + d.y * sa, -d.x * sa + d.y * ca);
    // Dividing by the radii turns the ellipse into a unit circle, and the smaller radius scales
    // the result back. Along the longer axis this reads short: with radii 0.33 and 0.25, a point
    // 0.1 outside gives about 0.076. An inset of 0.07 therefore cuts about 0.092 off the long
    // ends.
    return (Length(q.x / r.x, q.y / r.y) - 1.0f) * std::min(r.x, r.y);
}

// Colours of a switch that is on (its own) and off (the same shape in grey).
struct IconColours {
    Color rim, top, bottom;
};
IconColours SwitchColours(bool on, IconColours own) {
    return on ? own : IconColours{Hex(0x8C847C), Hex(0xE2DAD2), Hex(0xB8B0A8)};
}

// A red cross with a white edge, as the "cross" icon draws it, centred at `c`.
void RedCross(std::vector<Layer>& L, Vector2 c, float arm, float width) {
    // Captures by value, since the layer keeps this function and runs it after this call has
    // returned.
    Sdf cross = [c, arm, width](Vector2 p) {
        return std::min(Capsule(p, {c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, width),
                        Capsule(p, {c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, width));
    };
    // The white edge is the same cross grown by 0.07 and lies beneath the red one.
    L.push_back(Solid(Grow(cross, 0.07f), Color::white()));
    L.push_back(Gradient(cross, Hex(0xFF8A7A), Hex(0xE8443A)));
}

// The "off" badge over the lower right corner: a red cross on a white disc.
void OffBadge(std::vector<Layer>& L) {
    // The centre plus the outer disc's radius of 0.38 reaches 0.96, so the badge stays inside the
    // icon's edge at 1.
    const Vector2 c(0.58f, -0.58f);
    // Only a ring 0.05 wide of this disc stays visible around the white one. The badge has to be
    // added after the icon's body to lie over it.
    L.push_back(Solid([c](Vector2 p) { return Circle(p, c, 0.38f); }, Hex(0xD8CEC4)));
    L.push_back(Solid([c](Vector2 p) { return Circle(p, c, 0.33f); }, Color::white()));
    RedCross(L, c, 0.15f, 0.075f);
}

// A loudspeaker facing right, with sound waves when on and a cross where they would be when off.
void Speaker(std::vector<Layer>& L, bool on) {
    const std::vector<Vector2> cone = {{-0.5f, 0.24f}, {-0.08f, 0.62f}, {-0.08f, -0.62f}, {-0.5f, -0.24f}};
    // The box reaches x = -0.44 and the cone starts at -0.5, so they overlap and share one
    // outline.
    Sdf speaker = Union(
        [](Vector2 p) {
            return RoundBox(p, {-0.66f, 0}, {0.22f, 0.26f}, 0.07f);
        },
        [cone](Vector2 p) { return Polygon(p, cone) - 0.05f; });
    IconColours c = SwitchColours(on, {Hex(0x2C7F86), Hex(0x7ED4D4), Hex(0x3FAAB0)});
    Body(L, speaker, c.rim, c.top, c.bottom, 0.08f);
    if (!on) {
        // The cross reaches 0.5 + 0.22 + 0.085 + 0.07 = 0.875 with its white edge. Returning here
        // leaves the waves out of the off icon.
        RedCross(L, {0.5f, 0}, 0.22f, 0.085f);
        return;
    }
    // Two arcs opening to the right, cut to a wedge from the cone's mouth.
    const Vector2 mouth(-0.12f, 0);
    const std::vector<Vector2> wedge = {mouth, {mouth.x + 1.4f, 1.5f}, {mouth.x + 1.4f, -1.5f}};
    // Taking the absolute distance to a circle and subtracting 0.075 leaves a ring 0.15 thick. The
    // wedge keeps the part of both rings to the right of the mouth; its far side, at x = 1.28,
    // lies beyond the outer ring, so it cuts only above and below.
    Sdf waves = Intersect(
        [mouth](Vector2 p) {
            return std::min(std::fabs(Circle(p, mouth, 0.42f)) - 0.075f,
                            std::fabs(Circle(p, mouth, 0.74f)) - 0.075f);
        },
        [wedge](Vector2 p) { return Polygon(p, wedge); });
    L.push_back(Solid(Grow(waves, 0.05f), c.rim));
    L.push_back(Gradient(waves, c.top, c.bottom));
}

// Two beamed eighth notes.
void MusicNote(std::vector<Layer>& L, bool on) {
    const std::vector<Vector2> beam = {{-0.28f, 0.62f}, {0.74f, 0.86f}, {0.74f, 0.54f}, {-0.28f, 0.3f}};
    // Heads, stems and beam are joined into one distance before the body is built, so the rim runs
    // around the whole note and not around each part.
    Sdf note = [beam](Vector2 p) {
        float d = std::min(Ellipse(p, {-0.5f, -0.5f}, {0.33f, 0.25f}, 22.0f),
                           Ellipse(p, {0.46f, -0.28f}, {0.33f, 0.25f}, 22.0f));
        d = std::min(d, RoundBox(p, {-0.27f, 0.1f}, {0.085f, 0.56f}, 0.04f));
        d = std::min(d, RoundBox(p, {0.69f, 0.3f}, {0.085f, 0.56f}, 0.04f));
        return std::min(d, Polygon(p, beam));
    };
    IconColours c = SwitchColours(on, {Hex(0x6A4C9C), Hex(0xC7A8F0), Hex(0x9B77D9)});
    Body(L, note, c.rim, c.top, c.bottom, 0.07f);
    if (!on) OffBadge(L);
}

// A phone upright, shaking (marks at both sides) when on, still when off.
void Phone(std::vector<Layer>& L, bool on) {
    Sdf phone = [](Vector2 p) { return RoundBox(p, {0, 0}, {0.36f, 0.66f}, 0.14f); };
    IconColours c = SwitchColours(on, {Hex(0x3E4452), Hex(0x7A8296), Hex(0x4D5466)});
    Body(L, phone, c.rim, c.top, c.bottom, 0.07f);
    // The screen is painted over the finished body, so the body's highlight does not show through
    // it.
    L.push_back(Gradient(
        [](Vector2 p) {
            return RoundBox(p, {0, 0.05f}, {0.24f, 0.45f}, 0.05f);
        },
        on ? Hex(0xCFF3EF) : Hex(0xF2EEEA), on ? Hex(0x8FD6D2) : Hex(0xD6D0CA)));
    L.push_back(Solid([](Vector2 p) { return Circle(p, {0, -0.54f}, 0.055f); }, Color(1, 1, 1, 0.7f)));
    if (!on) {
        OffBadge(L);
        return;
    }
    // Marks stand only beside a phone that is on, because the off icon has returned by now. They
    // start at 0.56 - 0.065 = 0.495, clear of the phone's side at 0.36.
    Sdf marks = [](Vector2 p) {
        float x = std::fabs(p.x);  // the same marks on both sides
        return std::min(Capsule({x, p.y}, {0.56f, -0.24f}, {0.56f, 0.24f}, 0.065f),
                        Capsule({x, p.y}, {0.78f, -0.13f}, {0.78f, 0.13f}, 0.065f));
    };
    L.push_back(Solid(marks, Hex(0x3FA7A0)));
}

// True when `key` is one of the switch icons, its layers added to `L`.
bool MakeSwitchIcon(std::string_view key, std::vector<Layer>& L) {
    // The plain key is the on state and the `_off` suffix the other, so the comparison with the
    // plain key serves as the flag.
    if (key == "sound" || key == "sound_off") {
        Speaker(L, key == "sound");
    } else if (key == "music" || key == "music_off") {
        MusicNote(L, key == "music");
    } else if (key == "vibration" || key == "vibration_off") {
        Phone(L, key == "vibration");
    } else {
        return false;
    }
    return true;
}

// The result depends on the key alone. That matters because the recipe is made twice: once for the
// sprite's measurements and again whenever its texture is painted.
Recipe Make(std::string_view key) {
    Recipe r;
    auto& L = r.layers;
    if (key == "star") {
        auto pts = StarPoints({0, -0.04f}, 0.98f, 0.45f, 0);
        Sdf star = [pts](Vector2 p) { return Polygon(p, pts) - 0.06f; };
        // Shrinking by 0.06 cancels the growth in `star`, so the rim's outer edge is the polygon
        // itself, with sharp tips.
        Body(L, Grow(star, -0.06f), Hex(0xE08A12), Hex(0xFFE066), Hex(0xFFB52E), 0.09f);
    } else if (key == "diamond") {
        std::vector<Vector2> gem = {
            {-0.5f, 0.62f}, {0.5f, 0.62f}, {0.92f, 0.18f}, {0.0f, -0.86f}, {-0.92f, 0.18f}};
        Sdf shape = [gem](Vector2 p) { return Polygon(p, gem) - 0.04f; };
        Body(L, shape, Hex(0x1C8FB8), Hex(0x8EEBFF), Hex(0x35C2EA), 0.08f);
        std::vector<Vector2> crown = {{-0.42f, 0.52f}, {0.42f, 0.52f}, {0.72f, 0.2f}, {-0.72f, 0.2f}};
        // Translucent white over the finished gem, so the body's gradient still shows through the
        // crown and the facet below it.
        L.push_back(Solid([crown](Vector2 p) { return Polygon(p, crown); }, Color(1, 1, 1, 0.38f)));
        std::vector<Vector2> facet = {{-0.2f, 0.2f}, {0.2f, 0.2f}, {0.0f, -0.62f}};
        L.push_back(Solid([facet](Vector2 p) { return Polygon(p, facet); }, Color(1, 1, 1, 0.18f)));
    } else if (key == "ticket") {
        Sdf shape = [](Vector2 p) {
            float d = RoundBox(p, {0, 0}, {0.92f, 0.58f}, 0.14f);
            // The larger of a shape and a negated circle is the shape with that circle removed,
            // which bites a round notch out of each short side.
            d = std::max(d, -Circle(p, {-0.92f, 0}, 0.2f));
            return std::max(d, -Circle(p, {0.92f, 0}, 0.2f));
        };
        Body(L, shape, Hex(0xD9447E), Hex(0xFFA3C8), Hex(0xFF6FA6), 0.08f);
        // A dashed tear line.
        L.push_back(Solid(
            [](Vector2 p) {
                // Repeats one dash every 0.22 units by folding y into a cell from -0.11 to 0.11.
                // Adding 2 keeps the argument positive, as `fmod` would otherwise return negative
                // remainders. A dash is 0.12 tall, leaving gaps of 0.1.
                float cell = std::fmod(p.y + 2.0f, 0.22f) - 0.11f;
                // The second term ends the tear line at 0.42 above and below the middle, short of
                // the ticket's edges.
                return std::max(RoundBox({p.x, cell}, {0.32f, 0}, {0.035f, 0.06f}, 0.03f),
                                std::fabs(p.y) - 0.42f);
            },
            Color(1, 1, 1, 0.85f)));
    } else if (key == "advertisement") {
        Sdf box = [](Vector2 p) { return RoundBox(p, {0, 0}, {0.92f, 0.92f}, 0.3f); };
        Body(L, box, Hex(0x2E9A4C), Hex(0x7EE08E), Hex(0x43BE60), 0.08f);
        std::vector<Vector2> play = {{-0.26f, 0.42f}, {0.46f, 0.0f}, {-0.26f, -0.42f}};
        L.push_back(Solid([play](Vector2 p) { return Polygon(p, play) - 0.06f; }, Color::white()));
    } else if (key == "lock") {
        // A ring 0.22 thick, kept only above y = 0.12. The legs carry on from its sides at x =
        // 0.42 with the same thickness.
        Sdf shackle = [](Vector2 p) {
            float ring = std::fabs(Circle(p, {0, 0.22f}, 0.42f)) - 0.11f;
            return std::max(ring, -p.y + 0.12f);
        };
        Sdf legs = Union(
            [](Vector2 p) {
                return Capsule(p, {-0.42f, 0.22f}, {-0.42f, -0.1f}, 0.11f);
            },
            [](Vector2 p) {
                return Capsule(p, {0.42f, 0.22f}, {0.42f, -0.1f}, 0.11f);
            });
        Sdf arc = Union(shackle, legs);
        // The shackle goes in before the body, which then covers the legs' lower ends: they stop
        // at -0.21 while the body's top is at 0.08.
        L.push_back(Solid(Grow(arc, 0.05f), Hex(0x6E7280)));
        L.push_back(Gradient(arc, Hex(0xE4E7EE), Hex(0xA9AEBB)));
        Sdf body = [](Vector2 p) { return RoundBox(p, {0, -0.42f}, {0.72f, 0.5f}, 0.16f); };
        Body(L, body, Hex(0xC98A12), Hex(0xFFD66B), Hex(0xF2AE2E), 0.08f);
        Sdf hole = Union(
            [](Vector2 p) {
                return Circle(p, {0, -0.34f}, 0.12f);
            },
            [](Vector2 p) {
                return Capsule(p, {0, -0.38f}, {0, -0.62f}, 0.06f);
            });
        L.push_back(Solid(hole, Hex(0x5B3A12)));
    } else if (key == "cloud") {
        Sdf cloud = [](Vector2 p) {
            float d = RoundBox(p, {0, -0.28f}, {0.9f, 0.3f}, 0.3f);
            d = std::min(d, Circle(p, {-0.36f, 0.02f}, 0.36f));
            d = std::min(d, Circle(p, {0.14f, 0.2f}, 0.48f));
            return std::min(d, Circle(p, {0.58f, -0.06f}, 0.3f));
        };
        // The full cloud in the darker colour shows as a rim of 0.06 around the lighter, smaller
        // one.
        L.push_back(Solid(cloud, Hex(0xC9D6E6)));
        L.push_back(Gradient(Grow(cloud, -0.06f), Hex(0xFFFFFF), Hex(0xEAF1F8)));
    } else if (key == "hand") {
        // A pointing hand, finger up: the tutorial's tap cue.
        Sdf hand = [](Vector2 p) {
            float d = RoundBox(p, {0.06f, -0.42f}, {0.46f, 0.42f}, 0.26f);
            // The raised finger ends at 0.78 + 0.17 = 0.95, just inside the icon's top edge.
            d = std::min(d, Capsule(p, {-0.12f, -0.2f}, {-0.12f, 0.78f}, 0.17f));
            d = std::min(d, Capsule(p, {0.16f, -0.3f}, {0.2f, 0.14f}, 0.15f));
            d = std::min(d, Capsule(p, {0.4f, -0.32f}, {0.42f, 0.04f}, 0.14f));
            return std::min(d, Capsule(p, {-0.36f, -0.5f}, {-0.6f, -0.16f}, 0.14f));
        };
        Body(L, hand, Hex(0xB9754F), Hex(0xFFE6D0), Hex(0xFFC9A3), 0.07f);
        L.push_back(Solid(Grow(
                              [](Vector2 p) {
                                  return RoundBox(p, {0.06f, -0.86f}, {0.5f, 0.1f}, 0.06f);
                              },
                              0.0f),
                          Hex(0x3FA7A0)));
    } else if (key == "brush") {
        // A paint brush lying corner to corner, its tip wet with paint: a room's paintable surface.
        Sdf handle = [](Vector2 p) { return Capsule(p, {0.05f, 0.05f}, {0.7f, 0.7f}, 0.17f); };
        Sdf ferrule = [](Vector2 p) { return Capsule(p, {-0.2f, -0.2f}, {0.04f, 0.04f}, 0.24f); };
        Sdf tip = [](Vector2 p) {
            return std::min(Capsule(p, {-0.5f, -0.5f}, {-0.16f, -0.16f}, 0.2f),
                            Circle(p, {-0.74f, -0.8f}, 0.1f));
        };
        // Each part has its own colours and outline, and each later one overlaps the end of the
        // one before, so this order makes the ferrule hold the handle and the tip sit over the
        // ferrule.
        Body(L, handle, Hex(0x8A5A3C), Hex(0xE0A96B), Hex(0xC98B55), 0.08f);
        Body(L, ferrule, Hex(0x6E6A70), Hex(0xE6E3E8), Hex(0xB4B0B8), 0.07f);
        Body(L, tip, Hex(0xB8483C), Hex(0xFF9A86), Hex(0xF07C6C), 0.07f);
    } else if (key == "arrow") {
        std::vector<Vector2> pts = {{-0.86f, 0.2f}, {0.1f, 0.2f},  {0.1f, 0.58f},  {0.9f, 0.0f},
                                    {0.1f, -0.58f}, {0.1f, -0.2f}, {-0.86f, -0.2f}};
        Sdf arrow = [pts](Vector2 p) { return Polygon(p, pts) - 0.06f; };
        Body(L, arrow, Hex(0xD97A0F), Hex(0xFFD36B), Hex(0xFFA62E), 0.08f);
    } else if (key == "coin") {
        Sdf coin = [](Vector2 p) { return Circle(p, {0, 0}, 0.92f); };
        Body(L, coin, Hex(0xC9820F), Hex(0xFFE27A), Hex(0xFFB733), 0.09f);
        // This ring and the bar after it are translucent, so the coin's gradient shades them too.
        L.push_back(Solid(
            [](Vector2 p) {
                return std::fabs(Circle(p, {0, 0}, 0.62f)) - 0.045f;
            },
            Color(0.85f, 0.5f, 0.05f, 0.55f)));
        L.push_back(Solid(
            [](Vector2 p) {
                return RoundBox(p, {0, 0}, {0.12f, 0.36f}, 0.1f);
            },
            Color(0.85f, 0.5f, 0.05f, 0.75f)));
    } else if (key == "tick") {
        Sdf tick = Union(
            [](Vector2 p) {
                return Capsule(p, {-0.62f, 0.02f}, {-0.18f, -0.44f}, 0.17f);
            },
            [](Vector2 p) {
                return Capsule(p, {-0.18f, -0.44f}, {0.66f, 0.52f}, 0.17f);
            });
        L.push_back(Solid(Grow(tick, 0.1f), Color::white()));
        L.push_back(Gradient(tick, Hex(0x7EE08E), Hex(0x2FA84F)));
    } else if (key == "cross") {
        Sdf cross = Union(
            [](Vector2 p) {
                return Capsule(p, {-0.56f, -0.56f}, {0.56f, 0.56f}, 0.17f);
            },
            [](Vector2 p) {
                return Capsule(p, {-0.56f, 0.56f}, {0.56f, -0.56f}, 0.17f);
            });
        L.push_back(Solid(Grow(cross, 0.1f), Color::white()));
        L.push_back(Gradient(cross, Hex(0xFF8A7A), Hex(0xE8443A)));
    } else if (key == "button") {
        // A white pill, tinted by the image colour: a darker lower lip, a soft highlight on top.
        Sdf pill = [](Vector2 p) { return RoundBox(p, {0, 0.06f}, {0.94f, 0.86f}, 0.5f); };
        // The lip is the same pill 0.1 lower, so only a grey strip along the bottom is left
        // uncovered.
        L.push_back(Solid(
            [](Vector2 p) {
                return RoundBox(p, {0, -0.04f}, {0.94f, 0.86f}, 0.5f);
            },
            Color(0.72f, 0.72f, 0.72f, 1)));
        L.push_back(Gradient(pill, Color::white(), Color(0.9f, 0.9f, 0.9f, 1)));
        L.push_back(Solid(Intersect(Grow(pill, -0.14f), Above(0.42f)), Color(1, 1, 1, 0.35f)));
        // A border of 0.45 of the height is 0.9 icon units. The rounded corners end within 0.6 of
        // each edge and the highlight starts at y = 0.42, above the slice line at 0.1, so neither
        // is stretched along the height.
        r.borderFraction = 0.45f;
    } else if (key == "card") {
        // A white card with a soft shadow, for tray options and photographs.
        L.push_back({[](Vector2 p) {
                         return RoundBox(p, {0, -0.06f}, {0.88f, 0.86f}, 0.24f);
                     },
                     Color(0.35f, 0.2f, 0.1f, 0.25f), Color(0.35f, 0.2f, 0.1f, 0.25f), 0.1f});
        Sdf card = [](Vector2 p) { return RoundBox(p, {0, 0.04f}, {0.88f, 0.86f}, 0.22f); };
        L.push_back(Solid(card, Hex(0xE6D3BA)));
        L.push_back(Solid(Grow(card, -0.04f), Color::white()));
        r.borderFraction = 0.3f;
    } else if (key == "circle") {
        Sdf disc = [](Vector2 p) { return Circle(p, {0, 0.04f}, 0.9f); };
        L.push_back(Solid(
            [](Vector2 p) {
                return Circle(p, {0, -0.04f}, 0.9f);
            },
            Color(0.72f, 0.72f, 0.72f, 1)));
        L.push_back(Gradient(disc, Color::white(), Color(0.9f, 0.9f, 0.9f, 1)));
    } else if (key == "star_empty") {
        // The place of a star not earned: a soft sunken star.
        auto pts = StarPoints({0, -0.04f}, 0.98f, 0.45f, 0);
        Sdf star = [pts](Vector2 p) { return Polygon(p, pts) - 0.06f; };
        L.push_back(Solid(Grow(star, -0.06f), Hex(0xCDB89E)));
        // Darker at the top than at the bottom, the reverse of the raised icons, which makes the
        // star look sunken.
        L.push_back(Gradient(Grow(star, -0.15f), Hex(0xE3D3BF), Hex(0xEFE3D3)));
    } else if (key == "pause") {
        Sdf disc = [](Vector2 p) { return Circle(p, {0, 0}, 0.94f); };
        Body(L, disc, Hex(0x2C7F86), Hex(0x7ED4D4), Hex(0x3FAAB0), 0.08f);
        Sdf bars = Union(
            [](Vector2 p) {
                return RoundBox(p, {-0.22f, 0}, {0.12f, 0.42f}, 0.08f);
            },
            [](Vector2 p) {
                return RoundBox(p, {0.22f, 0}, {0.12f, 0.42f}, 0.08f);
            });
        L.push_back(Solid(bars, Color::white()));
    } else if (key == "ribbon") {
        // The victory banner: a coral band with folded tails.
        std::vector<Vector2> tailL = {
            {-3.96f, 0.5f}, {-3.1f, 0.5f}, {-3.1f, -0.86f}, {-3.96f, -0.86f}, {-3.6f, -0.18f}};
        std::vector<Vector2> tailR = {
            {3.96f, 0.5f}, {3.1f, 0.5f}, {3.1f, -0.86f}, {3.96f, -0.86f}, {3.6f, -0.18f}};
        // The tails are painted first so that the band, reaching x = 3.4, covers their inner ends
        // at 3.1.
        L.push_back(Solid([tailL](Vector2 p) { return Polygon(p, tailL); }, Hex(0xC9503F)));
        L.push_back(Solid([tailR](Vector2 p) { return Polygon(p, tailR); }, Hex(0xC9503F)));
        Sdf band = [](Vector2 p) {
            // Adding to y before measuring lowers the band as x grows: nothing in the middle, and
            // 3.4 * 3.4 * 0.012, about 0.14, at the ends.
            float arc = std::fabs(p.x) * std::fabs(p.x) * 0.012f;
            return RoundBox({p.x, p.y + arc}, {0, 0.12f}, {3.4f, 0.74f}, 0.12f);
        };
        Body(L, band, Hex(0xB8432F), Hex(0xFF9A7A), Hex(0xF0664C), 0.08f);
        // The shapes above use x up to 3.96, which only fits because this widens icon space to
        // -4..4 and the texture with it.
        r.aspect = 4;
    } else if (key == "spinner") {
        // Two chasing arrows: an advertisement is on its way.
        Sdf ring = [](Vector2 p) {
            float d = std::fabs(Circle(p, {0, 0}, 0.62f)) - 0.13f;
            // Removes a strip 0.16 wide from the ring at the upper left and the lower right of the
            // centre line, where the arrow tips go. The sign of x picks the half, so each gap is
            // the other turned by half a turn.
            return std::max(d, -std::max(std::fabs(p.x) - 0.16f, p.y * (p.x > 0 ? 1.0f : -1.0f)));
        };
        std::vector<Vector2> headA = {{0.3f, 0.46f}, {0.3f, 0.98f}, {-0.16f, 0.62f}};
        // The first head turned by half a turn, so one points left at the top and the other right
        // at the bottom, both counter-clockwise.
        std::vector<Vector2> headB = {{-0.3f, -0.46f}, {-0.3f, -0.98f}, {0.16f, -0.62f}};
        Sdf arrows = Union(ring, Union([headA](Vector2 p) { return Polygon(p, headA); },
                                       [headB](Vector2 p) { return Polygon(p, headB); }));
        L.push_back(Solid(Grow(arrows, 0.07f), Hex(0x2E9A4C)));
        L.push_back(Gradient(arrows, Hex(0xB8F5C2), Hex(0x7EE08E)));
    } else if (key == "box") {
        // A cardboard box: the store-everything button.
        Sdf body = [](Vector2 p) { return RoundBox(p, {0, -0.28f}, {0.78f, 0.56f}, 0.08f); };
        Body(L, body, Hex(0x9A6A34), Hex(0xE8B877), Hex(0xCF9655), 0.08f);
        std::vector<Vector2> flapL = {{-0.86f, 0.28f}, {-0.02f, 0.28f}, {-0.18f, 0.7f}, {-0.98f, 0.56f}};
        std::vector<Vector2> flapR = {{0.86f, 0.28f}, {0.02f, 0.28f}, {0.18f, 0.7f}, {0.98f, 0.56f}};
        Body(
            L, [flapL](Vector2 p) { return Polygon(p, flapL) - 0.03f; }, Hex(0x9A6A34), Hex(0xF2C98E),
            Hex(0xDDA664), 0.07f);
        Body(
            L, [flapR](Vector2 p) { return Polygon(p, flapR) - 0.03f; }, Hex(0x9A6A34), Hex(0xF2C98E),
            Hex(0xDDA664), 0.07f);
        // The tape strip comes last and ends at y = 0.28, where the body meets the flaps.
        L.push_back(Solid(
            [](Vector2 p) {
                return RoundBox(p, {0, -0.12f}, {0.1f, 0.4f}, 0.02f);
            },
            Hex(0xB9874B)));
    } else if (key == "backdrop") {
        // A plain warm dark sheet for the veil behind pop-ups (its image or group sets how see-through);
        // sliced, its small round corners stay small at full screen.
        L.push_back(Gradient(
            [](Vector2 p) {
                return RoundBox(p, {0, 0}, {0.98f, 0.98f}, 0.22f);
            },
            Hex(0x3D2B22), Hex(0x2A1D17)));
        // The border is 0.6 icon units, wider than the corners, which end 0.02 + 0.22 = 0.24 from
        // the edge.
        r.borderFraction = 0.3f;
    } else if (key == "spotlight") {
        // The tutorial's darkening with a round hole in the middle and a warm rim around the hole,
        // drawn opaque (the image's colour sets how see-through); plain sheets of its dark colour carry
        // the darkness on to the screen's edges.
        Sdf hole = [](Vector2 p) { return Circle(p, {0, 0}, 0.62f); };
        // The box is larger than the icon, so its own edge falls outside the texture and the dark
        // reaches the border at full strength, letting neighbouring sheets join without a seam.
        L.push_back(Solid(
            [hole](Vector2 p) {
                return std::max(RoundBox(p, {0, 0}, {1.2f, 1.2f}, 0.0f), -hole(p));
            },
            Hex(0x2A1D17)));
        // A band from the hole's radius of 0.62 out to 0.69; the next layer continues it to 0.78
        // at 45 percent as a glow.
        L.push_back(Solid([hole](Vector2 p) { return std::max(hole(p) - 0.07f, -hole(p)); }, Hex(0xFFE7A8)));
        L.push_back(Solid([hole](Vector2 p) { return std::max(hole(p) - 0.16f, -(hole(p) - 0.07f)); },
                          Hex(0xFFE7A8, 0.45f)));
    } else if (key == "gear") {
        Sdf gear = [](Vector2 p) {
            float a = std::atan2(p.y, p.x);
            // Eight waves around the circle, steepened by 3 and clamped, give flat teeth with
            // short flanks. At angle 0 the radius is 0.78 + 0.08 = 0.86, and at 22.5 degrees it is
            // 0.70.
            float teeth = 0.08f * std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f);
            return std::max(Circle(p, {0, 0}, 0.78f + teeth), -Circle(p, {0, 0}, 0.28f));
        };
        Body(L, gear, Hex(0x5E6472), Hex(0xD5DAE3), Hex(0x9AA1B0), 0.08f);
    } else if (key == "panel") {
        // Soft shadow, then the cream card with a lighter inner edge.
        L.push_back({[](Vector2 p) {
                         return RoundBox(p, {0, -0.06f}, {0.86f, 0.84f}, 0.42f);
                     },
                     Color(0.35f, 0.2f, 0.1f, 0.28f), Color(0.35f, 0.2f, 0.1f, 0.28f), 0.12f});
        Sdf card = [](Vector2 p) { return RoundBox(p, {0, 0.04f}, {0.86f, 0.84f}, 0.4f); };
        L.push_back(Solid(card, Hex(0xE9D6BE)));
        L.push_back(Gradient(Grow(card, -0.035f), Hex(0xFFFAF1), Hex(0xFFF1DF)));
        r.borderFraction = 0.38f;
    } else if (key == "progress") {
        // Full-height capsules: sliced, the round ends survive any stretch.
        Sdf track = [](Vector2 p) { return RoundBox(p, {0, 0}, {7.98f, 0.98f}, 0.98f); };
        L.push_back(Solid(track, Hex(0xB99A7C)));
        L.push_back(Gradient(Grow(track, -0.16f), Hex(0xD9C4AC), Hex(0xEADBC9)));
        // Both borders together take 0.98 of the height, leaving a thin middle strip to stretch.
        // At 64 pixels each is 31, which leaves 2 rows.
        r.borderFraction = 0.49f;
        r.aspect = 8;
    } else if (key == "progress_fill") {
        Sdf fill = [](Vector2 p) { return RoundBox(p, {0, 0}, {7.98f, 0.98f}, 0.98f); };
        L.push_back(Gradient(fill, Hex(0x9EE27A), Hex(0x4FB848)));
        L.push_back(Solid(Intersect(Grow(fill, -0.3f), Above(0.2f)), Color(1, 1, 1, 0.3f)));
        r.borderFraction = 0.49f;
        r.aspect = 8;
    } else {
        // The returned flag is not used: a key without a branch leaves the recipe empty, and `Get`
        // turns away unlisted keys beforehand.
        MakeSwitchIcon(key, L);
    }
    return r;
}

// Paints the recipe over the whole texture, whose height is the pixel size.
void Paint(const Recipe& recipe, Texture2D& tex) {
    const int size = tex.height(), width = tex.width();
    float pixel = 2.0f / static_cast<float>(size);  // one pixel in icon units
    uint8_t* out = tex.mutableData();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples pixel centres, hence the half. At size 4 with aspect 1 a pixel is 0.5 units,
            // so the columns lie at -0.75, -0.25, 0.25 and 0.75. Since y points up, row 0 is the
            // bottom of the icon.
            Vector2 p((static_cast<float>(x) + 0.5f) * pixel - static_cast<float>(recipe.aspect),
                      (static_cast<float>(y) + 0.5f) * pixel - 1.0f);
            float t = std::clamp((1.0f - p.y) * 0.5f, 0.0f, 1.0f);
            // Premultiplied "over" of each layer, its edge anti-aliased over one pixel.
            float r = 0, g = 0, b = 0, a = 0;
            for (const Layer& layer : recipe.layers) {
                float d = layer.shape(p);
                // The edge fades over one pixel, plus the layer's softness. At 64 pixels a
                // softness of 0.1 gives 0.031 + 0.1 = 0.131 units.
                float blur = pixel + layer.soft;
                // Half covered exactly on the edge, reaching 0 half a blur width outside and 1
                // half a width inside.
                float cover = std::clamp(0.5f - d / blur, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                Color c = Color::LerpUnclamped(layer.top, layer.bottom, t);
                float ca = c.a * cover;
                // The running colour is already multiplied by its alpha, so the new layer is
                // weighted by its own alpha and what lies beneath fades by the rest.
                r = c.r * ca + r * (1.0f - ca);
                g = c.g * ca + g * (1.0f - ca);
                b = c.b * ca + b * (1.0f - ca);
                a = ca + a * (1.0f - ca);
            }
            uint8_t* px =
                out + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            // Stored straight (not premultiplied), as the sprite shaders blend.
            float inv = a > 1e-6f ? 1.0f / a : 0.0f;
            px[0] = Color::ToByte(r * inv);
            px[1] = Color::ToByte(g * inv);
            px[2] = Color::ToByte(b * inv);
            px[3] = Color::ToByte(a);
        }
    }
}

std::shared_ptr<Sprite> Rasterize(const std::string& key, int size) {
    // Used only for the aspect and border, which the sprite needs at once; nothing is painted
    // here.
    const Recipe recipe = Make(key);
    auto tex = std::make_shared<Texture2D>(size * recipe.aspect, size);
    tex->SetName(key);
    tex->filterMode = FilterMode::Bilinear;
    // Icons are drawn, never read back: they are painted when first uploaded (or read), their pixels
    // leave once uploaded, and a new renderer has them painted again.
    tex->PaintOnFirstUse([key](Texture2D& t) {
        Paint(Make(key), t);
        return true;
    });
    // Rounded to whole pixels and used on all four sides: a fraction of 0.45 at 64 pixels gives
    // 28.8, so 29. Recipes without a fraction get 0, meaning no slicing.
    float border = std::round(recipe.borderFraction * static_cast<float>(size));
    return Sprite::Create(tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(size)},
                          {0.5f, 0.5f}, 100.0f, {border, border, border, border});
}

// Guards the sprite cache. `SpriteCache` hands out a bare reference without locking, so its
// callers must hold this first.
std::mutex g_mutex;
std::map<std::pair<std::string, int>, std::shared_ptr<Sprite>>& SpriteCache() {
    static std::map<std::pair<std::string, int>, std::shared_ptr<Sprite>> cache;
    return cache;
}

}  // namespace

// The gate for `Get`. A recipe missing here cannot be requested, and a key here without a recipe
// would give a transparent sprite.
const std::vector<std::string>& ProceduralSprites::keys() {
    static const std::vector<std::string> k = {
        "star",          "diamond",   "ticket",    "advertisement", "lock",       "cloud", "hand",
        "brush",         "arrow",     "coin",      "tick",          "cross",      "panel", "progress",
        "progress_fill", "button",    "card",      "circle",        "star_empty", "pause", "ribbon",
        "spinner",       "box",       "gear",      "backdrop",      "spotlight",  "sound", "sound_off",
        "music",         "music_off", "vibration", "vibration_off"};
    return k;
}

std::shared_ptr<Sprite> ProceduralSprites::Get(std::string_view key, int pixelSize) {
    // Clamped before the cache lookup, so requests for 3000 and 2048 pixels share one sprite.
    int size = std::clamp(pixelSize, 4, 2048);
    // Held until the sprite is stored, so two threads asking for the same icon cannot both build
    // it. The mutex is not recursive: nothing called under it may come back into `Get` or
    // `ClearCache`.
    std::lock_guard lock(g_mutex);
    auto cacheKey = std::make_pair(std::string(key), size);
    // Callers get the same shared sprite for the same key and size, so a change made through one
    // pointer is seen by the others.
    if (auto it = SpriteCache().find(cacheKey); it != SpriteCache().end()) return it->second;
    const auto& all = keys();
    // Unknown keys return null and are not cached, so each further request logs the error again.
    if (std::find(all.begin(), all.end(), key) == all.end()) {
        Debug::LogError("ProceduralSprites: unknown sprite key '" + std::string(key) + "'");
        return nullptr;
    }
    auto sprite = Rasterize(std::string(key), size);
    sprite->SetName(std::string(key));
    SpriteCache().emplace(std::move(cacheKey), sprite);
    return sprite;
}

// Drops only the cache's own references. Sprites still held elsewhere live on, and the next
// request for the same key builds a separate one.
void ProceduralSprites::ClearCache() {
    std::lock_guard lock(g_mutex);
    SpriteCache().clear();
}

}  // namespace th
