#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/physics/physics_components.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/behaviour.h"
#include "support/engine_fixture.h"

namespace plat {
namespace {

struct ContactLog : BehaviourOf<ContactLog> {
    std::vector<Contact2D> contacts;
    void onContactEnter(const Contact2D& c) override { contacts.push_back(c); }
};

class PhysicsTest : public test::EngineTest {
protected:
    ObjRef box(const std::string& name, Vec3 at, Vec2 size, bool body, int layer = 0) {
        ObjRef o = scene().create(name);
        o->setPosition(at);
        o->setLayer(layer);
        o->addComponent<BoxCollider2D>().setSize(size);
        if (body) o->addComponent<RigidBody2D>();
        return o;
    }
    static RigidBody2D& rb(ObjRef o) { return *o->getComponent<RigidBody2D>(); }
    static BoxCollider2D& col(ObjRef o) { return *o->getComponent<BoxCollider2D>(); }
};

TEST_F(PhysicsTest, RayCastsSeeOnlyEnabledActiveCollidersOnTheMask) {
    const int pieces = scene().layers().index("TestPieces");
    ObjRef inside = box("inside", {0, 0, 0}, {1, 1}, false, pieces);
    ObjRef near = box("near", {0, 3, 0}, {1, 1}, false, pieces);
    ObjRef far = box("far", {0, 6, 0}, {1, 1}, false, pieces);
    ObjRef other = box("otherLayer", {0, 2, 0}, {1, 1}, false, 0);
    ObjRef off = box("disabled", {0, 1.5f, 0}, {0.5f, 0.5f}, false, pieces);
    col(off).setEnabled(false);
    ObjRef gone = box("inactive", {0, 4.5f, 0}, {0.5f, 0.5f}, false, pieces);
    gone->setActive(false);
    const LayerMask mask = LayerMask(1) << pieces;

    auto first = physics().raycast({0, 0.2f}, {0, 5}, 10, mask);  // starts inside "inside"
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object, inside);
    EXPECT_EQ(first->collider, &col(inside));
    EXPECT_FLOAT_EQ(first->distance, 0);
    EXPECT_FLOAT_EQ(first->point.y, 0.2f);

    auto all = physics().raycastAll({0, 0.2f}, {0, 1}, 10, mask);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object, inside);
    EXPECT_EQ(all[1].object, near);
    EXPECT_NEAR(all[1].distance, 2.3f, 1e-5f);
    EXPECT_NEAR(all[1].point.y, 2.5f, 1e-5f);
    EXPECT_EQ(all[2].object, far);

    EXPECT_EQ(physics().raycast({0, 0.2f}, {0, 1}, 10, kAllLayers)->object, inside);
    EXPECT_EQ(physics().raycastAll({0, 0.6f}, {0, 1}, 10, kAllLayers)[0].object, other);
    EXPECT_FALSE(physics().raycast({0, 0.2f}, {0, 1}, 10, 0));
    EXPECT_FALSE(physics().raycast({0, 0.6f}, {0, 1}, 1.8f, mask));   // ends short of "near"
    EXPECT_TRUE(physics().raycast({0, 0.6f}, {0, 1}, 2.0f, mask));
    EXPECT_FALSE(physics().raycast({0, 0.6f}, {0, 0}, 5, mask));      // no direction
}

TEST_F(PhysicsTest, RayCastsFollowRotatedCollidersMovedThisFrame) {
    ObjRef diamond = box("diamond", {0, 0, 0}, {1, 1}, true);
    diamond->setLocalRotation(45);
    diamond->setPosition({2, 0, 0});  // no step has run since
    const float halfDiagonal = std::sqrt(0.5f);
    auto hit = physics().raycast({0, 0}, {1, 0}, 5, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2 - halfDiagonal, 1e-4f);
    // Inside the axis-aligned bounds but outside the turned box.
    EXPECT_TRUE(col(diamond).bounds().contains({2.6f, 0.6f}));
    EXPECT_FALSE(col(diamond).overlapPoint({2.6f, 0.6f}));
    EXPECT_TRUE(col(diamond).overlapPoint({2.6f, 0.05f}));
    col(diamond).setEnabled(false);
    EXPECT_FALSE(col(diamond).overlapPoint({2, 0}));
}

