/*
 * Checks that the room scenes of the level table can be completed: each loose piece needs a
 * surface that earns its star, large enough and with space left beside the others. CheckAll points
 * the asset loading at the given root, reads the table, compares its rows with the map, then
 * builds each room scene and hands its level saver to a new RoomCheck. That object gathers
 * surfaces and pieces, takes off the area already covered, tests each piece alone and then shares
 * out the space. Findings are added as text to one list, and a bad room does not keep the next
 * from being checked.
 */
#include "RoomChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "config/LevelData.h"
#include "config/LevelDataCfg.h"
#include "level/boxes/OrganizeBox.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/BookRaycast.h"
#include "level/drag/CurrentLevelColliderManager.h"
#include "level/drag/DrawersRaycast.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/BaseFurnitureRules.h"
#include "level/furniture/HookObjType.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "map/MapManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/LifecycleHold.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneLoader.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

namespace {

namespace fs = std::filesystem;

constexpr float kSlack = 1e-3f;  // metres a piece may overlap its surface's edge by rounding alone

std::string Metres(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// A value without a named member is printed as its number, so a message can still be written for
// it.
std::string KindName(Type kind) {
    for (const auto& member : JsonTraits<Type>::kMembers)
        if (member.value == kind) return std::string(member.name);
    return std::to_string(static_cast<int>(kind));
}

std::string KindList(const std::vector<Type>& kinds) {
    std::string out;
    for (Type kind : kinds)
        out += (out.empty() ? "" : ", ") + KindName(kind);
    return out;
}

bool Has(const std::vector<Type>& kinds, Type kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// "Nightstand/Top": an object and its parent, enough to find it in its room.
std::string NameOf(const Component& c) {
    const GameObject* go = c.gameObject();
    const Transform* parent = go->transform()->parent();
    // The parent is named only when it has a parent itself, so an object directly under the
    // scene's root object gets its bare name.
    if (parent && parent->parent()) return parent->gameObject()->name() + "/" + go->name();
    return go->name();
}

// The world box of a box collider (its local box through the object's transform).
Bounds WorldBox(const BoxCollider& box) {
    const Transform* t = box.transform();
    const Vector3 half = box.size * 0.5f;
    // Starts as a point at the centre and grows over the eight corners; the bits of `corner` pick
    // the signs, so 5 (binary 101) is +x, -y, +z. The result is aligned to the world axes, so a
    // turned box comes out larger: 2 x 1 on the floor, turned 45 degrees, spans about 2.12 both
    // ways.
    Bounds out(t->TransformPoint(box.center), Vector3::zero());
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 local(box.center.x + ((corner & 1) ? half.x : -half.x),
                      box.center.y + ((corner & 2) ? half.y : -half.y),
                      box.center.z + ((corner & 4) ? half.z : -half.z));
        out.Encapsulate(Bounds(t->TransformPoint(local), Vector3::zero()));
    }
    return out;
}

// Null when the pointer is empty or holds another kind of collider; callers must test for it.
const BoxCollider* BoxOf(const Ptr<Collider>& collider) {
    return dynamic_cast<const BoxCollider*>(collider.get());
}

// The axis a surface is thinnest along, taken as the one it faces: (4, 0.1, 3) gives y, a floor or
// top; (0.1, 3, 4) gives x and (4, 3, 0.1) gives z, both walls. A tie with y counts as y.
int ThinAxis(Vector3 size) {
    if (size.y <= size.x && size.y <= size.z) return 1;
    return size.x <= size.z ? 0 : 2;
}

// Overlap of two boxes along one axis.
float Overlap(const Bounds& a, const Bounds& b, int axis) {
    // Boxes that only touch or lie apart would give zero or less; the clamp keeps a product of two
    // overlaps from turning two negatives into an area.
    float lo = std::max(a.min()[axis], b.min()[axis]);
    float hi = std::min(a.max()[axis], b.max()[axis]);
    return std::max(0.0f, hi - lo);
}

// A surface of the room and the area left on it.
struct Area {
    // Not owned: it belongs to the built scene, which has to outlive the check.
    ObjType* surface = nullptr;
    std::string name;
    Bounds box;             // the surface collider's world box
    int plane[2] = {0, 2};  // the two axes the surface spans (x/z, or a wall's width axis and y)
    bool vertical = false;  // a wall: pieces hang on it
    float width = 0, depth = 0;
    int hooks = -1;                  // free hook points on a hook surface; -1 elsewhere
    float free = 0;                  // square metres left
    std::vector<std::string> holds;  // pieces given a place here by the check
};

// A piece a player puts, and its size.
struct Piece {
    BaseFunitureRayCast* ray = nullptr;
    std::string name;
    Vector3 size;  // its collider, scaled
    bool turns = true;
    bool book = false;
    // Filled by CheckPiece and read by Allocate; the pointers lead into RoomCheck's areas_.
    std::vector<Area*> fits;  // star surfaces it fits on
};

// Checks one room and is meant for a single Run, since its members carry surfaces, pieces and
// remaining areas from step to step. `problems` is held by reference and must outlive the object.
class RoomCheck {
public:
    RoomCheck(std::string label, std::vector<std::string>& problems)
        : label_(std::move(label)), problems_(problems) {}

    // The order matters: the area already covered can only be taken from collected surfaces, and
    // CheckPiece must see the hook counts before Allocate uses them up. The plan is written last
    // and so shows what is left after the pieces have been placed.
    void Run(CurrentLevelSaver& saver, std::vector<std::string>* plan) {
        CollectSurfaces(saver);
        CollectPieces(saver);
        SubtractWhatStands(saver);
        for (Piece& piece : pieces_)
            CheckPiece(piece);
        Allocate();
        if (plan)
            for (const auto& area : areas_)
                plan->push_back(Describe(*area));
    }

private:
    void Refuse(const std::string& culprit, const std::string& what) {
        problems_.push_back(label_ + ": " + culprit + ": " + what);
    }

    void AddSurface(ObjType* surface) {
        if (!surface || known_.count(surface)) return;
        // Marked as known before the tests below, so a surface reached by several ways is reported
        // or added only once.
        known_.insert(surface);
        const BoxCollider* box = dynamic_cast<const BoxCollider*>(surface->GetCollider());
        if (!box) {
            Refuse("surface '" + NameOf(*surface) + "'", "has no box collider for the drag ray");
            return;
        }
        if (!box->enabled()) return;  // switched off: nothing lands there
        Area area;
        area.surface = surface;
        area.name = NameOf(*surface);
        area.box = WorldBox(*box);
        Vector3 span = area.box.size();
        const int thin = ThinAxis(span);
        area.vertical = thin != 1;
        if (area.vertical) {
            // A wall thin along x is as wide as its z span, one thin along z as its x span; its
            // second axis is the height.
            area.plane[0] = thin == 0 ? 2 : 0;
            area.plane[1] = 1;
        }
        // Side planes in opposite pairs narrow the area to the gap between their inner faces.
        const auto& planes = surface->AttractionplanesColloder;
        // Uses the first two pairs at most; a plane without a partner is passed over.
        for (std::size_t i = 0; i + 1 < planes.size() && i < 4; i += 2) {
            const BoxCollider* a = BoxOf(planes[i]);
            const BoxCollider* b = BoxOf(planes[i + 1]);
            if (!a || !b) continue;
            Bounds pa = WorldBox(*a);
            Bounds pb = WorldBox(*b);
            // The axis on which the centres lie furthest apart is the one this pair closes off.
            // Planes centred at -1 and 1, each 0.1 thick to either side, leave 2 - 0.1 - 0.1 =
            // 1.8. The minimum means a pair can narrow the surface but never widen it.
            Vector3 apart = pb.center - pa.center;
            int axis = 0;
            for (int k = 1; k < 3; ++k)
                if (std::fabs(apart[k]) > std::fabs(apart[axis])) axis = k;
            float gap = std::fabs(apart[axis]) - pa.extents[axis] - pb.extents[axis];
            span[axis] = std::min(span[axis], gap);
        }
        area.width = span[area.plane[0]];
        area.depth = span[area.plane[1]];
        // A gap can come out negative when the planes overlap, so each side is clamped before
        // multiplying; two negative sides would otherwise give a positive area.
        area.free = std::max(0.0f, area.width) * std::max(0.0f, area.depth);
        // On a hook surface the number of points decides, not the area; see FitsOn and Allocate.
        if (auto* hook = dynamic_cast<HookObjType*>(surface))
            area.hooks = static_cast<int>(hook->B_HootPoints.size());
        areas_.push_back(std::make_unique<Area>(area));
    }

    void CollectSurfaces(CurrentLevelSaver& saver) {
        for (std::size_t i = 0; i < saver.LevelObjTypes.size(); ++i) {
            // An empty entry is reported but does not end the walk, as AddSurface passes over
            // null.
            if (!saver.LevelObjTypes[i]) Refuse("surface list entry " + std::to_string(i), "is empty");
            AddSurface(saver.LevelObjTypes[i].get());
        }
        // Surfaces carried by pieces (a nightstand's top) and inside drawers belong to the room too.
        for (const Ptr<BaseFunitureRayCast>& ray : saver.DragFuniture) {
            if (!ray) continue;
            AddSurface(ray->FunitureType.get());
            if (auto* drawer = dynamic_cast<DrawersRaycast*>(ray.get()))
                for (const Ptr<ObjType>& inside : drawer->DrawerObjs)
                    AddSurface(inside.get());
        }
    }

    void AddPiece(BaseFunitureRayCast* ray) {
        // Pieces active from the start of the game already stand in the room: they are not placed
        // by the player, and SubtractWhatStands takes their area instead.
        if (!ray || !ray->Furniture || ray->Furniture->ActiveOnGameBegin) return;
        // A drawer is opened and closed where it is built in, never put anywhere.
        if (dynamic_cast<DrawersRaycast*>(ray)) return;
        // The same piece can come from the level's list and from an organize box; counted twice it
        // would take its space twice.
        for (const Piece& known : pieces_)
            if (known.ray == ray) return;
        Piece piece;
        piece.ray = ray;
        piece.name = ray->gameObject()->name();
        const BoxCollider* box = BoxOf(ray->Boxcollider);
        if (!box) {
            Refuse("piece '" + piece.name + "'", "has no box collider");
            return;
        }
        // The size keeps to the piece's own axes, whatever way it is turned in the scene. A
        // mirrored object has a negative scale, hence the absolute values.
        Vector3 scale = ray->transform()->lossyScale();
        piece.size = Vector3(std::fabs(box->size.x * scale.x), std::fabs(box->size.y * scale.y),
                             std::fabs(box->size.z * scale.z));
        piece.turns = ray->doRotateCheck();
        piece.book = dynamic_cast<BookRaycast*>(ray) != nullptr;
        pieces_.push_back(piece);
    }

    void CollectPieces(CurrentLevelSaver& saver) {
        // The level's own list is read completely first, so that the organize boxes can be
        // compared with it.
        std::set<const BaseFunitureRayCast*> listed;
        for (const Ptr<BaseFunitureRayCast>& ray : saver.DragFuniture) {
            listed.insert(ray.get());
            AddPiece(ray.get());
        }
        for (const Ptr<OrganizeBox>& box : saver.OrganizeBoxs) {
            if (!box) continue;
            for (const Ptr<BaseFurniture>& furniture : box->_baseFurnitures) {
                if (!furniture || !furniture->RayCast) continue;
                if (!listed.count(furniture->RayCast.get()))
                    Refuse("piece '" + furniture->gameObject()->name() + "'",
                           "is in the organize box '" + box->gameObject()->name() +
                               "' but not in the level's list of draggable pieces");
                // Added even when it was just reported as unlisted, so its rules and size are
                // checked in the same run.
                AddPiece(furniture->RayCast.get());
            }
        }
    }

    // The area an object's box takes from a surface: on a floor or top the part of its footprint over
    // the surface when it stands across the surface's height; on a wall the part in front of the wall.
    static float Covered(const Area& area, const Bounds& thing) {
        Bounds reach = area.box;
        if (area.vertical) {
            // The axis numbers 0, 1 and 2 add up to 3, so this yields the one the wall does not
            // span: plane {2, 1} gives 0. The wall's box then reaches 0.2 further on both sides,
            // to catch things standing close in front of it.
            const int thin = 3 - area.plane[0] - area.plane[1];
            reach.extents[thin] += 0.2f;
            if (Overlap(reach, thing, thin) <= 0.0f) return 0.0f;
        } else {
            // For a top at height 0.80, a thing counts when its underside is at 0.90 or lower and
            // its upper side at 0.85 or higher. Furniture that ends level with the surface, such
            // as the piece carrying it, therefore takes nothing from it.
            const float top = area.box.max().y;
            if (thing.min().y > top + 0.1f || thing.max().y < top + 0.05f) return 0.0f;
        }
        return Overlap(reach, thing, area.plane[0]) * Overlap(reach, thing, area.plane[1]);
    }

    void SubtractWhatStands(CurrentLevelSaver& saver) {
        // World boxes of what is there before the player puts anything: the fixed colliders and
        // the pieces active from the start.
        std::vector<Bounds> standing;
        if (CurrentLevelColliderManager* fixed =
                saver.gameObject()->GetComponent<CurrentLevelColliderManager>()) {
            for (const Ptr<Collider>& block : fixed->BoxObjTypeBounds) {
                const BoxCollider* box = BoxOf(block);
                if (!box) continue;
                // Walls are fixed colliders too; they take nothing from themselves or the floor.
                if (box->gameObject()->GetComponent<ObjType>()) continue;
                standing.push_back(WorldBox(*box));
            }
        }
        for (const Ptr<BaseFunitureRayCast>& ray : saver.DragFuniture) {
            if (!ray || !ray->Furniture || !ray->Furniture->ActiveOnGameBegin) continue;
            if (const BoxCollider* box = BoxOf(ray->Boxcollider)) standing.push_back(WorldBox(*box));
        }
        for (auto& area : areas_) {
            // Hook surfaces are counted in points, so a covered area means nothing for them.
            if (area->hooks >= 0) continue;
            // Each thing is taken off by itself, even where two overlap, so the sum can exceed the
            // surface; the clamp afterwards keeps the rest at zero or more.
            for (const Bounds& thing : standing)
                area->free -= Covered(*area, thing);
            area->free = std::max(0.0f, area->free);
        }
    }

    // Tells whether the piece's sides fit the surface's sides, whatever else lies there, and sets
    // `footprint` to the square metres it would use. CheckPiece needs the answer, Allocate calls
    // it again for the footprint and compares that with the free area itself.
    static bool FitsOn(const Piece& piece, const Area& area, float& footprint) {
        if (area.hooks >= 0) {
            footprint = 0;
            return area.hooks > 0;
        }
        const Vector3 s = piece.size;
        auto fits = [&area](float a, float b) {
            return a <= area.width + kSlack && b <= area.depth + kSlack;
        };
        if (area.vertical) {
            // The wider of the two horizontal sides has to fit along the wall and the height up
            // it: a piece of 0.6 x 0.4 x 0.05 needs 0.6 by 0.4 and uses 0.24 m2.
            const float wide = std::max(s.x, s.z);
            footprint = wide * s.y;
            return fits(wide, s.y);
        }
        // A book may stand or lie: any of its faces may rest on the surface.
        const float faces[3][2] = {{s.x, s.z}, {s.x, s.y}, {s.y, s.z}};
        // Other pieces only rest on their x/z face. The faces are tried in order, and the first
        // that fits also sets the footprint.
        const int tried = piece.book ? 3 : 1;
        for (int f = 0; f < tried; ++f) {
            footprint = faces[f][0] * faces[f][1];
            if (fits(faces[f][0], faces[f][1])) return true;
            // A quarter turn swaps the sides: 1.2 x 0.5 does not fit a surface 0.6 wide and 1.5
            // deep, but 0.5 x 1.2 does.
            if ((piece.turns || piece.book) && fits(faces[f][1], faces[f][0])) return true;
        }
        // The loop may have left another face's area here, so a piece that does not fit reports
        // its ordinary x/z footprint.
        footprint = s.x * s.z;
        return false;
    }

    // Tests one piece as if the room were otherwise free, in two stages: first the kinds of
    // surface, then the size. Where it fits is stored in piece.fits; a piece refused here keeps
    // that list empty and is left out by Allocate, so it is not reported a second time.
    void CheckPiece(Piece& piece) {
        const std::string culprit = "piece '" + piece.name + "'";
        BaseFurnitureRules* rules = piece.ray->Furniture->Rules.get();
        if (!rules) {
            Refuse(culprit, "has no rules");
            return;
        }
        const std::vector<Type>& allowed = rules->PutType.list;
        const std::vector<Type>& star = rules->PutType.AddStar;
        std::vector<Area*> candidates;
        std::vector<Area*> starKinds;  // surfaces of a star kind, whether or not the piece may go there
        for (auto& area : areas_) {
            const Type kind = area->surface->Type;
            if (area->surface == piece.ray->FunitureType.get()) continue;  // its own top
            // The ordinary landing never confirms these kinds; a hook landing confirms any (a storage
            // box's top is one).
            if (ObjType::NeverConfirms(kind) && area->hooks < 0) continue;
            // With no star kinds given, no surface is dropped at this point and the game's rule
            // below decides alone.
            if (!star.empty() && !Has(star, kind)) continue;
            // Kept apart from `candidates` so that the message can tell a room lacking the surface
            // from one that has it but forbids the piece to go there.
            starKinds.push_back(area.get());
            if (!rules->JudgeType(area->surface)) continue;  // the game's own rule for a put
            candidates.push_back(area.get());
        }
        if (candidates.empty()) {
            if (starKinds.empty())
                Refuse(culprit, "its star rules name " + KindList(star.empty() ? allowed : star) +
                                    ", and the room has no such surface");
            else
                Refuse(culprit, "earns its star only on " + KindList(star) +
                                    ", where it may not be put (it may go on " + KindList(allowed) + ")");
            return;
        }
        // Gathers why each candidate failed, for example "Nightstand/Top 0.40 x 0.35"; it is used
        // only if no candidate fits at all.
        std::string tooSmall;
        for (Area* area : candidates) {
            float footprint = 0;
            if (FitsOn(piece, *area, footprint))
                piece.fits.push_back(area);
            else
                tooSmall += (tooSmall.empty() ? "" : ", ") + area->name + " " +
                            (area->hooks >= 0 ? "has no hook point"
                                              : Metres(area->width) + " x " + Metres(area->depth));
        }
        if (piece.fits.empty())
            Refuse(culprit, "(" + Metres(piece.size.x) + " x " + Metres(piece.size.y) + " x " +
                                Metres(piece.size.z) +
                                ") fits on none of the surfaces where it earns its star: " + tooSmall);
    }

    // Gives every piece a place on a surface that earns its star, the pieces with the fewest choices
    // and then the biggest first, each on its choice with the most room left.
    void Allocate() {
        // Pointers into pieces_, which no longer grows at this stage, so they stay valid.
        std::vector<Piece*> order;
        for (Piece& piece : pieces_)
            if (!piece.fits.empty()) order.push_back(&piece);
        // A piece with a single choice goes before one with three, as the latter can still move
        // elsewhere. Equal counts are ordered by x/z area, and full ties keep the order in which
        // the pieces were collected, so runs on the same room agree.
        std::stable_sort(order.begin(), order.end(), [](const Piece* a, const Piece* b) {
            if (a->fits.size() != b->fits.size()) return a->fits.size() < b->fits.size();
            return a->size.x * a->size.z > b->size.x * b->size.z;
        });
        for (Piece* piece : order) {
            Area* best = nullptr;
            float bestFootprint = 0;
            for (Area* area : piece->fits) {
                float footprint = 0;
                FitsOn(*piece, *area, footprint);
                // Compares square metres only, as the sides were already tested in FitsOn; the
                // pieces are not laid out against one another. A hook surface needs just one free
                // point.
                const bool room = area->hooks >= 0 ? area->hooks > 0 : footprint <= area->free + kSlack;
                if (!room) continue;
                // Between two ordinary surfaces the one with more free area wins, between two hook
                // surfaces the one with more free points. With 0.30 and 0.50 m2 left, a piece of
                // 0.20 goes to the second and leaves 0.30 on both.
                if (!best || (area->hooks < 0 && area->free > best->free) || (area->hooks > best->hooks)) {
                    best = area;
                    bestFootprint = footprint;
                }
            }
            // The message lists each surface the piece could have used, with what is left and
            // which pieces took the rest. The piece takes up no space, and the ones after it are
            // still tried. A piece that already has its place is never moved to make way.
            if (!best) {
                std::string full;
                for (Area* area : piece->fits) {
                    full += (full.empty() ? "" : "; ") + area->name +
                            (area->hooks >= 0 ? " has every hook taken"
                                              : " has " + Metres(area->free) + " m2 left");
                    if (!area->holds.empty()) {
                        std::string by;
                        for (const std::string& other : area->holds)
                            by += (by.empty() ? "" : ", ") + other;
                        full += " (beside " + by + ")";
                    }
                }
                Refuse("piece '" + piece->name + "'",
                       "the pieces cannot all fit their star surfaces: " + full);
                continue;
            }
            if (best->hooks >= 0)
                --best->hooks;
            else
                best->free -= bestFootprint;
            // Kept for the message above and for the plan's "after" list.
            best->holds.push_back(piece->name);
        }
    }

    // One line of the plan, such as "room 3 (Attic): Nightstand/Top (<kind>) 0.40 x 0.35, 0.08 m2
    // left after Lamp". Width and depth are those of the empty surface; only the m2 or hook count
    // reflects what was placed.
    std::string Describe(const Area& area) const {
        std::string line = label_ + ": " + area.name + " (" + KindName(area.surface->Type) + ") ";
        if (area.hooks >= 0)
            line += std::to_string(area.hooks) + " hook point(s) left";
        else
            line += Metres(area.width) + " x " + Metres(area.depth) + ", " + Metres(area.free) + " m2 left";
        std::string held;
        for (const std::string& piece : area.holds)
            held += (held.empty() ? "" : ", ") + piece;
        return line + (held.empty() ? "" : " after " + held);
    }

    std::string label_;
    std::vector<std::string>& problems_;
    // Also holds surfaces that were refused or switched off and so have no entry in areas_.
    std::set<const ObjType*> known_;
    // Held by pointer so that an Area keeps its address while the list grows; Piece::fits relies
    // on this.
    std::vector<std::unique_ptr<Area>> areas_;
    std::vector<Piece> pieces_;
};

std::string RoomLabel(const LevelData& row) {
    return "room " + std::to_string(row.Level) + " (" + row.LevelScene + ")";
}

// The built objects of a file under the lifecycle hold, destroyed with the loader.
class BuiltFile {
public:
    // On failure `error` is the end of a sentence, such as "cannot be read", for the caller to put
    // after the name of the file.
    bool Build(const std::string& path, std::string& error) {
        auto text = File::ReadAllText(path);
        if (!text) {
            error = "cannot be read";
            return false;
        }
        auto parsed = JsonUtility::Parse(*text);
        if (!parsed) {
            error = "is not JSON: " + parsed.error;
            return false;
        }
        document_ = std::move(*parsed);
        LifecycleHold hold;
        loader_.BuildScene(document_, path);
        if (loader_.failed()) {
            // Only the loader's first error is quoted, to keep the finding to one line.
            error =
                "does not build (" + loader_.errors().front().ToString() + "; scenecheck lists every error)";
            return false;
        }
        return true;
    }
    // Gathers the components from all root objects of the file. The pointers are not owned and
    // must not be used once this BuiltFile is gone.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (GameObject* root : loader_.builtRoots()) {
            auto found = root->GetComponentsInChildren<T>(true);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }
    // Runs on every way out of a caller, including after a Build that failed.
    ~BuiltFile() { loader_.DestroyBuilt(); }

private:
    // Declared before the loader, so it is destroyed after it.
    Json document_;
    SceneLoader loader_;
};

// `read` stays false when the map could not be loaded; CheckRows then leaves out its map tests, so
// one broken map is not reported again for each room.
struct MapPlaces {
    bool read = false;
    std::set<int32_t> zones;
    std::set<std::string> houses;
};

// Copies the zone numbers and house names out of the built map, because its objects are destroyed
// when this function returns.
MapPlaces ReadMap(const std::string& root, std::vector<std::string>& problems) {
    MapPlaces places;
    BuiltFile map;
    std::string error;
    if (!map.Build(root + "/scenes/Map.json", error)) {
        problems.push_back("map (scenes/Map.json): " + error);
        return places;
    }
    auto managers = map.All<MapManager>();
    if (managers.empty() || !managers.front()->B_MapRoot) {
        problems.push_back("map (scenes/Map.json): no map manager with its map root");
        return places;
    }
    places.read = true;
    for (Transform* child : managers.front()->B_MapRoot->transform()->children()) {
        std::string name = child->gameObject()->name();
        // rfind from position 0 is a test for the prefix. The prefix followed by 12 gives zone 12;
        // the prefix alone, or with anything but digits after it, gives no zone.
        if (name.rfind(MapManager::_strZone, 0) == 0) {
            const std::string digits = name.substr(std::string(MapManager::_strZone).size());
            if (!digits.empty() && std::all_of(digits.begin(), digits.end(), ::isdigit))
                places.zones.insert(std::stoi(digits));
        }
        // Houses are gathered from any child that has a building node, whether or not its name
        // gave a zone.
        if (Transform* building = child->Find(MapManager::_strBuilding))
            for (Transform* house : building->children())
                places.houses.insert(house->gameObject()->name());
    }
    return places;
}

std::string Numbers(const std::set<int32_t>& numbers) {
    std::string out;
    for (int32_t n : numbers)
        out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
}

// Counts levels and scene names over the whole table first, since a duplicate may stand further
// down than the row being checked. Each row of a duplicate pair is then reported under its own
// label.
void CheckRows(const std::vector<LevelData>& rows, const MapPlaces& map, std::vector<std::string>& problems) {
    std::map<int32_t, int> levels;
    std::map<std::string, int> scenes;
    for (const LevelData& row : rows) {
        ++levels[row.Level];
        ++scenes[row.LevelScene];
    }
    for (const LevelData& row : rows) {
        const std::string label = RoomLabel(row);
        if (row.LevelScene.empty()) problems.push_back(label + ": its row names no scene");
        if (levels[row.Level] > 1)
            problems.push_back(label + ": level " + std::to_string(row.Level) + " has more than one row");
        if (!row.LevelScene.empty() && scenes[row.LevelScene] > 1)
            problems.push_back(label + ": scene '" + row.LevelScene + "' is named by more than one row");
        // count() looks without inserting; levels[...] would add the missing level and hide the
        // same mistake in a later row. The second test wants a strictly lower level: level 4 may
        // wait for 2, not for 4 or 5, which also rules out rooms waiting for each other in a
        // circle.
        if (row.OpenLevel != 0 && !levels.count(row.OpenLevel))
            problems.push_back(label + ": waits for level " + std::to_string(row.OpenLevel) +
                               ", which has no row");
        else if (row.OpenLevel >= row.Level)
            problems.push_back(label + ": waits for level " + std::to_string(row.OpenLevel) +
                               ", which does not come before it");
        if (!map.read) continue;
        if (!map.zones.count(row.OpenZone))
            problems.push_back(label + ": opens zone " + std::to_string(row.OpenZone) +
                               ", which the map does not have (zones " + Numbers(map.zones) + ")");
        if (!map.houses.count(row.MapNode))
            problems.push_back(label + ": map node '" + row.MapNode + "' is no house of the map");
    }
}

// What a room's ending needs for its photograph, as the shipped rooms write it: a disabled camera under
// the camera rig framing the whole room into a 4:3 texture, and the controller's reference to it.
constexpr const char* kEndingCameraHowTo =
    "add beside the Main Camera under CameraRig {\"id\": \"endingCamera\", \"name\": \"Ending Camera\", "
    "\"active\": false, \"transform\": {\"position\": {\"y\": 0.55}}, \"components\": [{\"Camera\": "
    "{\"orthographic\": true, \"orthographicSize\": 4.0, \"clearFlags\": \"SolidColor\", "
    "\"backgroundColor\": <the Main Camera's>, \"cullingMask\": [\"Default\", \"Room\", \"Funiture\"], "
    "\"drawOutlines\": false, \"targetTexture\": {\"width\": 640, \"height\": 480}}}]} and give the "
    "CurrentLevelManager \"EndingCamera\": {\"ref\": \"endingCamera\", \"component\": \"Camera\"}; then "
    "look at its picture (ctest -R room_photo writes /tmp/th_render_photo_<scene>.png)";

// The ending photographs the room through the controller's ending camera into its target texture: the
// ending screen shows that picture and the album keeps it.
void CheckEndingCamera(const std::vector<CurrentLevelManager*>& controllers, const std::string& label,
                       std::vector<std::string>& problems) {
    // Without exactly one controller it is unclear whose camera to check, so the remaining tests
    // are left out; each later one needs the one before it in the same way.
    if (controllers.size() != 1) {
        problems.push_back(label + ": its scene holds " + std::to_string(controllers.size()) +
                           " level controllers (CurrentLevelManager), not one");
        return;
    }
    const Camera* camera = controllers.front()->EndingCamera.get();
    if (!camera) {
        problems.push_back(label +
                           ": no ending camera, so the room is never photographed: " + kEndingCameraHowTo);
        return;
    }
    const std::string which = "ending camera '" + camera->gameObject()->name() + "'";
    if (!camera->targetTexture) {
        problems.push_back(label + ": " + which +
                           " has no target texture, so the room is never photographed: give its Camera "
                           "\"targetTexture\": {\"width\": 640, \"height\": 480}");
        return;
    }
    const int w = camera->targetTexture->width(), h = camera->targetTexture->height();
    // Multiplied crosswise to compare whole numbers without rounding: 640 x 480 gives 1920 on both
    // sides, 640 x 360 gives 1920 against 1440.
    if (w * 3 != h * 4)
        problems.push_back(label + ": " + which + " draws " + std::to_string(w) + " x " + std::to_string(h) +
                           ", but the ending's frame and the album's cards are 4:3: \"targetTexture\": "
                           "{\"width\": 640, \"height\": 480}");
}

// Builds the scene and checks it in place; `scene` must stay alive to the end, as the saver and
// the controllers belong to it. A failed build or a wrong number of savers ends the check, while a
// wrong name or camera is noted and the pieces are still examined.
void CheckRoomScene(const std::string& path, const LevelData& row, std::vector<std::string>& problems,
                    std::vector<std::string>* plan) {
    const std::string label = RoomLabel(row);
    BuiltFile scene;
    std::string error;
    if (!scene.Build(path, error)) {
        problems.push_back(label + ": its scene " + error);
        return;
    }
    auto savers = scene.All<CurrentLevelSaver>();
    if (savers.size() != 1) {
        problems.push_back(label + ": its scene holds " + std::to_string(savers.size()) +
                           " level savers, not one");
        return;
    }
    CurrentLevelSaver& saver = *savers.front();
    // The saver's object names the room's save file and tells the game which room is open.
    if (saver.gameObject()->name() != row.LevelScene)
        problems.push_back(label + ": its level object is named '" + saver.gameObject()->name() + "', not '" +
                           row.LevelScene + "'");
    CheckEndingCamera(scene.All<CurrentLevelManager>(), label, problems);
    RoomCheck(label, problems).Run(saver, plan);
}

}  // namespace

