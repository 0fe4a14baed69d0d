/*
 * Draws the scene with OpenGL ES: meshes, sprites, particles, contact shadows, outlines and
 * canvases, into the screen's own target or a render texture. RenderFrame runs the cameras through
 * DrawCamera, which culls by layer, sorts what is left into draw items and issues the passes in a
 * fixed order, then puts overlay canvases on top and resolves. GPU copies of meshes, textures and
 * targets are made on first use, cached by instance id, refreshed when the source's version or
 * size changes, and dropped by Sweep once the source object is gone. Present copies the screen
 * target to the window.
 */
#include "platform/backend/GlesRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/backend/GlesShaders.h"
#include "platform/backend/UiRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"

namespace th {

namespace {

// Colours go to the renderer as the 8-bit channels meshes keep (normalised by the vertex fetch).
struct MeshVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
    float smooth[3];
};

GLenum ToGl(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// Compare-function numbers as materials store them in "_ZTest".
GLenum DepthFunc(int zTest) {
    switch (zTest) {
        case 1:
            return GL_NEVER;
        case 2:
            return GL_LESS;
        case 3:
            return GL_EQUAL;
        case 5:
            return GL_GREATER;
        case 6:
            return GL_NOTEQUAL;
        case 7:
            return GL_GEQUAL;
        case 8:
            return GL_ALWAYS;
        // Covers 4 as well as any unlisted number, so an odd value still gives the usual depth
        // test.
        default:
            return GL_LEQUAL;
    }
}

bool IsOutlineShader(const Material& m) {
    return m.shaderName() == Outline::kMaskShader || m.shaderName() == Outline::kFillShader;
}

void NormalMatrix(const Matrix4x4& model, float out[9]) {
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale: with
    // a model scale of (2, 1, 1) the x part is multiplied by 0.5. The result is written column by
    // column, as the uniform upload without transposing expects.
    Matrix4x4 n = model.inverse().transpose();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = n(r, c);
}

// Averaged normals of vertices that share a position, so the widened outline has no cracks at the
// hard edges of flat-shaded meshes.
std::vector<Vector3> SmoothNormals(const Mesh& mesh) {
    std::map<std::tuple<long, long, long>, Vector3> sum;
    // Positions are rounded to steps of 0.0001 so that tiny float differences still meet: x of
    // 0.50001 and 0.50004 both give 5000.
    auto key = [](Vector3 p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        sum[key(mesh.vertices[i])] += n;
    }
    std::vector<Vector3> out(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        out[i] = sum[key(mesh.vertices[i])].normalized();
    return out;
}

// A soft rounded-square blob: the contact shadow's shape, stretched over each footprint.
std::vector<uint8_t> ShadowBlob(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size * size) * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            // Exponent 3 lies between a circle (2) and a square, which rounds the corners softly.
            // Alpha is full up to d = 0.45, falls along a smoothstep and reaches 0 at d = 1; at d
            // = 0.725, t is 0.5, a is 0.5 and the byte is about 128.
            float d = std::pow(std::pow(std::fabs(u), 3.0f) + std::pow(std::fabs(v), 3.0f), 1.0f / 3.0f);
            float t = std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
            float a = 1.0f - t * t * (3.0f - 2.0f * t);
            px[static_cast<size_t>(y * size + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    return px;
}

}  // namespace

// One mesh's buffers on the GPU. The handle tells Sweep when the mesh is gone; version is that of
// the last upload. The destructor calls GL, so a context must be current when an entry is erased.
struct GlesRenderer::GpuMesh {
    std::shared_ptr<ObjectHandle> handle;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    ~GpuMesh() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
    }
};

struct GlesRenderer::GpuTexture {
    std::shared_ptr<ObjectHandle> handle;
    uint64_t version = 0;
    GLuint id = 0;
    ~GpuTexture() {
        if (id) glDeleteTextures(1, &id);
    }
};

struct GlesRenderer::GpuTarget {
    std::shared_ptr<ObjectHandle> handle;
    GlTarget target;
};

// One renderer with one of its materials. The pointers are borrowed, and the items live for a
// single DrawCamera call.
struct GlesRenderer::DrawItem {
    Renderer* renderer = nullptr;
    Material* material = nullptr;
    const Mesh* mesh = nullptr;  // null for sprites and particles
    const ParticleSystemRenderer* particles = nullptr;
    int subMesh = 0;
    Matrix4x4 model;
    float depth = 0.0f;  // along the camera's view
    int queue = 0;
    int order = 0;
};

std::unique_ptr<GlesRenderer> GlesRenderer::Create(std::string& error) {
    std::unique_ptr<GlesRenderer> r(new GlesRenderer());
    if (!r->Init(error)) return nullptr;
    return r;
}

bool GlesRenderer::Init(std::string& error) {
    if (!meshProgram_.Build(gles::kMeshVertex, gles::kMeshFragment, error) ||
        !outlineProgram_.Build(gles::kOutlineVertex, gles::kFlatFragment, error) ||
        !flatProgram_.Build(gles::kMeshVertex, gles::kFlatFragment, error) ||
        !quadProgram_.Build(gles::kQuadVertex, gles::kQuadFragment, error))
        return false;
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    // The vertex array remembers the buffer and layout, so later draws only refill quadVbo_ and
    // bind quadVao_. Locations 0, 2 and 3 carry position, uv and colour, the same numbers meshes
    // use, with 1 left for normals.
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, r)));
    glBindVertexArray(0);

    // TextureFor returns this when there is no texture, so sampling gives 1 in each channel.
    // Nearest filtering matters: the default minifying filter wants mipmaps, and without them the
    // texture would be incomplete.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const int blob = 64;
    std::vector<uint8_t> px = ShadowBlob(blob);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, blob, blob, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ui_ = std::make_unique<UiRenderer>(*this);
    return true;
}

