/*
 * Describes off-screen targets by size and depth, while reading or freeing their pixels goes
 * through the current render device. One static pool holds the active target and the spare
 * temporaries, and an engine reset empties both. A temporary leaves the pool when handed out and
 * returns through ReleaseTemporary.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"

namespace th {

namespace {

struct Pool {
    RenderTexture* active = nullptr;
    std::vector<std::shared_ptr<RenderTexture>> free;
};

Pool& ThePool() {
    static Pool pool;
    // The static initialiser runs once, so the reset hook is added a single time however often the
    // pool is fetched.
    static bool hooked = [] {
        Engine::AddResetHook([] {
            pool.active = nullptr;
            pool.free.clear();
        });
        return true;
    }();
    (void)hooked;
    return pool;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depth_(depthBits) {}

void RenderTexture::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    ++version_;
}

RenderTexture* RenderTexture::active() {
    return ThePool().active;
}

void RenderTexture::SetActive(RenderTexture* rt) {
    ThePool().active = rt;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    auto& pool = ThePool().free;
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        // Only an exact match is reused, and nothing here clears it, so draw over the whole target
        // before reading it.
        if ((*it)->width() == width && (*it)->height() == height && (*it)->depth() == depthBits) {
            auto rt = *it;
            pool.erase(it);
            return rt;
        }
    }
    auto rt = std::make_shared<RenderTexture>(width, height, depthBits);
    rt->antiAliasing = 1;
    return rt;
}

void RenderTexture::Release() {
    if (RenderDevice* device = Graphics::device()) device->ReleaseTarget(*this);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    if (!rt) return;
    auto& pool = ThePool();
    // The active pointer does not own its target, so it is cleared before the pool can drop the
    // last reference.
    if (pool.active == rt.get()) pool.active = nullptr;
    // Releasing twice must not list a target twice, or two callers could be handed the same one.
    if (std::find(pool.free.begin(), pool.free.end(), rt) == pool.free.end()) pool.free.push_back(rt);
    // A handful of spare targets is plenty; drop the oldest.
    if (pool.free.size() > 8) pool.free.erase(pool.free.begin());
}

std::shared_ptr<Texture2D> RenderTexture::ToTexture2D() const {
    auto tex = std::make_shared<Texture2D>(width_, height_);
    std::vector<uint8_t> rgba;
    RenderDevice* device = Graphics::device();
    // With no device or a failed read, the texture still comes back at the target's size, just
    // without the image.
    if (device && device->ReadPixels(this, 0, 0, width_, height_, rgba)) tex->LoadRawData(std::move(rgba));
    return tex;
}

}  // namespace th
