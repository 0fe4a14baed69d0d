#include "config/GlobalFunc.h"
#include "fx/ParticleMove.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

namespace th::test {
namespace {

class ParticleMoveTest : public EngineFixture {
protected:
    // An inactive template as the HUD keeps one: a one-shot world-space burst of still particles
    // with its target marker as a child.
    ParticleMove* Template(int count, float delay, float speed) {
        GameObject* go = GameObject::Create("FlyStars");
        go->SetActive(false);
        auto* system = go->AddComponent<ParticleSystem>();
        system->main.looping = false;
        system->main.duration = 5.0f;
        system->main.startLifetime = 10.0f;
        system->main.startSpeed = 0.0f;
        system->main.simulationSpace = ParticleSystemSimulationSpace::World;
        system->shape.enabled = false;
        system->emission.rateOverTime = 0.0f;
        system->emission.bursts = {{0.0f, count, 1, 0.01f}};
        GameObject* marker = GameObject::Create("End", go->transform());
        auto* mover = go->AddComponent<ParticleMove>();
        mover->endTrans = marker->transform();
        mover->DelayTime = delay;
        mover->FlySpeed = speed;
        return mover;
    }
};

TEST_F(ParticleMoveTest, AFlightCallsBackOnceAfterTheLastArrivalAndIsGoneTheNextFrame) {
    ParticleMove* source = Template(6, 0.5f, 60.0f);  // one unit a frame
    int arrivals = 0;
    float rateAtArrival = -1.0f;
    ParticleSystem* system = nullptr;
    GlobalFunc::FlyParticleTo(source, Vector3(1, 2, 0), Vector3(4, 2, 0), [&] {
        ++arrivals;
        rateAtArrival = system->emission.rateMultiplier;
    });
    EXPECT_FALSE(source->gameObject()->activeSelf()) << "the template stays put";
    Ptr<GameObject> flight = GameObject::Find("FlyStars");
    ASSERT_TRUE(flight);
    ASSERT_TRUE(flight->activeSelf());
    system = flight->GetComponent<ParticleSystem>();

    // The burst plays where it was put until the delay is over.
    Frames(29);
    EXPECT_EQ(system->particleCount(), 6);
    EXPECT_FLOAT_EQ(system->particles()[0].position.x, 1.0f);
    EXPECT_EQ(arrivals, 0);
    int frames = 0;
    while (arrivals == 0 && frames < 20) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(rateAtArrival, 0.0f) << "an arrival ends the emission";
    EXPECT_GE(Time::time(), 0.5f) << "no sooner than the delay";
    EXPECT_FALSE(flight) << "removed at the end of the frame it arrived in";
    Frames(5);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(ParticleMoveTest, ParticlesTravelAtTheirSpeedStraightAtTheTarget) {
    ParticleMove* mover = Template(1, 0.0f, 6.0f);  // a tenth of a unit a frame
    mover->endTrans->SetPosition(Vector3(0, 0, 10));
    mover->gameObject()->SetActive(true);
    ParticleSystem* system = mover->GetComponent<ParticleSystem>();
    Frames(2);  // the burst fires in the first frame, the flight moves it in the second
    ASSERT_EQ(system->particleCount(), 1);
    Vector3 p = system->particles()[0].position;
    EXPECT_NEAR(p.z, 0.1f, 1e-5f);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    // A marker moved while the flight is off is read again when it comes back on.
    mover->gameObject()->SetActive(false);
    mover->endTrans->SetPosition(Vector3(0, 0, -10));
    mover->gameObject()->SetActive(true);
    EXPECT_EQ(mover->_endPos, Vector3(0, 0, -10));
}

TEST_F(ParticleMoveTest, TheLastBurstTimeCountsRepeats) {
    ParticleSystem system;
    EXPECT_EQ(ParticleMove::LastBurstTime(system), 0.0f);
    system.emission.bursts = {{0.2f, 5, 1, 0.1f}, {0.5f, 5, 3, 0.25f}, {0.1f, 5, 0, 0.5f}};
    EXPECT_FLOAT_EQ(ParticleMove::LastBurstTime(system), 1.0f);
}

}  // namespace
}  // namespace th::test