GlesRenderer::~GlesRenderer() {
    ui_.reset();
    meshes_.clear();
    textures_.clear();
    targets_.clear();
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

// --- resources --------------------------------------------------------------------------------

GlesRenderer::GpuMesh* GlesRenderer::MeshFor(const Mesh& mesh) {
    // An empty slot is created on first lookup and filled below. The entry is owned by the map, so
    // the returned pointer is good only until Sweep removes it.
    auto& slot = meshes_[mesh.GetInstanceID()];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->handle = mesh.handle();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
    }
    // An unchanged mesh leaves here; smoothing and uploading run again only for a new version, so
    // mesh edits must change the version to be seen.
    if (slot->version == mesh.version()) return slot.get();
    slot->version = mesh.version();
    std::vector<Vector3> smooth = SmoothNormals(mesh);
    std::vector<MeshVertex> verts(mesh.vertices.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        MeshVertex& v = verts[i];
        Vector3 p = mesh.vertices[i];
        // Short or absent attribute arrays are padded per vertex with an up normal, zero uv and
        // white, so a mesh with 4 vertices and 2 colours gets white on the last two.
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2::zero();
        Color32 c = i < mesh.colors.size() ? mesh.colors[i] : Color32::white();
        v = {{p.x, p.y, p.z},
             {n.x, n.y, n.z},
             {uv.x, uv.y},
             {c.r, c.g, c.b, c.a},
             {smooth[i].x, smooth[i].y, smooth[i].z}};
    }
    // Bound before the index buffer, because the element buffer binding is stored in the vertex
    // array.
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    auto attrib = [&](GLuint loc, GLint n, size_t offset, GLenum type = GL_FLOAT) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, type == GL_FLOAT ? GL_FALSE : GL_TRUE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(MeshVertex, pos));
    attrib(1, 3, offsetof(MeshVertex, normal));
    attrib(2, 2, offsetof(MeshVertex, uv));
    attrib(3, 4, offsetof(MeshVertex, color), GL_UNSIGNED_BYTE);
    attrib(4, 3, offsetof(MeshVertex, smooth));
    glBindVertexArray(0);
    return slot.get();
}

GLuint GlesRenderer::TextureFor(const Texture2D* texture) {
    if (!texture) return whiteTexture_;
    auto& slot = textures_[texture->GetInstanceID()];
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        slot->handle = texture->handle();
        glGenTextures(1, &slot->id);
    }
    glBindTexture(GL_TEXTURE_2D, slot->id);
    if (slot->version != texture->version()) {
        slot->version = texture->version();
        Upload(*texture);
    }
    return slot->id;
}

void GlesRenderer::Upload(const Texture2D& texture) {
    // Textures are owned mutable; the upload may repaint or release their CPU copy without changing
    // what they show.
    auto& t = const_cast<Texture2D&>(texture);
    // PrepareUpload has to precede the reads of format, size and data below, and FinishUpload has
    // to wait until glTexImage2D has copied the pixels.
    t.PrepareUpload();
    // Rows are tightly packed. With the default alignment of 4, an Alpha8 image 5 pixels wide
    // would be read as 8 bytes per row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One-channel images sample as (a, 0, 0, 1); the shaders turn them into white with that alpha
    // (WebGL has no texture swizzle).
    bool alpha = t.format() == TextureFormat::Alpha8;
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, t.rawData().data());
    // Only trilinear textures get mipmaps, made from the level just uploaded; the mipmap filter
    // chosen below needs them. Point gives nearest both ways, and other modes give linear.
    bool mip = t.filterMode == FilterMode::Trilinear;
    if (mip) glGenerateMipmap(GL_TEXTURE_2D);
    GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mip ? GL_LINEAR_MIPMAP_LINEAR : mag;
    GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.FinishUpload();
}

