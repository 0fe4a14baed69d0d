/*
 * Builds a fixed showcase scene in code: a camera, a lit and furnished room, and a canvas laid
 * over it. DemoScene::Build makes the room from library models through Place, then BuildCanvas
 * stacks up the interface from Rect, which Picture and Label extend with an image or a text. The
 * light and the furniture hang under the root object, but the camera and the canvas are created
 * without a parent, so acting on the root does not reach them. The numbers and the progress shown
 * are fixed text and values, not game state.
 */
#include "game/render/DemoScene.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace th::app {

namespace {

// Returns null when the library gives no object for the model, so the bed and table pointers in
// the result can be null.
GameObject* Place(const char* model, Transform* parent, Vector3 position, float yaw = 0.0f) {
    GameObject* go = ModelLibrary::Instantiate(model, parent);
    if (!go) return nullptr;
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    return go;
}

const Color kInk = Color::FromBytes(0x5B, 0x3A, 0x29);

// One anchor is passed for both anchor corners, so the element keeps its given size instead of
// stretching with its parent.
RectTransform* Rect(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 size,
                    Vector2 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(5);  // UI
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetLayout(anchor, anchor, pivot, size, position);
    return rt;
}

// The pivot is the centre, so position is the offset from the parent's anchor point to the middle
// of the picture.
Image* Picture(const char* name, Transform* parent, const char* sprite, Vector2 anchor, Vector2 size,
               Vector2 position, Image::Type type = Image::Type::Simple) {
    Image* img =
        Rect(name, parent, anchor, {0.5f, 0.5f}, size, position)->gameObject()->AddComponent<Image>();
    img->sprite = ProceduralSprites::Get(sprite, type == Image::Type::Sliced ? 96 : 128);
    img->type = type;
    return img;
}

Text* Label(const char* name, Transform* parent, const char* text, const char* font, int size, Vector2 anchor,
            Vector2 box, Vector2 position, TextAnchor align) {
    Text* t = Rect(name, parent, anchor, {0.5f, 0.5f}, box, position)->gameObject()->AddComponent<Text>();
    t->text = text;
    t->font = font;
    t->fontSize = size;
    t->alignment = align;
    t->color = kInk;
    // Keeps the text out of touch hits, so a press on a label is left to what lies behind it.
    t->raycastTarget = false;
    return t;
}

// A counter in the top bar: a panel pill with an icon and a number.
void Counter(Transform* parent, const char* icon, const char* value, Vector2 anchor, Vector2 position) {
    // Inside the 300 wide pill the icon covers 0 to 104 from the left edge, and the number is
    // centred at 150 + 36 = 186 to make room for it.
    Image* pill = Picture(icon, parent, "panel", anchor, {300, 116}, position, Image::Type::Sliced);
    Picture("Icon", pill->transform(), icon, {0, 0.5f}, {104, 104}, {52, 2});
    Label("Value", pill->transform(), value, "display", 58, {0.5f, 0.5f}, {180, 90}, {36, 0},
          TextAnchor::MiddleCenter);
}

// Sets scene.title itself but returns the canvas object for the caller to store.
GameObject* BuildCanvas(DemoScene& scene) {
    GameObject* go = GameObject::Create("Demo Canvas");
    go->SetLayer(5);
    go->AddComponent<Canvas>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The sizes and offsets below are in units of this 1080x1920 layout; a match of 0.5 weighs
    // screen width and height equally when scaling it.
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    Transform* root = go->transform();

    // The two counters mirror each other: the left pill spans 200 - 150 = 50 to 350 from the left
    // edge, the right one the same from the right edge.
    Counter(root, "star", "128", {0, 1}, {200, -100});
    Counter(root, "diamond", "36", {1, 1}, {-200, -100});

    // With a height of 190 centred 290 below the top, the banner starts at 195, clear of the
    // counters, which end at 100 + 58 = 158.
    Image* banner = Picture("Banner", root, "panel", {0.5f, 1}, {700, 190}, {0, -290}, Image::Type::Sliced);
    scene.title = Label("Title", banner->transform(), "A First Bedroom", "display", 64, {0.5f, 0.5f},
                        {640, 90}, {0, 24}, TextAnchor::MiddleCenter)
                      ->gameObject();
    Text* line = Label("Story", banner->transform(), "Mia is moving in. Make it cosy!", "", 34, {0.5f, 0.5f},
                       {640, 60}, {0, -46}, TextAnchor::MiddleCenter);
    line->color = Color::FromBytes(0x8A, 0x63, 0x4B);

    Image* tray = Picture("Tray", root, "panel", {0.5f, 0}, {1000, 330}, {0, 200}, Image::Type::Sliced);
    Transform* t = tray->transform();
    Label("Goal", t, "Tidy up  6 / 10", "display", 46, {0.5f, 1}, {800, 70}, {0, -64},
          TextAnchor::MiddleCenter);
    Picture("Track", t, "progress", {0.5f, 1}, {820, 64}, {0, -136}, Image::Type::Sliced);
    // 796x42 inside the 820x64 track leaves a rim of 12 at the sides and 11 above and below.
    Image* fill = Picture("Fill", t, "progress_fill", {0.5f, 1}, {796, 42}, {0, -136});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    // Matches the "6 / 10" in the goal label; the two are set separately, so change them together.
    fill->SetFillAmount(0.6f);
    const char* icons[] = {"hand", "advertisement", "lock", "coin"};
    for (int i = 0; i < 4; ++i) {
        // The centres fall at -270, -90, 90 and 270, so the row is symmetric about the tray's
        // middle with gaps of 180 - 140 = 40.
        Image* button = Picture("Button", t, "panel", {0.5f, 0}, {140, 140},
                                {-270.0f + 180.0f * static_cast<float>(i), 86}, Image::Type::Sliced);
        button->color = Color::FromBytes(0xFF, 0xE2, 0xB8);
        Picture("Icon", button->transform(), icons[i], {0.5f, 0.5f}, {104, 104}, {0, 4});
    }
    return go;
}

}  // namespace

