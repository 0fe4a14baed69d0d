#include <algorithm>
#include <string>

#include "LevelFixture.h"
#include "level/boxes/OrganizeBox.h"
#include "level/drag/CubeRaycast.h"
#include "level/furniture/CubeAnimation.h"
#include "level/furniture/CubeFuniture.h"
#include "level/furniture/CubeRules.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ComponentType.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

const Vector3 kSize(0.4f, 0.3f, 0.4f);

// A cube piece, built from its four cube parts, beside a plain piece: both are dragged the same way
// and must end the same way.
class CubePieceTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {10, 0.1f, 10});
        shelf = Surface("Shelf", Type::书架, {0, 0.95f, 3}, {4, 0.1f, 1});
        plain = Piece("Plain", kSize, {-2, 0, -2});
        plain->Furniture->Rules->PutType.AddStar = {Type::书架};
        cube = Piece<CubeRaycast, CubeFuniture, CubeRules, CubeAnimation>("Cube", kSize, {2, 0, -2});
        cube->Furniture->Rules->PutType.AddStar = {Type::书架};
        // Stars are kept for the pieces of a level with an organize box.
        organizeBox = GameObject::Create("OrganizeBox")->AddComponent<OrganizeBox>();
        organizeBox->_baseFurnitures = {plain->Furniture, cube->Furniture};
        saver->OrganizeBoxs.emplace_back(organizeBox);
    }

    // Presses the piece, drags it over the point and lets go.
    void Drag(BaseFunitureRayCast* piece, Vector3 to) {
        Press(piece, Down(piece->transform()->position()));
        piece->OnDrag(Down(to));
        piece->EndDrag(false);
        Frames(30);
    }
    bool Starred(const BaseFunitureRayCast* piece) const {
        const std::vector<int32_t>& stars = saver->Saver.StarCount;
        return std::find(stars.begin(), stars.end(), piece->Furniture->Id) != stars.end();
    }

    ObjType* floor = nullptr;
    ObjType* shelf = nullptr;
    BaseFunitureRayCast* plain = nullptr;
    BaseFunitureRayCast* cube = nullptr;
    OrganizeBox* organizeBox = nullptr;
};

TEST_F(CubePieceTest, ACubePieceIsDraggedPutAndStarredExactlyAsAPlainPiece) {
    ASSERT_NE(cube, nullptr);
    // The plain piece goes to each point, the cube to the same point 2 further along x: onto the
    // shelf, down to the floor, along the shelf again.
    for (Vector3 to : {Vector3(-1, 1, 3), Vector3(-1, 0, 0), Vector3(-1.2f, 1, 3.1f)}) {
        SCOPED_TRACE(to.z);
        Drag(plain, to);
        Drag(cube, to + Vector3(2, 0, 0));
        EXPECT_EQ(cube->Message.FunitureState, plain->Message.FunitureState);
        EXPECT_EQ(cube->CurrentPutObj(), plain->CurrentPutObj());
        ExpectNear(cube->transform()->position(), plain->transform()->position() + Vector3(2, 0, 0), 1e-4f);
        EXPECT_EQ(Starred(cube), Starred(plain));
        EXPECT_EQ(Starred(cube), cube->CurrentPutObj() == shelf);
    }
}

TEST_F(CubePieceTest, SceneFilesNameTheFourCubePartsAndSetTheirBasesFields) {
    struct Part {
        const char* name;
        const char* baseField;
        const std::type_info& type;
    };
    const Part parts[] = {{"CubeRaycast", "Boxcollider", typeid(CubeRaycast)},
                          {"CubeRules", "PutType", typeid(CubeRules)},
                          {"CubeFuniture", "ActiveOnGameBegin", typeid(CubeFuniture)},
                          {"CubeAnimation", "Model", typeid(CubeAnimation)}};
    GameObject* go = GameObject::Create("FromAFile");
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        const ComponentType* type = ComponentRegistry::Find(part.name);
        ASSERT_NE(type, nullptr);
        EXPECT_NE(type->FindMember(part.baseField), nullptr);
        Component* made = type->AddTo(go);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), part.type);
    }
}

}  // namespace
}  // namespace th::test