// Binds to the active unit and sets a uniform, so program must be the one in use. The flag is set
// on every bind, since an Alpha8 texture before this one would leave it at 1.
void GlesRenderer::BindTexture(GlProgram& program, const Texture2D* texture) {
    glBindTexture(GL_TEXTURE_2D, TextureFor(texture));
    bool alpha = texture && texture->format() == TextureFormat::Alpha8;
    glUniform1i(program.Uniform("uAlphaOnly"), alpha ? 1 : 0);
}

GlTarget* GlesRenderer::TargetFor(const RenderTexture* rt) {
    if (!rt) return &ScreenTarget();
    auto& slot = targets_[rt->GetInstanceID()];
    if (!slot) {
        slot = std::make_unique<GpuTarget>();
        slot->handle = rt->handle();
    }
    // Checked at each lookup, so a change of size, antiAliasing or depth takes effect here;
    // reallocating drops the old image and clears drawn.
    slot->target.Ensure(rt->width(), rt->height(), rt->antiAliasing, rt->depth() > 0);
    return &slot->target;
}

GlTarget& GlesRenderer::ScreenTarget() {
    screen_.Ensure(Screen::width(), Screen::height(), samples);
    return screen_;
}

void GlesRenderer::Sweep() {
    // The handle outlives the object and its object pointer is null once that is gone, so entries
    // can be tested without touching the source.
    auto dead = [](const auto& entry) { return !entry.second->handle || !entry.second->handle->object; };
    std::erase_if(meshes_, dead);
    std::erase_if(textures_, dead);
    std::erase_if(targets_, dead);
}

// --- frames -----------------------------------------------------------------------------------