TEST_F(PhysicsTest, ContactEnterReachesBothSidesWithTheImpactSpeed) {
    ObjRef floor = box("floor", {0, 0, 0}, {10, 1}, false);
    ObjRef falling = box("falling", {0, 2.5f, 0}, {1, 1}, true);
    auto& floorLog = floor->addComponent<ContactLog>();
    auto& pieceLog = falling->addComponent<ContactLog>();
    // Falls 1.5: meets the floor at about sqrt(2 g h).
    for (int i = 0; i < 120 && pieceLog.contacts.empty(); ++i) runFrames(1);

    ASSERT_EQ(pieceLog.contacts.size(), 1u);
    ASSERT_EQ(floorLog.contacts.size(), 1u);
    EXPECT_EQ(pieceLog.contacts[0].other, floor);
    EXPECT_EQ(floorLog.contacts[0].other, falling);
    const Vec2 rel = pieceLog.contacts[0].relativeVelocity;
    EXPECT_NEAR(rel.y, -std::sqrt(2 * 9.81f * 1.5f), 0.3f);
    EXPECT_FLOAT_EQ(floorLog.contacts[0].relativeVelocity.y, -rel.y);
    // It came to rest: the report carried the speed before the solver stopped it.
    runFrames(30);
    EXPECT_NEAR(rb(falling).velocity().y, 0, 0.05f);
    EXPECT_EQ(pieceLog.contacts.size(), 1u);
}

TEST_F(PhysicsTest, DisabledCollidersTakePartInNoContact) {
    ObjRef floor = box("floor", {0, 0, 0}, {10, 1}, false);
    col(floor).setEnabled(false);
    ObjRef falling = box("falling", {0, 2, 0}, {1, 1}, true);
    auto& log = falling->addComponent<ContactLog>();
    runFrames(60);
    EXPECT_TRUE(log.contacts.empty());
    EXPECT_LT(falling->position().y, -2);
}

// A world at rest is not looked at again until something changes in it:
// every way code can take a sleeping body's support away must still reach
// the physics. The piece rests on a block that rests on the floor.
TEST_F(PhysicsTest, RestingBodiesFallWhenTheirSupportGoes) {
    const int apart = scene().layers().index("TestApart");
    const int away = scene().layers().index("TestAway");
    physics().setLayerCollisions(away, 0);
    struct Support {
        ObjRef floor, block;
    };
    const std::vector<std::pair<const char*, std::function<void(Support&)>>> changes{
        {"floor disabled", [](Support& s) { col(s.floor).setEnabled(false); }},
        {"floor thinned", [](Support& s) { col(s.floor).setSize({10, 0.02f}); }},
        {"floor offset", [](Support& s) { col(s.floor).setOffset({20, 0}); }},
        {"floor made a trigger", [](Support& s) { col(s.floor).setTrigger(true); }},
        {"floor moved", [](Support& s) { s.floor->setPosition(s.floor->position() + Vec3{0, -3, 0}); }},
        {"floor destroyed", [&](Support& s) { scene().destroy(s.floor); }},
        {"block destroyed", [&](Support& s) { scene().destroy(s.block); }},
        {"layer set apart", [&](Support&) { physics().setLayerCollisions(apart, 0); }},
        {"support moved to a layer set apart", [&](Support& s) { s.floor->setLayer(away); }},
    };
    float x = 0;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Support s{box("floor", {x, 0, 0}, {10, 1}, false, apart), box("block", {x, 1.02f, 0}, {1, 1}, true, apart)};
        ObjRef piece = box("piece", {x, 2.04f, 0}, {1, 1}, true, apart);
        runFrames(180);  // long enough for the bodies to fall asleep
        ASSERT_TRUE(physics().bodiesAtRest());
        const float rest = piece->position().y;
        change(s);
        runFrames(30);
        EXPECT_LT(piece->position().y, rest - 0.4f);
        physics().setLayerCollisions(apart, kAllLayers & ~(LayerMask(1) << away));
        for (ObjRef o : {s.floor, s.block, piece})
            if (o) scene().destroy(o);
        x += 30;
    }
}

// A layer set apart meets no layer, its own included, also after the world
// is rebuilt, while the other layers keep meeting; let back, it meets again.
TEST_F(PhysicsTest, ALayerSetApartMeetsNothingUntilLetBack) {
    const int apart = scene().layers().index("TestApart");
    physics().setLayerCollisions(apart, 0);
    physics().clear();
    box("floor", {0, 0, 0}, {10, 1}, false);
    box("apartFloor", {20, 0, 0}, {4, 1}, false, apart);
    ObjRef ghost = box("ghost", {0, 2, 0}, {1, 1}, true, apart);
    ObjRef onApartFloor = box("onApartFloor", {20, 2, 0}, {1, 1}, true);
    ObjRef apartOnApart = box("apartOnApart", {21, 2, 0}, {1, 1}, true, apart);
    auto& log = ghost->addComponent<ContactLog>();
    runFrames(60);
    EXPECT_TRUE(log.contacts.empty());
    EXPECT_LT(ghost->position().y, -2);
    EXPECT_LT(onApartFloor->position().y, -2);
    EXPECT_LT(apartOnApart->position().y, -2);

    physics().setLayerCollisions(apart, kAllLayers);
    ObjRef lands = box("lands", {0, 2, 0}, {1, 1}, true, apart);
    runFrames(60);
    EXPECT_NEAR(lands->position().y, 1, 0.05f);
}

