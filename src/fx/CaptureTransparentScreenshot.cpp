/*
 * Renders one camera into an off-screen texture on request and writes the picture out as a PNG.
 * Start joins the relative folder to the data folder and has to run before a capture, since the
 * file path is built on the result. Update only turns a key press into a capture. A capture checks
 * its settings, borrows the camera for a single render, hands it back with its former target, then
 * encodes and writes.
 */
#include "fx/CaptureTransparentScreenshot.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

TH_COMPONENT(CaptureTransparentScreenshot, cameraToUse, screenshotWidth, screenshotHeight, savePath);

std::string CaptureTransparentScreenshot::FileName(const std::tm& t) {
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 2 print as 2025-03.
    std::snprintf(name, sizeof name, "screenshot_%04d-%02d-%02d_%02d-%02d-%02d.png", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

void CaptureTransparentScreenshot::Start() {
    // The data folder is the one place a running game may write.
    savePath = Storage::persistentDataPath() + "/" + savePath;
    if (!File::DirectoryExists(savePath) && !File::CreateDirectories(savePath))
        Debug::LogWarning("Screenshot folder could not be made: " + savePath);
    gameObject()->SetActive(false);
}

void CaptureTransparentScreenshot::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) CaptureScreenshot();
}

std::string CaptureTransparentScreenshot::CaptureScreenshot() {
    if (!cameraToUse) {
        Debug::LogWarning("Screenshot: no camera to render");
        return {};
    }
    // Checked before the render texture is made, so a zero or negative side never reaches it.
    if (screenshotWidth <= 0 || screenshotHeight <= 0) {
        Debug::LogWarning("Screenshot: the picture size must be positive");
        return {};
    }
    Camera& camera = *cameraToUse;
    auto target = std::make_shared<RenderTexture>(screenshotWidth, screenshotHeight, 24);
    // The camera's own target is put back after the render; otherwise it would go on drawing into
    // this texture.
    std::shared_ptr<RenderTexture> previous = camera.targetTexture;
    camera.targetTexture = target;
    camera.Render();
    std::shared_ptr<Texture2D> image = target->ToTexture2D();  // RGBA: the background keeps its alpha
    camera.targetTexture = previous;
    target.reset();

    std::vector<uint8_t> png = ImageConversion::EncodeToPNG(*image);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string path = (std::filesystem::path(savePath) / FileName(local)).string();
    if (!File::WriteAllBytes(path, png)) {
        Debug::LogWarning("Screenshot could not be written: " + path);
        return {};
    }
    Debug::Log("Screenshot saved to " + path);
    return path;
}

}  // namespace th
