/*
 * Checks what a camera's "targetTexture" field in a scene text turns into: a texture of the given
 * pixel size, or no texture for null or an absent field. Good values go through LoadScene and are
 * then written back through the camera's registered type. Bad values go through a helper that
 * builds a one-camera scene and hands back its errors. A scene's text has to be in the fixture's
 * resolver under "scene:" plus its name before it is loaded or built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/LifecycleHold.h"
#include "platform/serial/JsonWriter.h"

namespace th::test {
namespace {

// A camera's target texture given in a scene file by its pixel size.
class CameraTargetTextureTest : public SceneFixture {
protected:
    // Compares root names only, so a camera on a child object is not found. An inactive root such
    // as "Photo" still counts. The result is null when no root has the name or when the first
    // match has no Camera.
    static Camera* CameraOf(const char* name) {
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name() == name) return root->GetComponent<Camera>();
        return nullptr;
    }
    // Puts the given JSON in as the one component of a root named "Eye", which is why the expected
    // messages run "Case.json: Eye: Camera". The text under "scene:Case" is replaced on each call,
    // so a loop can reuse it.
    std::vector<SceneError> Errors(const std::string& camera) {
        resolver_->texts["scene:Case"] =
            R"({"objects": [{"name": "Eye", "components": [{"Camera": )" + camera + "}]}]}";
        std::vector<SceneError> errors;
        // Stays in force until the function returns, so it covers the whole build.
        LifecycleHold hold;
        EXPECT_FALSE(SceneFiles::Build("Case", errors));
        return errors;
    }
};

TEST_F(CameraTargetTextureTest, EachCameraGetsATextureOfItsOwnOrNone) {
    resolver_->texts["scene:Cameras"] = R"({"objects": [
        {"name": "Photo", "active": false, "components": [{"Camera": {
            "targetTexture": {"width": 640, "height": 480}, "drawOutlines": false}}]},
        {"name": "Thumb", "components": [{"Camera": {"targetTexture": {"width": 640, "height": 480}}}]},
        {"name": "Screen", "components": [{"Camera": {"targetTexture": null}}]},
        {"name": "Plain", "components": [{"Camera": {}}]}]})";
    ASSERT_TRUE(LoadScene("Cameras"));
    Camera* photo = CameraOf("Photo");
    Camera* thumb = CameraOf("Thumb");
    ASSERT_NE(photo, nullptr);
    ASSERT_NE(thumb, nullptr);
    ASSERT_NE(photo->targetTexture, nullptr);
    EXPECT_EQ(photo->targetTexture->width(), 640);
    EXPECT_EQ(photo->targetTexture->height(), 480);
    EXPECT_FLOAT_EQ(photo->aspect(), 4.0f / 3.0f) << "the camera frames its texture, not the screen";
    EXPECT_FALSE(photo->drawOutlines);
    EXPECT_TRUE(thumb->drawOutlines);
    // Both cameras ask for 640 by 480, so a texture shared by size would show up here as two equal
    // pointers.
    EXPECT_NE(thumb->targetTexture, photo->targetTexture) << "two cameras never draw into one texture";
    EXPECT_EQ(CameraOf("Screen")->targetTexture, nullptr);
    EXPECT_EQ(CameraOf("Plain")->targetTexture, nullptr);
    // Written back (the checker's tree of fields) as the file gives it.
    const ComponentType* type = ComponentRegistry::TypeOf(photo);
    ASSERT_NE(type, nullptr);
    Json fields;
    JsonContext context;
    type->WriteFields(photo, fields, context);
    EXPECT_EQ(JsonWriter::Write(fields["targetTexture"]), R"({"width":640,"height":480})");
    // Writes into the same fields object as before, so the null checked next has to replace the
    // earlier size.
    type->WriteFields(CameraOf("Plain"), fields, context);
    EXPECT_TRUE(fields["targetTexture"].is_null());
}

TEST_F(CameraTargetTextureTest, ASizeThatIsNotOneIsAnErrorNamingTheField) {
    struct Case {
        const char* camera;
        const char* message;
    };
    // Messages that end in a colon and a space fix the field but leave the wording after it open.
    const Case cases[] = {
        {R"({"targetTexture": {"width": 640}})",
         "Case.json: Eye: Camera.targetTexture.height: missing: a target texture needs both its width and "
         "its height"},
        {R"({"targetTexture": {"width": 0, "height": 480}})", "Case.json: Eye: Camera.targetTexture.width: "},
        {R"({"targetTexture": {"width": 640, "height": 5000}})",
         "Case.json: Eye: Camera.targetTexture.height: "},
        {R"({"targetTexture": {"width": 640, "height": 480, "depth": 24}})",
         "Case.json: Eye: Camera.targetTexture.depth: unknown field"},
        {R"({"targetTexture": "Ending"})",
         "Case.json: Eye: Camera.targetTexture: expected {\"width\", \"height\"} in pixels or null, got "
         "string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        std::vector<SceneError> errors = Errors(c.camera);
        // The size is asserted first because errors[0] is read next. A failure here leaves the
        // test, and the remaining cases do not run.
        ASSERT_EQ(errors.size(), 1u);
        const std::string text = errors[0].ToString();
        // Compares only as many characters as the expected message has, which makes it a prefix
        // check.
        EXPECT_EQ(text.substr(0, std::string(c.message).size()), c.message) << text;
    }
}

}  // namespace
}  // namespace th::test