void GlesRenderer::RenderFrame() {
    Sweep();
    // Canvases laid out for this frame's changes, whatever ran before the draw.
    Canvas::ForceUpdateCanvases();
    stats_ = {};
    GlTarget& screen = ScreenTarget();
    std::vector<Camera*> cameras = Camera::allCameras();
    bool screenCleared = false;
    for (Camera* cam : cameras) {
        GlTarget* target = TargetFor(cam->targetTexture.get());
        if (target == &screen) screenCleared = true;
        DrawCamera(*cam, *target);
        // Render textures are resolved as soon as their camera is done; the screen waits until the
        // overlays are in, so it is resolved once.
        if (target != &screen) target->Resolve();
    }
    if (!screenCleared) {
        // No camera draws to the screen: show a plain backdrop rather than last frame's image.
        screen.BindForDrawing();
        glViewport(0, 0, screen.width(), screen.height());
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // Overlay canvases over everything.
    screen.BindForDrawing();
    glViewport(0, 0, screen.width(), screen.height());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    ui_->DrawOverlays(screen.width(), screen.height());
    // A null camera selects overlay canvases. The matrix maps x and y from 0 to the screen size in
    // pixels, and its wide depth range leaves room for particles at differing z.
    DrawCanvasParticles(nullptr, Matrix4x4::Ortho(0, static_cast<float>(screen.width()), 0,
                                                  static_cast<float>(screen.height()), -10000.0f, 10000.0f));
    screen.Resolve();
    screen.drawn = true;
}

void GlesRenderer::RenderCamera(Camera& camera) {
    GlTarget* target = TargetFor(camera.targetTexture.get());
    DrawCamera(camera, *target);
    target->Resolve();
}

void GlesRenderer::DrawCamera(Camera& camera, GlTarget& target) {
    ++stats_.cameras;
    target.BindForDrawing();
    target.drawn = true;
    Rect px = camera.pixelRect();
    auto vx = static_cast<GLint>(std::lround(px.x)), vy = static_cast<GLint>(std::lround(px.y));
    auto vw = static_cast<GLsizei>(std::lround(px.width)), vh = static_cast<GLsizei>(std::lround(px.height));
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    // The viewport alone does not limit glClear, so the scissor keeps a camera with a partial
    // rectangle from wiping its neighbours.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    // Clears obey the write masks; a depth or stencil mask left closed by earlier drawing would
    // keep old values in place.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    switch (camera.clearFlags) {
        // Skybox is cleared like a solid colour. Depth keeps the colours already there, so a
        // second camera can draw over the first; Nothing keeps depth too.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            Color bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    Matrix4x4 view = camera.worldToCameraMatrix();
    Matrix4x4 viewProj = camera.projectionMatrix() * view;
    std::vector<Renderer*> visible;
    std::vector<DrawItem> opaque, transparent, outlines;
    for (Renderer* r : Renderer::allEnabled()) {
        if (!r->isActiveAndEnabled()) continue;
        if ((camera.cullingMask & (1u << (r->gameObject()->layer() & 31))) == 0) continue;
        const Mesh* mesh = nullptr;
        const ParticleSystemRenderer* particles = nullptr;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            mesh = mr->mesh();
            if (!mesh || mesh->indices.empty()) continue;
        } else if (auto* pr = dynamic_cast<ParticleSystemRenderer*>(r)) {
            // Particles under a canvas are drawn with that canvas (DrawCanvasParticles).
            if (!DrawsParticles(*pr) || CanvasOfParticles(*pr)) continue;
            particles = pr;
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r); !sr || !sr->sprite) {
            continue;
        }
        // Reached only with something to draw. DrawContactShadows relies on this: each
        // MeshRenderer in the list has a mesh.
        visible.push_back(r);
        DrawItem base;
        base.renderer = r;
        base.mesh = mesh;
        base.particles = particles;
        base.model = r->transform()->localToWorldMatrix();
        // View space looks down negative z, so the sign is flipped: a centre at z = -8 has depth
        // 8, and larger means farther.
        base.depth = -view.MultiplyPoint3x4(r->bounds().center).z;
        base.order = r->sortingOrder;
        const auto& mats = r->sharedMaterials();
        int subCount = mesh ? mesh->subMeshCount() : 1;
        for (size_t i = 0; i < mats.size(); ++i) {
            if (!mats[i]) continue;
            DrawItem item = base;
            item.material = mats[i].get();
            // Extra materials go to the last submesh: three materials on two submeshes draw 0, 1
            // and 1.
            item.subMesh = std::min(static_cast<int>(i), subCount - 1);
            item.queue = item.material->renderQueue();
            if (IsOutlineShader(*item.material)) {
                // DrawOutlines uses item.mesh directly, so outline materials on sprites or
                // particles are dropped.
                if (mesh) outlines.push_back(item);
            } else if (item.material->isTransparentQueue()) {
                transparent.push_back(item);
            } else {
                opaque.push_back(item);
            }
        }
    }
    // Near first, so that hidden fragments behind fail the depth test early. The stable sort keeps
    // the renderers' order between equals.
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.depth < b.depth;
    });
    // Blending needs far surfaces first: within one queue and sorting order, depth 8 is drawn
    // before depth 3. sortingOrder outranks distance.
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // every mesh winds clockwise seen from the front
    // Shadows go after the opaque items because they are tested against their depth, and before
    // the transparent ones so that those blend over them. Outlines, canvases and canvas particles
    // follow in that order on top.
    DrawItems(opaque, camera, viewProj);
    DrawContactShadows(camera, visible, viewProj);
    DrawItems(transparent, camera, viewProj);
    if (camera.drawOutlines) DrawOutlines(outlines, viewProj, static_cast<float>(vw), static_cast<float>(vh));
    glDisable(GL_CULL_FACE);
    ui_->DrawForCamera(camera, viewProj);
    DrawCanvasParticles(&camera, viewProj);

    // Left on, the scissor would also clip the blit in Resolve; a closed depth mask would block
    // the next depth clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void GlesRenderer::ApplyMaterialState(const Material& m, bool cull) {
    if (m.blends()) {
        glEnable(GL_BLEND);
        glBlendFunc(ToGl(m.srcBlend()), ToGl(m.dstBlend()));
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(m.zWrite() ? GL_TRUE : GL_FALSE);
    // _ZTest is optional and falls back to less-or-equal. It is set for each material, so one
    // item's choice does not carry over to the next.
    glDepthFunc(m.HasProperty("_ZTest") ? DepthFunc(m.GetInt("_ZTest")) : GL_LEQUAL);
    if (cull) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void GlesRenderer::DrawItems(std::vector<DrawItem>& items, const Camera& camera, const Matrix4x4& viewProj) {
    Vector3 toLight, lightColor;
    if (Light* l = Light::mainDirectional()) {
        // The light shines along its forward axis, and shading wants the direction back towards
        // it. Intensity scales the colour without a cap: (1, 0.5, 0) at 2 becomes (2, 1, 0).
        toLight = -l->transform()->forward();
        lightColor = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
    } else {
        toLight = -RenderSettings::defaultLightDirection.normalized();
        Color c = RenderSettings::defaultLightColor;
        lightColor = {c.r, c.g, c.b};
    }
    Vector3 toViewer = -camera.transform()->forward();
    Color sky = RenderSettings::ambientSkyColor, ground = RenderSettings::ambientGroundColor;

    meshProgram_.Use();
    // Uniform values stay with their program, so these are set once and survive the switches to
    // the quad program inside the loop; only Use has to be called on the way back.
    glUniformMatrix4fv(meshProgram_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.e);
    glUniform3f(meshProgram_.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(meshProgram_.Uniform("uLightColor"), lightColor.x, lightColor.y, lightColor.z);
    glUniform3f(meshProgram_.Uniform("uSky"), sky.r, sky.g, sky.b);
    glUniform3f(meshProgram_.Uniform("uGround"), ground.r, ground.g, ground.b);
    glUniform3f(meshProgram_.Uniform("uToViewer"), toViewer.x, toViewer.y, toViewer.z);
    glUniform1i(meshProgram_.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);

    for (DrawItem& item : items) {
        const Material& m = *item.material;
        if (item.particles) {
            Transform* eye = camera.transform();
            DrawParticles(*item.particles, m, viewProj, eye->right(), eye->up(), eye->forward(), true);
            meshProgram_.Use();
            continue;
        }
        if (!item.mesh) {
            // A sprite: one tinted quad in the object's plane.
            auto* sr = static_cast<SpriteRenderer*>(item.renderer);
            Vector3 c[4];
            sr->LocalCorners(c);
            Rect uv = sr->sprite->uvRect();
            Color tint = sr->color * m.color;
            // Corner k takes us[k] and vs[k]: min-min, min-max, max-max, max-min. LocalCorners
            // must give the corners in that order, and the two triangles share the diagonal from 0
            // to 2.
            float us[4] = {uv.xMin(), uv.xMin(), uv.xMax(), uv.xMax()};
            float vs[4] = {uv.yMin(), uv.yMax(), uv.yMax(), uv.yMin()};
            std::vector<QuadVertex> quad;
            for (int k : {0, 1, 2, 0, 2, 3})
                quad.push_back({c[k].x, c[k].y, c[k].z, us[k], vs[k], tint.r, tint.g, tint.b, tint.a});
            ApplyMaterialState(m, false);
            // A texture on the material replaces the sprite's, but the uv rectangle is still the
            // sprite's.
            const Texture2D* tex = m.mainTexture ? m.mainTexture.get() : sr->sprite->texture().get();
            quadProgram_.Use();
            glUniformMatrix4fv(quadProgram_.Uniform("uMatrix"), 1, GL_FALSE, (viewProj * item.model).e);
            glUniform1i(quadProgram_.Uniform("uTex"), 0);
            BindTexture(quadProgram_, tex);
            glBindVertexArray(quadVao_);
            glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.size() * sizeof(QuadVertex)),
                         quad.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++stats_.drawCalls;
            meshProgram_.Use();
            continue;
        }
        GpuMesh* gpu = MeshFor(*item.mesh);
        Mesh::SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
        if (sub.indexCount == 0) continue;
        ApplyMaterialState(m, true);
        float normalMatrix[9];
        NormalMatrix(item.model, normalMatrix);
        glUniformMatrix4fv(meshProgram_.Uniform("uModel"), 1, GL_FALSE, item.model.e);
        glUniformMatrix3fv(meshProgram_.Uniform("uNormalMatrix"), 1, GL_FALSE, normalMatrix);
        // Without blending, alpha is forced to 1, so a material colour with alpha 0.3 does not
        // carry that into an opaque draw.
        glUniform4f(meshProgram_.Uniform("uColor"), m.color.r, m.color.g, m.color.b,
                    m.blends() ? m.color.a : 1.0f);
        glUniform1i(meshProgram_.Uniform("uLit"), m.lit() ? 1 : 0);
        glUniform1i(meshProgram_.Uniform("uAlphaTest"), m.alphaTest() ? 1 : 0);
        glUniform1f(meshProgram_.Uniform("uCutoff"), m.alphaCutoff());
        glUniform1i(meshProgram_.Uniform("uPremultiply"), m.premultiplyAlpha() ? 1 : 0);
        glUniform1f(meshProgram_.Uniform("uGloss"), m.GetFloat("_Glossiness"));
        glUniform1f(meshProgram_.Uniform("uEmission"), m.GetFloat("_Emission"));
        BindTexture(meshProgram_, m.mainTexture.get());
        glBindVertexArray(gpu->vao);
        // The offset is in bytes: a submesh starting at index 36 begins at 144.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(sub.indexStart) * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
}

// Places a dark soft quad under each mesh renderer with contactShadow set, on the highest box top
// found beneath its centre. Boxes of visible meshes act as the ground, so things culled from this
// camera receive no shadow. The quads go out together in one draw call.
void GlesRenderer::DrawContactShadows(const Camera& camera, const std::vector<Renderer*>& visible,
                                      const Matrix4x4& viewProj) {
    (void)camera;
    float strength = RenderSettings::contactShadowStrength;
    if (strength <= 0.0f) return;
    // Surfaces things can stand on: every part box of every visible mesh.
    struct Surface {
        Bounds box;
        const Renderer* owner;
    };
    std::vector<Surface> surfaces;
    for (Renderer* r : visible) {
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        if (!mr) continue;
        const Mesh* mesh = mr->mesh();
        const Matrix4x4& m = r->transform()->localToWorldMatrix();
        // A mesh with part boxes offers each as its own surface, so something can rest on a low
        // part of a tall mesh; without them the whole box counts.
        if (mesh->partBounds.empty()) {
            surfaces.push_back({RenderMath::TransformBounds(m, mesh->bounds()), r});
        } else {
            for (const Bounds& b : mesh->partBounds)
                surfaces.push_back({RenderMath::TransformBounds(m, b), r});
        }
    }
    std::vector<QuadVertex> quads;
    for (Renderer* r : visible) {
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        if (!mr || !r->contactShadow) continue;
        Bounds world = r->bounds();
        float bottom = world.min().y;
        float cx = world.center.x, cz = world.center.z;
        float top = -1e30f;
        for (const Surface& s : surfaces) {
            if (s.owner == r) continue;
            Vector3 mn = s.box.min(), mx = s.box.max();
            if (cx < mn.x || cx > mx.x || cz < mn.z || cz > mx.z) continue;
            // The 0.02 allows for an object sunk slightly into its support: with bottom at 1.0, a
            // top of 1.01 counts and 1.05 does not. The highest match wins.
            if (mx.y <= bottom + 0.02f && mx.y > top) top = mx.y;
        }
        if (top < -1e29f) continue;  // nothing below to land on
        float gap = bottom - top;
        // Fades with height: a gap of 0 gives 1, 0.75 gives 0.5, and from 1.5 up there is no
        // shadow.
        float fade = std::clamp(1.0f - gap / 1.5f, 0.0f, 1.0f);
        if (fade <= 0.0f) continue;
        // The footprint of the object's own box, turned with it, grown a little (more when higher).
        const Bounds& local = mr->mesh()->bounds();
        const Matrix4x4& m = r->transform()->localToWorldMatrix();
        Vector3 lmin = local.min(), lmax = local.max();
        // With a gap of 0.5, grow is 0.45; an x extent of 0.5 then gains 0.325 on each side. These
        // are local units, so the object's scale applies to them as well.
        float grow = 0.3f + gap * 0.3f;
        Vector3 ext = local.extents;
        float gx = ext.x * grow + 0.1f, gz = ext.z * grow + 0.1f;
        Vector3 corners[4] = {{lmin.x - gx, lmin.y, lmin.z - gz},
                              {lmin.x - gx, lmin.y, lmax.z + gz},
                              {lmax.x + gx, lmin.y, lmax.z + gz},
                              {lmax.x + gx, lmin.y, lmin.z - gz}};
        float us[4] = {0, 0, 1, 1}, vs[4] = {0, 1, 1, 0};
        float a = strength * fade;
        for (int k : {0, 1, 2, 0, 2, 3}) {
            // Only x and z of the turned corner are kept. The height is the surface's top plus
            // 0.004, so the quad lies flat even under a tilted object.
            Vector3 w = m.MultiplyPoint3x4(corners[k]);
            quads.push_back({w.x, top + 0.004f, w.z, us[k], vs[k], 0.12f, 0.08f, 0.10f, a});
        }
        ++stats_.shadows;
    }
    if (quads.empty()) return;
    quadProgram_.Use();
    glUniformMatrix4fv(quadProgram_.Uniform("uMatrix"), 1, GL_FALSE, viewProj.e);
    glUniform1i(quadProgram_.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Set by hand because shadowTexture_ is bound without BindTexture, and an earlier draw may
    // have left the flag at 1.
    glUniform1i(quadProgram_.Uniform("uAlphaOnly"), 0);
    glEnable(GL_BLEND);
    // The zero and one factors leave the target's alpha untouched while colour darkens by the
    // shadow's alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Shadows are tested against depth but do not write it, so overlapping ones do not hide each
    // other or later transparent items. The polygon offset pulls them towards the viewer, on top
    // of the 0.004 lift, against flicker with the surface.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(QuadVertex)), quads.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size()));
    ++stats_.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Works in two stages over the same items: mask materials write 1 into the stencil where their
// objects are, then fill materials draw the widened mesh where it is not 1. The mask stage must
// finish for every object first, so that no outline is painted over another marked object.
void GlesRenderer::DrawOutlines(const std::vector<DrawItem>& items, const Matrix4x4& viewProj, float vpWidth,
                                float vpHeight) {
    if (items.empty()) return;
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Mask: where the objects themselves are, whatever stands in front.
    flatProgram_.Use();
    glUniformMatrix4fv(flatProgram_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.e);
    // The mask stage touches nothing but the stencil; the always-pass depth test includes parts
    // hidden behind other things.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(0xFF);
    for (const DrawItem& item : items) {
        if (item.material->shaderName() != Outline::kMaskShader) continue;
        GpuMesh* gpu = MeshFor(*item.mesh);
        glUniformMatrix4fv(flatProgram_.Uniform("uModel"), 1, GL_FALSE, item.model.e);
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        ++stats_.drawCalls;
    }
    // Fill: the widened silhouette outside the mask.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    outlineProgram_.Use();
    glUniformMatrix4fv(outlineProgram_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.e);
    glUniform2f(outlineProgram_.Uniform("uViewport"), vpWidth, vpHeight);
    for (const DrawItem& item : items) {
        const Material& m = *item.material;
        if (m.shaderName() != Outline::kFillShader) continue;
        GpuMesh* gpu = MeshFor(*item.mesh);
        float normalMatrix[9];
        NormalMatrix(item.model, normalMatrix);
        // Each fill material decides how other geometry hides it: 8 shows the outline through
        // everything, 4 only where nothing nearer covers it.
        glDepthFunc(DepthFunc(m.GetInt("_ZTest")));
        if (m.color.a < 1.0f) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        glUniformMatrix4fv(outlineProgram_.Uniform("uModel"), 1, GL_FALSE, item.model.e);
        glUniformMatrix3fv(outlineProgram_.Uniform("uNormalMatrix"), 1, GL_FALSE, normalMatrix);
        glUniform1f(outlineProgram_.Uniform("uWidth"), m.GetFloat("_OutlineWidth"));
        glUniform4f(outlineProgram_.Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    // The stencil mask must be open for the clear to work. Clearing here keeps the marks from a
    // later pass on this target, such as a camera whose clear flags are Nothing.
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
}

// --- particles ---------------------------------------------------------------------------------

bool GlesRenderer::DrawsParticles(const ParticleSystemRenderer& r) {
    // Only the first particle renderer of an object draws its system.
    const ParticleSystem* ps = r.system();
    return ps && ps->isActiveAndEnabled() && ps->particleCount() > 0 &&
           r.gameObject()->GetComponent<ParticleSystemRenderer>() == &r;
}

Canvas* GlesRenderer::CanvasOfParticles(const ParticleSystemRenderer& r) {
    // A switched-off canvas shows nothing of its own; its particles then draw with the scene.
    Canvas* canvas = r.GetComponentInParent<Canvas>();
    // The nearest canvas decides whether it counts, but its root is returned, since draw order is
    // kept for roots. The scene pass takes systems that give null and the canvas pass the others,
    // so none is drawn in both.
    return canvas && canvas->isActiveAndEnabled() ? canvas->rootCanvas() : nullptr;
}

// Builds the system's billboards on the CPU, facing along the given axes, and draws them in one
// call. No model matrix is applied: viewProj multiplies the vertices directly, so the builder's
// output must be in the space that matrix expects.
void GlesRenderer::DrawParticles(const ParticleSystemRenderer& r, const Material& m,
                                 const Matrix4x4& viewProj, Vector3 right, Vector3 up, Vector3 forward,
                                 bool depthTest) {
    ParticleSystemRenderer::Picture pic = r.picture();
    std::vector<ParticleSystemRenderer::Vertex> built;
    r.BuildBillboards(right, up, forward, m.color, pic.uv, built);
    if (built.empty()) return;
    std::vector<QuadVertex> quads(built.size());
    for (size_t i = 0; i < built.size(); ++i) {
        const auto& v = built[i];
        quads[i] = {v.x, v.y, v.z, v.u, v.v, v.r, v.g, v.b, v.a};
    }
    // Has to run before the separate blend function below, which it would otherwise overwrite.
    ApplyMaterialState(m, false);
    // Colour blends as the material says; alpha accumulates coverage, as for the UI, so soft edges
    // never punch holes into the alpha of read-back images.
    if (m.blends())
        glBlendFuncSeparate(ToGl(m.srcBlend()), ToGl(m.dstBlend()), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    quadProgram_.Use();
    glUniformMatrix4fv(quadProgram_.Uniform("uMatrix"), 1, GL_FALSE, viewProj.e);
    glUniform1i(quadProgram_.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    BindTexture(quadProgram_, pic.texture.get());
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(QuadVertex)), quads.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
    // Depth testing and writing are restored because DrawItems may go on with meshes after this.
    // Blending stays as the material set it.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Particles of systems under canvases, over the canvases this pass has drawn: camera and world-space
// canvases seen by `camera`, or the overlay canvases when it is null (`matrix` then maps pixels).
// The game flies stars and coins over its HUD this way.
void GlesRenderer::DrawCanvasParticles(const Camera* camera, const Matrix4x4& matrix) {
    std::vector<Canvas*> roots = Canvas::RootCanvasesInDrawOrder();
    struct Item {
        const ParticleSystemRenderer* renderer;
        size_t canvasOrder;
    };
    std::vector<Item> items;
    for (Renderer* r : Renderer::allEnabled()) {
        auto* pr = dynamic_cast<ParticleSystemRenderer*>(r);
        if (!pr || !pr->isActiveAndEnabled() || !DrawsParticles(*pr)) continue;
        Canvas* canvas = CanvasOfParticles(*pr);
        if (!canvas) continue;
        RenderMode mode = canvas->effectiveRenderMode();
        if (!camera) {
            if (mode != RenderMode::ScreenSpaceOverlay) continue;
        } else {
            if (mode == RenderMode::ScreenSpaceOverlay) continue;
            // A camera-space canvas belongs to its worldCamera alone, while a world-space one is
            // open to any camera whose mask includes the layer.
            if (mode == RenderMode::ScreenSpaceCamera && canvas->worldCamera.get() != camera) continue;
            if ((camera->cullingMask & (1u << (pr->gameObject()->layer() & 31))) == 0) continue;
        }
        // A canvas not in the list gets index roots.size() and so sorts last.
        auto at = std::find(roots.begin(), roots.end(), canvas);
        items.push_back({pr, static_cast<size_t>(at - roots.begin())});
    }
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.canvasOrder != b.canvasOrder) return a.canvasOrder < b.canvasOrder;
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    });
    Vector3 right = Vector3::right(), up = Vector3::up(), forward = Vector3::forward();
    if (camera) {
        right = camera->transform()->right();
        up = camera->transform()->up();
        forward = camera->transform()->forward();
    }
    for (const Item& item : items) {
        const Material* m = item.renderer->sharedMaterial().get();
        if (!m) continue;
        // Overlays skip the depth test, since the depth left from the cameras has nothing to do
        // with pixel space.
        DrawParticles(*item.renderer, *m, matrix, right, up, forward, camera != nullptr);
    }
    glDisable(GL_BLEND);
}

// --- overlays, reads and copies ------------------------------------------------------------------

void GlesRenderer::DrawQuads(const Texture2D* texture, const std::vector<QuadVertex>& vertices,
                             const Matrix4x4& matrix, bool depthTest) {
    if (vertices.empty()) return;
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    quadProgram_.Use();
    glUniformMatrix4fv(quadProgram_.Uniform("uMatrix"), 1, GL_FALSE, matrix.e);
    glUniform1i(quadProgram_.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    BindTexture(quadProgram_, texture);
    // With the separate alpha factors, 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75; the colour
    // factors would give 0.25 + 0.25 = 0.5 and lose coverage.
    glEnable(GL_BLEND);
    // Colour blends normally; alpha accumulates coverage so read-back images keep a sensible alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

bool GlesRenderer::ReadPixels(const RenderTexture* source, int x, int y, int w, int h,
                              std::vector<uint8_t>& rgba) {
    // Null reads the screen. A size change makes this lookup reallocate and reset drawn, so the
    // call returns false until something is rendered or copied in again. The pixels come from the
    // resolved image.
    GlTarget* target = TargetFor(source);
    if (!target->drawn) return false;
    return target->Read(x, y, w, h, rgba);
}

void GlesRenderer::Blit(const RenderTexture* source, const RenderTexture* dest) {
    GlTarget* src = TargetFor(source);
    // Targets are held through pointers, so adding this entry does not move the one src points to.
    GlTarget* dst = TargetFor(dest);
    if (src == dst) return;
    // Both ends use the single-sample framebuffers, because a blit cannot stretch a multisampled
    // image or write into one. Sizes may differ; the image is stretched to fill dest.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src->resolveFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst->resolveFramebuffer());
    glBlitFramebuffer(0, 0, src->width(), src->height(), 0, 0, dst->width(), dst->height(),
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    dst->drawn = true;
}

void GlesRenderer::Present(int framebufferWidth, int framebufferHeight) {
    Present(framebufferWidth, framebufferHeight, 0, 0, framebufferWidth, framebufferHeight);
}

void GlesRenderer::Present(int framebufferWidth, int framebufferHeight, int x, int y, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.resolveFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Clears only when the picture leaves part of the window bare: 1440 wide at x = 240 in a 1920
    // window leaves bars of 240 on both sides, which would otherwise keep old pixels.
    if (x > 0 || y > 0 || width < framebufferWidth || height < framebufferHeight) {
        glViewport(0, 0, framebufferWidth, framebufferHeight);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, screen_.width(), screen_.height(), x, y, x + width, y + height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlesRenderer::ReleaseTarget(const RenderTexture& target) {
    // Frees the GPU side at once instead of at a later Sweep; using the render texture again
    // starts a new, undrawn target.
    targets_.erase(target.GetInstanceID());
}

void GlesRenderer::FinishFrame() {
    // Blocks until the driver has completed the commands issued so far.
    glFinish();
}

}  // namespace th
