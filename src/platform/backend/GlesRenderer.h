#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/GlProgram.h"
#include "platform/backend/GlTarget.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderDevice.h"

namespace th {

class Camera;
class Canvas;
class Material;
class Mesh;
class Object;
class ParticleSystemRenderer;
class Renderer;
class Texture2D;
class UiRenderer;
struct ObjectHandle;

// The OpenGL ES 3.0 renderer: every enabled camera by depth into its target (the screen is an
// off-screen multisampled target, shown by Present), opaque queues front to back, contact shadows,
// transparent queues (sprites and particles too) back to front, outlines, the camera's canvases and
// their particles, then screen overlays (the UI) and theirs. Needs a current context for its whole life.
class GlesRenderer : public RenderDevice {
public:
    struct QuadVertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
    };
    // Null, with `error` set, when the shaders do not build.
    static std::unique_ptr<GlesRenderer> Create(std::string& error);
    ~GlesRenderer() override;

    std::string name() const override { return "GLES3"; }
    void RenderFrame() override;
    void RenderCamera(Camera& camera) override;
    bool ReadPixels(const RenderTexture* source, int x, int y, int w, int h,
                    std::vector<uint8_t>& rgba) override;
    void Blit(const RenderTexture* source, const RenderTexture* dest) override;
    void ReleaseTarget(const RenderTexture& target) override;

    // Copies the finished screen into the bound window's default framebuffer.
    void Present(int framebufferWidth, int framebufferHeight);
    // Into a frame of the window's framebuffer (from its bottom-left), the rest cleared to black.
    void Present(int framebufferWidth, int framebufferHeight, int x, int y, int width, int height);
    // Waits until every frame asked for is drawn. Without a window nothing else waits (no swap),
    // and a software rasterizer would queue the next frame's binned triangles beside this one's.
    void FinishFrame();
    int samples = 4;

    // Tinted textured quads (null texture = white) in the space `matrix` maps to clip space, alpha
    // blended into the bound target without writing depth (testing it when asked): the UI's path.
    void DrawQuads(const Texture2D* texture, const std::vector<QuadVertex>& vertices, const Matrix4x4& matrix,
                   bool depthTest);

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int shadows = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct GpuMesh;
    struct GpuTexture;
    struct GpuTarget;
    struct DrawItem;

    GlesRenderer() = default;
    bool Init(std::string& error);
    GpuMesh* MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture2D* texture);
    void Upload(const Texture2D& texture);
    // Binds the texture (white when null) to unit 0 and tells `program` how to sample its format.
    void BindTexture(GlProgram& program, const Texture2D* texture);
    GlTarget* TargetFor(const RenderTexture* rt);
    GlTarget& ScreenTarget();
    void Sweep();
    void DrawCamera(Camera& camera, GlTarget& target);
    void DrawItems(std::vector<DrawItem>& items, const Camera& camera, const Matrix4x4& viewProj);
    void DrawContactShadows(const Camera& camera, const std::vector<Renderer*>& visible,
                            const Matrix4x4& viewProj);
    void DrawOutlines(const std::vector<DrawItem>& items, const Matrix4x4& viewProj, float vpWidth,
                      float vpHeight);
    void ApplyMaterialState(const Material& m, bool cull);
    static bool DrawsParticles(const ParticleSystemRenderer& r);
    static Canvas* CanvasOfParticles(const ParticleSystemRenderer& r);
    void DrawParticles(const ParticleSystemRenderer& r, const Material& m, const Matrix4x4& viewProj,
                       Vector3 right, Vector3 up, Vector3 forward, bool depthTest);
    void DrawCanvasParticles(const Camera* camera, const Matrix4x4& matrix);

    GlProgram meshProgram_, outlineProgram_, flatProgram_, quadProgram_;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint whiteTexture_ = 0, shadowTexture_ = 0;
    GlTarget screen_;
    std::unordered_map<int64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<int64_t, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_map<int64_t, std::unique_ptr<GpuTarget>> targets_;
    std::unique_ptr<UiRenderer> ui_;
    Stats stats_;
};

}  // namespace th
