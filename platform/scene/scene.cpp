/*
 * Owns the scene's objects in numbered slots and keeps the tree, the lookups and the teardown in
 * step. Creating an object fills a slot and returns a handle with its generation; destroying it
 * changes the generation, so old handles stop resolving, and frees the slot for reuse. Ordinary
 * destroys are queued until flushDestroys runs them. Scene order is a depth-first walk from the
 * roots, cached by version, and the lists of component holders are built from it and cached per
 * test.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/log.h"
#include "platform/render/sprites.h"
#include "platform/routine/scheduler.h"

namespace plat {

namespace {

// Generations are unique across every scene of the process, so a handle kept
// from an earlier scene or engine never names an object of a later one.
uint32_t freshGeneration() {
    // One counter for all scenes; the atomic step keeps two threads from drawing the same number.
    static std::atomic<uint32_t> next = 1;
    // Zero is passed over on wrap-around, as it is the generation of an empty handle.
    uint32_t g = next++;
    while (g == 0) g = next++;
    return g;
}

void collect(ObjRef r, std::vector<ObjRef>& out) {
    const GameObject* o = r.get();
    if (!o) return;
    // Parent before children, siblings in list order: root A with children B and C, then root D,
    // gives A, B, C, D.
    out.push_back(r);
    for (ObjRef k : o->children()) collect(k, out);
}

ObjRef findIn(const std::vector<ObjRef>& list, const std::string& name) {
    for (ObjRef r : list) {
        const GameObject* o = r.get();
        if (!o || !o->activeSelf()) continue;  // an inactive object hides its subtree
        if (o->name() == name) return r;
        // Goes deep before wide: a match far below an earlier sibling beats a later sibling of
        // that name.
        if (ObjRef hit = findIn(o->children(), name); hit.index() != 0) return hit;
    }
    return {};
}
}  // namespace

Scene::Scene() : number_(scenes::enter(*this)), routines_(std::make_unique<routines::Scheduler>(*this)), sprites_(std::make_unique<SpriteTable>()) {
    slots_.emplace_back();  // slot 0 stays empty so a default handle never resolves
}

Scene::~Scene() {
    // Must come before the number is given up: dying components may still resolve handles through
    // it, and behaviours hand their routines to the scheduler, which still exists here.
    clear();
    scenes::leave(number_);
}

void Scene::attach(Engine& engine, Physics& physics) {
    engine_ = &engine;
    physics_ = &physics;
}

Engine& Scene::engine() const {
    if (!engine_) {
        logLine("a scene with no engine was asked for its engine");
        std::abort();
    }
    return *engine_;
}

ObjRef Scene::create(std::string name, ObjRef parent) {
    GameObject* p = resolve(parent);
    if (parent.index() != 0 && !p) logLine("create: the parent of " + name + " no longer exists; made a root object");
    uint32_t index;
    if (!free_.empty()) {
        // A reused slot already got its fresh generation in destroyNow; only a new slot needs one
        // below.
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
        slots_.back().generation = freshGeneration();
    }
    structureChanged();
    Slot& slot = slots_[index];
    slot.obj = std::make_unique<GameObject>();
    GameObject& o = *slot.obj;
    o.self_ = ObjRef(number_, index, slot.generation);
    o.scene_ = this;
    o.name_ = std::move(name);
    if (p) {
        o.parent_ = p->self_;
        // A new object is active itself, so its state in the hierarchy is that of its parent.
        o.activeInHierarchy_ = p->activeInHierarchy_;
        p->children_.push_back(o.self_);
    } else {
        roots_.push_back(o.self_);
    }
    return o.self_;
}

// Builds the copy as a root first, so a template cloned into its own subtree
// never sees its copy while it is being copied.
ObjRef Scene::instantiate(ObjRef templ, Vec3 worldPos, float worldRotDeg) {
    const GameObject* t = resolve(templ);
    if (!t) {
        logLine("instantiate: the template no longer exists");
        return {};
    }
    // The lambda receives itself as `self` so that it can recurse into the children.
    auto copy = [this](auto& self, const GameObject& from, bool active, Vec3 pos, float rot) -> ObjRef {
        ObjRef r = create(from.name_);
        GameObject& o = *resolve(r);
        o.active_ = active;
        o.activeInHierarchy_ = active;  // a root until the caller places it
        o.layer_ = from.layer_;
        o.localPos_ = pos;
        o.localRotDeg_ = rot;
        o.localScale_ = from.localScale_;
        // Attached after the transform, layer and flags are set, since attach calls onAttached at
        // once.
        for (auto& c : from.components_) o.attach(c->clone());
        for (ObjRef k : std::vector<ObjRef>(from.children_)) {
            const GameObject* fc = resolve(k);
            if (!fc) continue;
            ObjRef c = self(self, *fc, fc->active_, fc->localPos_, fc->localRotDeg_);
            // create() listed the child's copy as a root; it is taken out here and linked under
            // its copied parent.
            roots_.erase(std::remove(roots_.begin(), roots_.end(), c), roots_.end());
            resolve(c)->parent_ = r;
            // The child was marked as a root would be; under an inactive parent it must now become
            // inactive in the hierarchy.
            resolve(c)->refreshActivity();
            o.children_.push_back(c);
            holdersChanged();
        }
        return r;
    };
    // The top copy is active even when the template is not; the children keep their own flags.
    ObjRef r = copy(copy, *t, true, worldPos, worldRotDeg);
    // The copying wrote the transform fields directly, so the stamp and physics learn of them
    // here.
    resolve(r)->transformChanged();
    return r;
}

ObjRef Scene::instantiate(ObjRef templ, ObjRef parent) {
    const GameObject* t = resolve(templ);
    ObjRef r = instantiate(templ, Vec3{}, t ? t->localRotDeg_ : 0.f);
    // Not keeping the world place makes the zero position and the template's rotation local to the
    // parent. Without a live parent the copy stays a root at the origin.
    if (resolve(r) && resolve(parent)) resolve(r)->setParent(parent, false);
    return r;
}

ObjRef Scene::instantiate(ObjRef templ) {
    const GameObject* t = resolve(templ);
    if (!t) return instantiate(templ, Vec3{}, 0);  // logs the missing template
    const ObjRef parent = t->parent_;
    // Local values passed as world ones: they become local again when the copy joins the
    // template's parent.
    ObjRef r = instantiate(templ, t->localPos_, t->localRotDeg_);
    if (resolve(parent)) resolve(r)->setParent(parent, false);
    return r;
}

void Scene::destroy(ObjRef obj) {
    GameObject* o = resolve(obj);
    // The flag keeps a second request from queueing the object twice. Until the flush it still
    // resolves.
    if (!o || o->pendingDestroy_) return;
    o->pendingDestroy_ = true;
    pendingDestroy_.push_back(obj);
}

void Scene::destroyImmediate(ObjRef obj) { destroyNow(obj); }

void Scene::flushDestroys() {
    while (!pendingDestroy_.empty()) {
        std::vector<ObjRef> batch;
        // Destroys asked for while the batch runs land in the emptied queue, and the loop handles
        // them in this same flush.
        batch.swap(pendingDestroy_);
        for (ObjRef r : batch) destroyNow(r);
    }
}

void Scene::clear() {
    pendingDestroy_.clear();
    while (!roots_.empty()) {
        // A copy, since destroyNow erases from roots_. The outer loop repeats for roots that dying
        // components create.
        const std::vector<ObjRef> batch = roots_;
        for (ObjRef r : batch) destroyNow(r);
        roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [this](ObjRef r) { return !resolve(r); }),
                     roots_.end());
    }
}

// Children first; the handle stops resolving before any component is torn
// down, so code run by a dying component cannot reach the half-gone object.
void Scene::destroyNow(ObjRef obj) {
    GameObject* o = resolve(obj);
    if (!o) return;
    // Copied because each child removes itself from children_ as it goes.
    for (ObjRef k : std::vector<ObjRef>(o->children_)) destroyNow(k);
    structureChanged();
    auto& siblings = resolve(o->parent_) ? resolve(o->parent_)->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), obj), siblings.end());

    Slot& slot = slots_[obj.index()];
    std::unique_ptr<GameObject> dying = std::move(slot.obj);
    slot.generation = freshGeneration();
    // All components hear of the detachment while every one of them still exists; only then are
    // they destroyed, last added first.
    for (auto& c : dying->components_) c->onDetached();
    while (!dying->components_.empty()) {
        std::unique_ptr<Component> c = std::move(dying->components_.back());
        // Taken off the list before its destructor runs, while the object is still there: a
        // behaviour's destructor reaches the scheduler through its owner.
        dying->components_.pop_back();
        c.reset();
    }
    dying.reset();
    // Freed last, so an object created during the teardown cannot take this slot.
    free_.push_back(obj.index());
}

ObjRef Scene::find(const std::string& name) const { return findIn(roots_, name); }

const std::vector<ObjRef>& Scene::order() const {
    if (order_.version != structure_) {
        order_.objects.clear();
        for (ObjRef r : roots_) collect(r, order_.objects);
        order_.version = structure_;
    }
    return order_.objects;
}

std::vector<ObjRef> Scene::allObjects() const { return order(); }

template <class T, class Make>
Scene::Snapshot<T> Scene::cachedList(ListsByTest<T>& lists, ComponentTest test, Make make) const {
    // Lists are told apart by the address of the test function.
    auto it = std::find_if(lists.begin(), lists.end(), [test](const auto& l) { return l.first == test; });
    if (it == lists.end()) it = lists.insert(lists.end(), {test, CachedList<T>{}});
    CachedList<T>& c = it->second;
    if (c.version != holders_) {
        // Makes a new list instead of changing the old one, so a walk holding the earlier snapshot
        // can go on while objects come and go.
        c.list = std::make_shared<const std::vector<T>>(make());
        c.version = holders_;
    }
    return c.list;
}

Scene::Snapshot<ObjRef> Scene::objectsHolding(ComponentTest test) const {
    return cachedList(holding_, test, [&] {
        std::vector<ObjRef> objects;
        for (ObjRef r : order()) {
            const GameObject* o = resolve(r);
            if (o && std::any_of(o->components().begin(), o->components().end(), [test](const auto& k) { return test(*k); }))
                objects.push_back(r);
        }
        return objects;
    });
}

Scene::Snapshot<Scene::Held> Scene::componentsPassing(ComponentTest test) const {
    return cachedList(passing_, test, [&] {
        std::vector<Held> components;
        const Snapshot<ObjRef> holders = objectsHolding(test);
        for (ObjRef r : *holders) {
            const GameObject* o = resolve(r);
            // Entries of one object are adjacent, which the behaviour walks rely on to judge its
            // activity once.
            for (size_t i = 0; o && i < o->components().size(); ++i)
                if (test(*o->components()[i])) components.push_back({r, i});
        }
        return components;
    });
}

std::vector<ObjRef> Scene::roots() const { return roots_; }

}  // namespace plat
