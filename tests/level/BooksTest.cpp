/*
 * Checks how a book on a shelf turns between lying and standing when tapped, and how that pose
 * survives dragging, lack of room, a second tap and saving. Book() sets up a posed, seated book,
 * Tap() starts a turn and Frames() plays it. The saved record in Message switches to the new pose
 * at the tap, while the transform follows over several frames, so the tests look at the two
 * separately.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/drag/BookRaycast.h"
#include "platform/serial/JsonUtility.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

using Sound = LevelServices::Sound;
using State = BookRaycast::BookState;

// A book modelled lying: 0.3 long (x), 0.04 thick (y), 0.22 wide (z). Standing, the long side is up.
const Vector3 kBook(0.3f, 0.04f, 0.22f);
// Height of the shelf's upper face, which the seating and the bottom checks are measured against.
constexpr float kShelfTop = 1.0f;
// Nine frames into a turn the book is still between its poses; 30 are enough to finish it.
constexpr int kTurnFrames = 30;  // longer than a turn

// Where a rotation points a piece's front.
Vector3 Facing(Quaternion q) {
    // Comparing directions avoids the sign ambiguity of quaternions, where q and -q are the same
    // rotation. A roll about the front axis does not show up.
    return q * Vector3::forward();
}

class BooksTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The centre lies half the 0.1 thickness below the top: 0.95 + 0.05 = 1.0.
        shelf = Surface("Shelf", Type::书架, {0, kShelfTop - 0.05f, 0}, {2, 0.1f, 0.4f});
    }

    // A book put on the shelf in the pose, its own cover a surface.
    BookRaycast* Book(const std::string& name, float x, State pose) {
        // The model is made lying, so the lying rotation is the identity. The pose is set before
        // Seat() because turning the book changes how far its box reaches down.
        BookRaycast* book = Piece<BookRaycast>(name, kBook, {x, kShelfTop, 0});
        book->lionQaa = Quaternion::identity();
        OwnTop(book, kBook);
        Stand(book, shelf);
        book->SetInitstate(pose);
        Seat(book);
        return book;
    }
    // Sets the book's bottom on the shelf top.
    static void Seat(BaseFunitureRayCast* piece) {
        // Collider bounds follow a moved transform only after a sync, so without this the bottom
        // would be read from the old pose.
        Physics::SyncTransforms();
        const float bottom = piece->Boxcollider->bounds().min().y;
        // Shifts the piece by the gap between its bottom and the shelf: a bottom at 0.98 is raised
        // by 0.02, one at 1.1 lowered by 0.1.
        piece->transform()->SetPosition(piece->transform()->position() + Vector3(0, kShelfTop - bottom, 0));
        // The record has to take the shifted place too, or it would disagree with the scene. The
        // sync after it lets later casts meet the collider where it now is.
        piece->Message.SaveTrans(piece->transform());
        Physics::SyncTransforms();
    }

    // A press and a release with no drag in between; `true` marks the release as a tap.
    static void Tap(BaseFunitureRayCast* piece) {
        piece->BeginDrag(Down(piece->transform()->position()));
        piece->EndDrag(true);
    }
    // The bounds are aligned to the world axes, so their y size tells the pose: 0.04 lying, 0.3
    // standing.
    static float Height(const BaseFunitureRayCast* piece) {
        Physics::SyncTransforms();
        return piece->Boxcollider->bounds().size().y;
    }
    static float Bottom(const BaseFunitureRayCast* piece) {
        Physics::SyncTransforms();
        return piece->Boxcollider->bounds().min().y;
    }
    // Counts over the whole test, since the sound list isn't cleared in between.
    long Count(Sound s) const { return std::count(sounds.begin(), sounds.end(), s); }

    ObjType* shelf = nullptr;
};

TEST_F(BooksTest, ATapStandsALyingBookUpAndTheNextLaysItDownEachTurnAnimatedOnTheShelf) {
    BookRaycast* book = Book("Book", 0, State::lion);
    EXPECT_TRUE(book->FunitureType->collider->enabled()) << "a lying book carries things";

    struct Step {
        State pose;
        float height;
        bool coverIsSurface;
    };
    // The book starts out lying, so the first tap must stand it up and the second lay it down; the
    // order of the steps matters.
    for (const Step& step : {Step{State::stand, kBook.x, false}, Step{State::lion, kBook.y, true}}) {
        SCOPED_TRACE(static_cast<int>(step.pose));
        const Quaternion before = book->transform()->rotation();
        Tap(book);
        EXPECT_TRUE(book->IsTurning());
        EXPECT_EQ(book->Message.TypeState, static_cast<int32_t>(step.pose)) << "the record turns at once";
        Frames(9);
        const Quaternion midway = book->transform()->rotation();
        // Together the two angle checks place the book truly between its poses: a jump to the end
        // or a turn that has not begun would fail one of them.
        EXPECT_GT(Quaternion::Angle(midway, before), 10.0f) << "the turn takes time";
        EXPECT_GT(Quaternion::Angle(midway, book->PoseRotation(step.pose)), 10.0f);
        Frames(kTurnFrames);
        EXPECT_FALSE(book->IsTurning());
        EXPECT_EQ(book->Initstate(), step.pose);
        EXPECT_NEAR(Height(book), step.height, 1e-4f);
        EXPECT_NEAR(Bottom(book), kShelfTop, 1e-4f);
        ExpectNear(Facing(book->transform()->rotation()), Facing(book->PoseRotation(step.pose)));
        // The cover carries things only while the book lies flat; standing, its collider is
        // switched off.
        EXPECT_EQ(book->FunitureType->collider->enabled(), step.coverIsSurface);
        EXPECT_EQ(book->Message.FunitureState, FunitureState::Active);
        EXPECT_EQ(book->CurrentPutObj(), shelf);
    }
    // One sound for each of the two turns.
    EXPECT_EQ(Count(Sound::PutDown), 2);
}

TEST_F(BooksTest, ABookStoodUpKeepsStandingWhileItIsDraggedAlongTheShelfAndWhereItIsPut) {
    BookRaycast* book = Book("Book", -0.5f, State::lion);
    Tap(book);
    Frames(kTurnFrames);
    ASSERT_EQ(book->Initstate(), State::stand);
    Press(book, Down(book->transform()->position()));
    book->OnDrag(Down({0.5f, kShelfTop, 0}));
    // Read before the release, so it covers the pose during the drag and not just the one after
    // the put.
    EXPECT_NEAR(Height(book), kBook.x, 1e-4f) << "standing while it moves";
    book->EndDrag(false);
    EXPECT_EQ(book->CurrentPutObj(), shelf);
    EXPECT_NEAR(book->transform()->position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(Height(book), kBook.x, 1e-4f);
    EXPECT_NEAR(Bottom(book), kShelfTop, 1e-4f);
    ExpectNear(Facing(book->transform()->rotation()), Facing(book->PoseRotation(State::stand)));
    EXPECT_EQ(book->Message.TypeState, static_cast<int32_t>(State::stand));
}

TEST_F(BooksTest, ABookWithoutRoomToLieDownStaysStanding) {
    BookRaycast* book = Book("Book", 0, State::stand);
    // The neighbour stands 0.2 away, less than the 0.3 length of a lying book.
    BookRaycast* neighbour = Book("Neighbour", 0.2f, State::stand);
    const Vector3 at = book->transform()->position();

    Tap(book);
    Frames(kTurnFrames);
    EXPECT_EQ(book->Initstate(), State::stand);
    EXPECT_EQ(book->Message.TypeState, static_cast<int32_t>(State::stand));
    EXPECT_NEAR(Height(book), kBook.x, 1e-4f);
    // A refused turn must leave no trace: place, pose and record are those from before the tap.
    ExpectNear(book->transform()->position(), at);
    EXPECT_EQ(Count(Sound::Wrong), 1);

    // Changing the neighbour's record is enough to free the room; its object is not hidden here.
    neighbour->Message.FunitureState = FunitureState::NotActive;  // taken away
    Tap(book);
    Frames(kTurnFrames);
    EXPECT_EQ(book->Initstate(), State::lion);
}

TEST_F(BooksTest, EveryTapTurnsTheBookOnceEvenDuringATurn) {
    BookRaycast* book = Book("Book", 0, State::stand);
    const Quaternion standing = book->transform()->rotation();
    Tap(book);
    // Five frames in, the first turn is still running.
    Frames(5);
    Tap(book);  // the first turn ends at once, the second turns it back
    EXPECT_EQ(book->Message.TypeState, static_cast<int32_t>(State::stand));
    Frames(kTurnFrames);
    EXPECT_EQ(book->Initstate(), State::stand);
    ExpectNear(Facing(book->transform()->rotation()), Facing(standing));
    EXPECT_NEAR(Bottom(book), kShelfTop, 1e-4f);
    // The turn that was cut short counts as finished, so it gives its sound as well.
    EXPECT_EQ(Count(Sound::PutDown), 2);
}

TEST_F(BooksTest, ABooksPoseComesBackFromTheSavedRecord) {
    BookRaycast* book = Book("Book", 0, State::stand);
    Tap(book);
    Frames(kTurnFrames);
    auto saved = JsonUtility::FromJson<FunitureMessage>(JsonUtility::ToJson(book->Message));
    // Must hold before the result is dereferenced below.
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(saved->TypeState, static_cast<int32_t>(State::lion));
    EXPECT_EQ(saved->ParentId, shelf->ObjTypeId);

    // A level reopened: the same book, authored standing, put on the shelf lying.
    BookRaycast* again = Book("Again", 0.8f, State::stand);
    // The record comes from another book, and this one was built standing, so the lying pose can
    // only come from the record.
    again->Init(*saved);
    EXPECT_EQ(again->Initstate(), State::lion);
    EXPECT_NEAR(Height(again), kBook.y, 1e-4f);
    EXPECT_NEAR(Bottom(again), kShelfTop, 1e-4f);
    EXPECT_TRUE(again->FunitureType->collider->enabled());

    // Still in its box, a book takes the saved pose's rotation; the fresh record gives the authored one.
    BookRaycast* boxed = Book("Boxed", -0.8f, State::stand);
    // Asked before Init() applies a record, so it reports the pose the book was built with.
    EXPECT_EQ(boxed->InitFunMessage(0).TypeState, static_cast<int32_t>(State::stand));
    FunitureMessage waiting = *saved;
    // The copy differs from the saved record only in this state, so the two Init() calls compare a
    // placed book with one still waiting.
    waiting.FunitureState = FunitureState::NotActive;
    boxed->Init(waiting);
    EXPECT_EQ(boxed->Initstate(), State::lion);
    ExpectNear(Facing(boxed->transform()->rotation()), Facing(boxed->PoseRotation(State::lion)));
    // The pose is applied even though the book stays hidden.
    EXPECT_FALSE(boxed->gameObject()->activeSelf());
}

}  // namespace
}  // namespace th::test