// The settle check trusts this answer instead of looking at each piece: it
// may say "at rest" only while every body's velocity is exactly zero, and
// must stop saying it the moment the game moves anything.
TEST_F(PhysicsTest, BodiesAtRestOnlyWhileEveryVelocityIsZero) {
    box("floor", {0, 0, 0}, {10, 1}, false);
    ObjRef piece = box("piece", {0, 1.02f, 0}, {1, 1}, true);
    EXPECT_FALSE(physics().bodiesAtRest());
    runFrames(120);
    ASSERT_TRUE(physics().bodiesAtRest());

    rb(piece).setVelocity({0, 2});  // a launch
    EXPECT_FALSE(physics().bodiesAtRest());
    runFrames(120);
    ASSERT_TRUE(physics().bodiesAtRest());

    ObjRef dropped = box("dropped", {3, 4, 0}, {1, 1}, true);  // a new piece
    EXPECT_FALSE(physics().bodiesAtRest());
    runFrames(120);
    ASSERT_TRUE(physics().bodiesAtRest());

    // Switched off in mid-flight, a body keeps its velocity: not at rest,
    // though nothing in the world is awake.
    rb(dropped).setVelocity({0, 5});
    dropped->setActive(false);
    runFrames(5);
    EXPECT_FALSE(physics().bodiesAtRest());
    EXPECT_EQ(rb(dropped).velocity().y, 5);

    // A moved wall wakes what it touches at the next step.
    dropped->setActive(true);
    rb(dropped).setVelocity({0, 0});
    runFrames(120);
    ASSERT_TRUE(physics().bodiesAtRest());
    ObjRef wall = box("wall", {-1.2f, 1.5f, 0}, {0.5f, 2}, false);
    runFrames(60);
    ASSERT_TRUE(physics().bodiesAtRest());
    wall->setPosition({-0.6f, 1.5f, 0});
    runFrames(1);
    EXPECT_FALSE(physics().bodiesAtRest());
    runFrames(20);
    EXPECT_GT(piece->position().x, 0.1f);
}

