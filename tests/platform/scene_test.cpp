/*
 * Checks the tree of scene objects: how transforms combine, how objects are re-parented, cloned,
 * found and destroyed, and how activity passes down to children and their components. Objects are
 * reached through handles that stop resolving once the object is destroyed, so the tests can keep
 * handles and ask later whether they are alive. No frames are run; deferred destruction is carried
 * out by an explicit flush. The later tests change the tree in many ways and compare the state the
 * scene keeps, such as activity, order and holder lists, with what the tree should give.
 */
#include <gtest/gtest.h>

#include "platform/scene/behaviour.h"
#include "support/engine_fixture.h"

namespace plat {
namespace {

using test::EngineTest;

// Its value tells a copied component from its source, and its counters show how often the
// component was told of becoming active or inactive.
struct Tag : ComponentOf<Tag> {
    int value = 0;
    int attached = 0, detached = 0;
    void onAttached() override { ++attached; }
    void onDetached() override { ++detached; }
};

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class SceneTest : public EngineTest {};

TEST_F(SceneTest, ChildTransformComposesParentRotationAndScale) {
    ObjRef parent = scene().create("parent");
    parent->setLocalPosition({1, 2, 0});
    parent->setLocalRotation(90);
    parent->setLocalScale({2, 2, 1});
    ObjRef child = scene().create("child", parent);
    child->setLocalPosition({1, 0, 0.5f});

    // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2), then moved by the
    // parent's (1, 2), giving (1, 4). Another order of these steps would give another point.
    expectNear(child->position(), {1, 4, 0.5f});
    EXPECT_FLOAT_EQ(child->rotation(), 90);
    expectNear(child->right(), {0, 1, 0});
    expectNear(child->up(), {-1, 0, 0});
    expectNear(child->lossyScale(), {2, 2, 1});

    child->setPosition({3, 2, 0});
    // The inverse way: (3, 2) is (2, 0) from the parent, turned back by 90 degrees to (0, -2),
    // then halved by the scale to (0, -1).
    expectNear(child->localPosition(), {0, -1, 0});
    expectNear(child->inverseTransformPoint(child->transformPoint({0.3f, -0.7f, 0})), {0.3f, -0.7f, 0});
}

TEST_F(SceneTest, ReparentingKeepsWorldPlacementAndRefusesCycles) {
    ObjRef a = scene().create("a");
    a->setLocalPosition({5, 0, 0});
    a->setLocalRotation(45);
    ObjRef b = scene().create("b");
    b->setLocalPosition({1, 1, 0});
    b->setLocalRotation(10);

    // The parent is moved and turned, so the child's local placement has to be recomputed for its
    // world position and rotation to stay as they were.
    b->setParent(a);
    expectNear(b->position(), {1, 1, 0});
    EXPECT_NEAR(b->rotation(), 10, 1e-4f);
    EXPECT_EQ(a->childCount(), 1);
    EXPECT_EQ(a->child(0), b);
    EXPECT_EQ(a->findChild("b"), b);
    // An index past the last child gives a handle that is not alive.
    EXPECT_FALSE(a->child(1).alive());

    // The request is ignored and a stays a root; a cycle would leave walks up the parents without
    // an end.
    a->setParent(b);  // would make a its own grandparent
    EXPECT_FALSE(a->parent().alive());

    b->setParent({});
    expectNear(b->position(), {1, 1, 0});
    EXPECT_EQ(a->childCount(), 0);
    // An object that loses its parent goes to the end of the roots.
    EXPECT_EQ(scene().roots().back(), b);
}

TEST_F(SceneTest, DeferredDestroyKeepsObjectsUntilTheDestroyPoint) {
    ObjRef parent = scene().create("parent");
    ObjRef child = scene().create("child", parent);
    std::vector<ObjRef> list{parent, child};

    scene().destroy(parent);
    EXPECT_TRUE(parent.alive());
    EXPECT_TRUE(parent->pendingDestroy());
    // Until the flush the tree stays whole, so code running in between can still reach the
    // children of a doomed object.
    EXPECT_EQ(parent->child(0), child);

    scene().flushDestroys();
    // The child was never passed to destroy; it goes with its parent.
    for (ObjRef r : list) EXPECT_FALSE(r.alive());

    // A new object may take the old slot; the old handle still tests absent.
    ObjRef reused = scene().create("reused");
    EXPECT_TRUE(reused.alive());
    EXPECT_FALSE(parent.alive());
    EXPECT_FALSE(child.alive());
    EXPECT_EQ(parent.get(), nullptr);
}

TEST_F(SceneTest, ImmediateDestroyDetachesFromTheParentAtOnce) {
    ObjRef parent = scene().create("parent");
    ObjRef a = scene().create("a", parent);
    ObjRef b = scene().create("b", parent);
    scene().destroy(a);
    // Object a is already queued for deferred destruction, so the flush below meets an entry whose
    // object is gone.
    scene().destroyImmediate(a);
    scene().destroyImmediate(b);
    EXPECT_FALSE(a.alive());
    EXPECT_EQ(parent->childCount(), 0);
    scene().flushDestroys();  // the already destroyed entry is skipped
    EXPECT_TRUE(parent.alive());
}

TEST_F(SceneTest, InstantiateCopiesTheWholeTreeWithIndependentComponents) {
    ObjRef templ = scene().create("piece");
    templ->setActive(false);
    templ->setLayer(3);
    templ->setLocalScale({0.5f, 0.5f, 1});
    templ->addComponent<Tag>().value = 1;
    ObjRef body = scene().create("body", templ);
    body->setLocalPosition({0, 1, 0});
    body->addComponent<Tag>().value = 2;
    ObjRef mark = scene().create("mark", body);
    mark->setActive(false);
    mark->addComponent<Tag>().value = 3;

    // The template's root is inactive, yet the clone's root comes out active. Objects below it
    // keep their own flag, as the inactive "mark" shows.
    ObjRef clone = scene().instantiate(templ, {4, 4, 0}, 45);
    ASSERT_TRUE(clone.alive());
    EXPECT_NE(clone, templ);
    EXPECT_TRUE(clone->activeSelf());
    EXPECT_EQ(clone->name(), "piece");
    EXPECT_EQ(clone->layer(), 3);
    expectNear(clone->position(), {4, 4, 0});
    EXPECT_FLOAT_EQ(clone->rotation(), 45);

    ObjRef cbody = clone->findChild("body");
    ObjRef cmark = cbody->findChild("mark");
    ASSERT_TRUE(cmark.alive());
    EXPECT_NE(cbody, body);
    EXPECT_FALSE(cmark->activeSelf());
    EXPECT_EQ(cmark->getComponent<Tag>()->value, 3);
    expectNear(cbody->localPosition(), {0, 1, 0});

    cbody->getComponent<Tag>()->value = 20;
    EXPECT_EQ(body->getComponent<Tag>()->value, 2);
    // The copied component has to refer to the clone's object; still pointing at the template's
    // would make it act on the wrong one.
    EXPECT_EQ(&cbody->getComponent<Tag>()->gameObject(), cbody.get());
    EXPECT_EQ(body->childCount(), 1);

    ObjRef under = scene().instantiate(templ, body);  // into the template's own tree
    EXPECT_EQ(under->parent(), body);
    expectNear(under->localPosition(), {0, 0, 0});
    // The template's body now holds both "mark" and the new clone, but the clone's body holds only
    // "mark": the copy must not include itself, or it would have no end.
    EXPECT_EQ(under->findChild("body")->childCount(), 1);
}

TEST_F(SceneTest, FindSeesOnlyActiveObjects) {
    ObjRef hidden = scene().create("target");
    hidden->setActive(false);
    ObjRef holder = scene().create("holder");
    ObjRef second = scene().create("target", holder);
    // The inactive "target" was created first and is passed over. The second then drops out as
    // well when only its holder is switched off.
    EXPECT_EQ(scene().find("target"), second);
    holder->setActive(false);
    EXPECT_FALSE(scene().find("target").alive());
    hidden->setActive(true);
    EXPECT_EQ(scene().find("target"), hidden);
}

TEST_F(SceneTest, ComponentsHearActivityChangesOfTheirHierarchy) {
    ObjRef parent = scene().create("parent");
    ObjRef child = scene().create("child", parent);
    Tag& tag = child->addComponent<Tag>();
    EXPECT_EQ(tag.attached, 1);

    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(tag.detached, 1);
    child->setActive(false);  // already inactive through the parent
    // The child's own flag is off by now, so switching the parent on tells its component nothing;
    // it hears of the change only when the child itself is switched on.
    parent->setActive(true);
    EXPECT_EQ(tag.attached, 1);
    child->setActive(true);
    EXPECT_EQ(tag.attached, 2);
}

// Activity in the hierarchy is kept, not worked out when asked: after every
// kind of change it must match a walk up the parents.
TEST_F(SceneTest, HierarchyActivityFollowsEveryChange) {
    // Works the answer out afresh from each object's own flag, independently of the kept state it
    // is compared with.
    auto walked = [](const GameObject& o) {
        for (const GameObject* a = &o; a; a = a->parent().get())
            if (!a->activeSelf()) return false;
        return true;
    };
    auto expectAllMatch = [&](const char* step) {
        for (ObjRef r : scene().allObjects())
            EXPECT_EQ(r->activeInHierarchy(), walked(*r)) << step << ": " << r->name();
    };
    ObjRef off = scene().create("off");
    off->setActive(false);
    ObjRef templ = scene().create("templ", off);
    ObjRef hidden = scene().create("hidden", templ);
    hidden->setActive(false);
    scene().create("deep", hidden);
    scene().create("shown", templ);
    ObjRef on = scene().create("on");
    expectAllMatch("created under an inactive parent");
    // One clone goes under an active parent and one becomes a root, though both come from a
    // template inactive through its parent; activity must follow the new place, not the source's.
    ObjRef clone = scene().instantiate(templ, on);
    ObjRef loose = scene().instantiate(templ, Vec3{}, 0);
    expectAllMatch("cloned");
    clone->setParent(off);
    loose->setParent(templ);
    expectAllMatch("re-parented");
    off->setActive(true);
    hidden->setActive(true);
    expectAllMatch("activated");
    // Moves the subtree to another parent and then switches that parent off, so the change has to
    // reach every level below it.
    templ->setParent(on);
    on->setActive(false);
    expectAllMatch("deactivated above");
}

TEST_F(SceneTest, SceneOrderIsRootsThenDepthFirst) {
    ObjRef a = scene().create("a");
    ObjRef b = scene().create("b");
    ObjRef a1 = scene().create("a1", a);
    ObjRef b1 = scene().create("b1", b);
    ObjRef a2 = scene().create("a2", a);
    // The objects were created in mixed order, so listing them by creation would fail here.
    EXPECT_EQ(scene().allObjects(), (std::vector<ObjRef>{a, a1, a2, b, b1}));
}

// The scene order and the lists of holders are kept between changes: every
// kind of change must show in them (a destroyed holder may stay listed, but
// no longer resolves).
TEST_F(SceneTest, HolderListsFollowEveryChangeOfTheTree) {
    using List = std::vector<ObjRef>;
    auto holders = [&] {
        List live;
        const auto listed = scene().objectsHolding(holds<Tag>);
        // Drops handles that no longer resolve, as the list may still contain destroyed holders.
        for (ObjRef r : *listed)
            if (r.get()) live.push_back(r);
        return live;
    };
    ObjRef a = scene().create("a");
    ObjRef b = scene().create("b");
    // Asking before there is a holder makes the scene answer once, so a list kept from this call
    // and not renewed would fail the next check.
    EXPECT_TRUE(holders().empty());
    b->addComponent<Tag>();
    ObjRef c = scene().create("c", a);
    c->addComponent<Tag>();
    EXPECT_EQ(holders(), (List{c, b}));
    // Moves c from before b to after it in scene order without changing who holds a tag, so the
    // list's order must be renewed too.
    c->setParent(b);
    EXPECT_EQ(scene().allObjects(), (List{a, b, c}));
    EXPECT_EQ(holders(), (List{b, c}));
    ObjRef copy = scene().instantiate(b);
    // The copy of b brings a copy of its child c, which makes four holders: b, c and their two
    // copies.
    EXPECT_EQ(holders().size(), 4u);
    scene().destroyImmediate(copy);
    scene().destroyImmediate(b);
    EXPECT_EQ(scene().allObjects(), (List{a}));
    EXPECT_TRUE(holders().empty());
}

}  // namespace
}  // namespace plat