DemoScene DemoScene::Build() {
    DemoScene scene;
    scene.root = GameObject::Create("Demo Room");
    Transform* room = scene.root->transform();

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 8.3f;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 100.0f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::FromBytes(0xF4, 0xE6, 0xD6);
    Quaternion look = Quaternion::Euler(30, 45, 0);
    Vector3 target(0.4f, 1.0f, 0.4f);
    // Backs the camera off from the target along its own view direction. Looking 30 degrees down
    // over 30 units puts it 15 above the target, at height 16. The distance does not change the
    // size of things in an orthographic view; it only has to keep the room between the clip planes
    // at 0.3 and 100.
    camGo->transform()->SetPositionAndRotation(target - (look * Vector3::forward()) * 30.0f, look);
    scene.camera = cam;

    GameObject* sun = GameObject::Create("Key Light", room);
    Light* light = sun->AddComponent<Light>();
    light->color = Color::FromBytes(0xFF, 0xEE, 0xD8);
    light->intensity = 1.0f;
    // The vector is the direction the light shines in, mostly downwards; LookRotation turns it
    // into a rotation.
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.55f, -0.75f, 0.4f).normalized()));

    Place("room", room, {0, 0, 0});
    Place("rug", room, {-0.5f, 0, -0.4f});
    scene.bed = Place("bed", room, {0.8f, 0, 1.86f});
    scene.table = Place("table", room, {-0.7f, 0, -0.5f});
    Place("chair", room, {-0.7f, 0, -1.3f}, 180.0f);
    Place("chair", room, {0.25f, 0, -0.45f}, 90.0f);
    Place("bookshelf", room, {2.79f, 0, -2.3f}, 90.0f);
    Place("lamp", room, {2.45f, 0, 2.45f});
    Place("plant", room, {-2.4f, 0, 2.5f});
    // Raised to 0.78 to stand on the table, but parented to the room, so moving scene.table leaves
    // the mug behind.
    Place("mug", room, {-0.95f, 0.78f, -0.4f});
    scene.canvas = BuildCanvas(scene);
    return scene;
}

}  // namespace th::app