TEST_F(PhysicsTest, KinematicBodiesMoveByVelocityAndIgnoreGravity) {
    box("floor", {0, 0, 0}, {10, 1}, false);
    ObjRef piece = box("piece", {0, 3, 0}, {1, 1}, true);
    rb(piece).setKinematic(true);
    rb(piece).setVelocity({1, 0});
    runFrames(30);  // half a second
    EXPECT_NEAR(piece->position().x, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(piece->position().y, 3);

    // Frozen in place: velocity zeroed by the caller, kinematic switch on.
    rb(piece).setVelocity({0, 0});
    runFrames(10);
    const Vec3 held = piece->position();
    runFrames(10);
    EXPECT_EQ(piece->position(), held);

    rb(piece).setKinematic(false);
    EXPECT_FALSE(rb(piece).isKinematic());
    runFrames(60);
    EXPECT_NEAR(piece->position().y, 1.0f, 0.05f);  // resting on the floor's top at 0.5
}

TEST_F(PhysicsTest, SwitchingToKinematicKeepsTheVelocityUntilZeroed) {
    ObjRef piece = box("piece", {0, 0, 0}, {1, 1}, true);
    runFrames(30);
    const Vec2 falling = rb(piece).velocity();
    EXPECT_LT(falling.y, -3);
    rb(piece).setKinematic(true);
    EXPECT_FLOAT_EQ(rb(piece).velocity().y, falling.y);
    runFrames(6);
    EXPECT_FLOAT_EQ(rb(piece).velocity().y, falling.y);  // no gravity on it any more
}

TEST_F(PhysicsTest, MovedStaticColliderPushesBodiesInsteadOfPassingThem) {
    box("floor", {0, 0, 0}, {20, 1}, false);
    ObjRef wall = box("wall", {-1, 1.5f, 0}, {0.05f, 2}, false);
    ObjRef piece = box("piece", {0, 1.02f, 0}, {1, 1}, true);
    runFrames(90);  // settled and asleep
    // A thin wall sweeping right by 0.6 per frame: teleported, it would land
    // past the piece's middle and let the piece out behind it. Its body
    // follows no faster than a wall may, pushing the piece ahead.
    float fastest = 0;
    for (int i = 0; i < 70; ++i) {
        if (i < 10) wall->setPosition(wall->position() + Vec3{0.6f, 0, 0});
        runFrames(1);
        fastest = std::max(fastest, rb(piece).velocity().x);
    }
    EXPECT_GT(piece->position().x, wall->position().x + 0.5f);
    EXPECT_GT(rb(piece).velocity().x, 1);
    EXPECT_LT(fastest, Physics::kMaxWallSpeed * 1.01f);
    EXPECT_NEAR(PhysicsAccess::fixture(col(wall))->GetBody()->GetPosition().x, wall->position().x, 1e-4f);
}

// Frames and fixed steps fall unevenly (six frames to five steps): a floor
// raised at a steady pace lifts what rests on it at that pace, not at the
// distance of however many frames came before each step.
TEST_F(PhysicsTest, AStaticColliderMovedEveryFrameCarriesBodiesAtItsOwnPace) {
    ObjRef floor = box("floor", {0, 0, 0}, {20, 1}, false);
    ObjRef piece = box("piece", {0, 1.02f, 0}, {1, 1}, true);
    runFrames(90);
    constexpr float kPace = 1.5f;
    for (int i = 0; i < 40; ++i) {
        floor->setPosition(floor->position() + Vec3{0, kPace * HeadlessBackend::kFrameSeconds, 0});
        runFrames(1);
        if (i >= 6) {
            EXPECT_NEAR(rb(piece).velocity().y, kPace, 0.1f * kPace) << "frame " << i;
        }
    }
}

// A box of walls shaken in sharp zig-zags, as a phone is, passing on
// `share` of its turns to what rests in it: the highest either of two
// stacked bodies rose within the box.
class ShakenBox : public PhysicsTest {
protected:
    float maiorSubida(float share) {
        physics().wallsCarryWhatRests = share;
        ObjRef caixa = scene().create("caixa");
        for (auto [x, y, w, h] : {std::array{0.f, 0.f, 4.f, 0.4f}, {-1.8f, 1.5f, 0.4f, 3.f}, {1.8f, 1.5f, 0.4f, 3.f}})
            box("parede", {x, y, 0}, {w, h}, false)->setParent(caixa);
        ObjRef baixo = box("baixo", {0, 0.72f, 0}, {1, 1}, true);
        ObjRef cima = box("cima", {0.2f, 1.74f, 0}, {1, 1}, true);
        runFrames(90);
        const float repouso = cima->position().y, margem = baixo->position().y;
        float maior = 0;
        for (int i = 0; i < 120; ++i) {
            // Strokes of 0.2 s at 2.4 a second along each axis, each turning back.
            const float sinal = (i / 12) % 2 == 0 ? 1.f : -1.f;
            caixa->setPosition(caixa->position() + Vec3{sinal, sinal, 0} * (2.4f * HeadlessBackend::kFrameSeconds));
            runFrames(1);
            maior = std::max({maior, cima->position().y - caixa->position().y - repouso,
                              baixo->position().y - caixa->position().y - margem});
        }
        for (ObjRef o : {caixa, baixo, cima}) scene().destroyImmediate(o);
        return maior;
    }
};

// What rests in it turns with it instead of being thrown up whenever the
// floor turns down.
TEST_F(ShakenBox, AShakenBoxCarriesWhatRestsInIt) { EXPECT_LT(maiorSubida(1.f), 0.05f); }

// Passing on only part of its turns, or none, it jostles what it holds.
TEST_F(ShakenBox, ABoxPassingOnLessOfItsTurnsJostlesWhatRestsInIt) {
    for (float share : {0.7f, 0.f}) EXPECT_GT(maiorSubida(share), 0.05f) << share;
}

TEST_F(PhysicsTest, NoStepWhileTimeStands) {
    ObjRef piece = box("piece", {0, 0, 0}, {1, 1}, true);
    engine().time().timeScale = 0;
    runFrames(30);
    EXPECT_EQ(piece->position().y, 0);
    EXPECT_EQ(rb(piece).velocity().y, 0);
    engine().time().timeScale = 1;
    runFrames(3);  // 0.05 s: two fixed steps
    EXPECT_NEAR(rb(piece).velocity().y, -9.81f * 0.04f, 1e-3f);
}

TEST_F(PhysicsTest, CodeMovesAndInactiveObjectsCarryTheirBodies) {
    box("floor", {0, 0, 0}, {20, 1}, false);
    ObjRef holder = scene().create("holder");
    ObjRef piece = box("piece", {0, 3, 0}, {1, 1}, true);
    runFrames(10);
    piece->setParent(holder);
    holder->setPosition({5, 0, 0});  // carries the child and its body along
    runFrames(60);
    EXPECT_NEAR(piece->position().x, 5, 1e-4f);
    EXPECT_NEAR(piece->position().y, 1.0f, 0.05f);

    holder->setActive(false);
    const Vec3 parked = piece->position();
    runFrames(30);
    EXPECT_EQ(piece->position(), parked);
    EXPECT_FALSE(physics().raycast({5, 3}, {0, -1}, 5, kAllLayers)->object == piece);

    // Moved while inactive, then woken: the body starts from where it was put.
    holder->setPosition({5, 2, 0});
    runFrames(5);
    holder->setActive(true);
    runFrames(1);
    EXPECT_GT(piece->position().y, 2.5f);
    runFrames(90);
    EXPECT_NEAR(piece->position().y, 1.0f, 0.05f);
}

// Ray casts keep what they know of each box between changes: every change
// must show in the next cast.
TEST_F(PhysicsTest, RayCastsSeeLayerSizeAndScaleChanges) {
    ObjRef holder = scene().create("holder");
    ObjRef b = box("b", {0, 0, 0}, {1, 1}, false);
    b->setParent(holder);
    const LayerMask second = LayerMask(1) << 1;
    auto distance = [&] {
        auto hit = physics().raycast({0, 3}, {0, -1}, 5, second);
        return hit ? hit->distance : -1.f;
    };
    EXPECT_EQ(distance(), -1.f);
    b->setLayer(1);
    EXPECT_NEAR(distance(), 2.5f, 1e-4f);
    col(b).setSize({1, 2});
    EXPECT_NEAR(distance(), 2.0f, 1e-4f);
    holder->setLocalScale({1, 2, 1});
    EXPECT_NEAR(distance(), 1.0f, 1e-4f);
}

// Colliders that hold still are left alone by the step; every way of
// changing one must still reach its body and fixture.
TEST_F(PhysicsTest, StillCollidersFollowEveryChange) {
    ObjRef holder = scene().create("holder");
    ObjRef floor = box("floor", {0, 0, 0}, {20, 1}, false);
    floor->setParent(holder);
    runFrames(30);
    auto top = [&] {
        b2AABB box;
        const b2Fixture* f = PhysicsAccess::fixture(col(floor));
        f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
        return box.upperBound.y;
    };
    holder->setPosition({0, -1, 0});
    runFrames(15);  // a jump of one is carried at a wall's speed
    EXPECT_NEAR(top(), -0.5f, 0.02f);
    col(floor).setSize({20, 3});
    runFrames(2);
    EXPECT_NEAR(top(), 0.5f, 0.02f);
    col(floor).setEnabled(false);
    runFrames(2);
    EXPECT_EQ(PhysicsAccess::fixture(col(floor)), nullptr);
    col(floor).setEnabled(true);
    holder->setActive(false);
    runFrames(2);
    EXPECT_EQ(PhysicsAccess::fixture(col(floor)), nullptr);
    holder->setActive(true);
    runFrames(2);
    EXPECT_NEAR(top(), 0.5f, 0.02f);
}

// A collider on a child of a falling body keeps up with it (a step behind:
// it is steered to where the body's last step put its object).
TEST_F(PhysicsTest, ColliderOnAChildOfABodyRidesAlong) {
    ObjRef piece = box("piece", {0, 5, 0}, {1, 1}, true);
    ObjRef tag = box("tag", {0, 5, 0}, {0.2f, 0.2f}, false);
    col(tag).setTrigger(true);  // inside the piece: it must not push it
    tag->setParent(piece);
    runFrames(30);
    EXPECT_LT(piece->position().y, 4.f);
    EXPECT_NEAR(PhysicsAccess::fixture(col(tag))->GetBody()->GetPosition().y, piece->position().y, 0.15f);
}

TEST_F(PhysicsTest, ClearedWorldRebuildsBodiesForLiveComponents) {
    ObjRef piece = box("piece", {0, 0, 0}, {1, 1}, true);
    runFrames(5);
    physics().clear();
    runFrames(5);
    EXPECT_LT(piece->position().y, -0.01f);
}

}  // namespace
}  // namespace plat