// Returns the findings, empty when there are none. `rooms` is reset and counts the scenes that
// exist and were tried, including those that fail to build; `plan` may be null when the surface
// lines are not wanted.
std::vector<std::string> RoomChecker::CheckAll(const std::string& assetsRoot, int& rooms,
                                               std::vector<std::string>* plan) {
    std::vector<std::string> problems;
    rooms = 0;
    // The resolver is shared by the whole process, so the caller's is remembered here and put back
    // before returning.
    auto previous = SceneAssets::sharedResolver();
    SceneAssets::SetResolver(std::make_shared<FileAssetResolver>(assetsRoot));
    Storage::SetAssetsRoot(assetsRoot);

    std::vector<LevelData> rows;
    const std::string table = assetsRoot + "/Resources/Config/LevelConfig.json";
    auto text = File::ReadAllText(table);
    // The run goes on with an empty list: the map is still read, and each room scene found in the
    // folder is then reported as having no row.
    if (!text) {
        problems.push_back("level table (Resources/Config/LevelConfig.json): cannot be read");
    } else if (JsonStatus status = LevelDataCfg::ParseTable(*text, rows); !status) {
        problems.push_back("level table (Resources/Config/LevelConfig.json): " + status.error);
    }
    // ReadMap runs before CheckRows starts, as its argument, so findings about the map stand ahead
    // of those about rows.
    CheckRows(rows, ReadMap(assetsRoot, problems), problems);

    std::set<std::string> named;
    for (const LevelData& row : rows) {
        named.insert(row.LevelScene);
        const std::string path = assetsRoot + "/scenes/" + row.LevelScene + ".json";
        // A row whose scene file does not exist is no finding and is not counted in `rooms`.
        if (row.LevelScene.empty() || !File::Exists(path)) continue;  // not built yet
        ++rooms;
        CheckRoomScene(path, row, problems, plan);
    }
    // A room scene the table does not name is a room no player reaches.
    std::error_code ec;
    // With the error code a scenes folder that cannot be opened gives an empty walk instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(assetsRoot + "/scenes", ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string scene = entry.path().stem().string();
        if (named.count(scene)) continue;
        auto body = File::ReadAllText(entry.path());
        // Searches the text for the quoted component name instead of building the scene, so other
        // files in the folder, such as the map, are passed over cheaply, and a room that would not
        // build is still found.
        if (body && body->find("\"CurrentLevelSaver\"") != std::string::npos)
            problems.push_back("room scene '" + scene + "': has no row in the level table");
    }
    SceneAssets::SetResolver(previous);
    return problems;
}

}  // namespace th
