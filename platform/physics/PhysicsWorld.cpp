// The physics wrapper: the only file that speaks Box2D.
//
// Design note.
// - Slots. Every collider and every body in the world has a slot in a table here; Box2D user
//   data holds the slot, never a pointer to a component, so nothing Box2D keeps can dangle. A
//   slot carries a generation so that a callback list built before user code runs can tell a
//   collider that left (and a newcomer in its slot) from the one it recorded.
// - Transforms and bodies. Before a step every body is compared with its transform's world pose
//   as last synced; a difference is a teleport (Box2D SetTransform), whatever kind of body it
//   is, so code and tweens can move anything. After the step, bodies that Box2D moved write x,
//   y and the turn about z back; the pose read back becomes the synced one, so the next
//   comparison is exact and free of rounding. Transform::ChangeEpoch lets a step skip the
//   comparisons when no transform changed at all.
// - Shapes. Colliders describe themselves as convex pieces in world units (Collider2D.h); here
//   they become fixtures in the body's frame. A change of scale, shape or parent rebuilds them.
// - Contacts. Box2D reports begin and end per fixture pair; they are folded into one record per
//   collider pair with a count of touching fixture pairs. Box2D never pairs two non-dynamic
//   bodies, so after the step each kinematic body asks the broad phase for the fixed and
//   kinematic fixtures it overlaps and tests them with Box2D's own narrow phase. Then the
//   records are turned into enter/stay/exit in a list, and only then does user code run.
//   Callbacks never run inside Box2D, so they may create and destroy anything.
// - Lanes. A dynamic body whose colliders all lie on one of Physics2D::laneLayers lives in a
//   Box2D world of that layer, so that the broad phase never pairs it with bodies it cannot
//   meet. Static bodies (fixed colliders included) whose layers collide with a lane have a
//   mirror in the lane's world: a static copy of their fixtures whose user data is marked
//   MIRROR, moved with them, rebuilt when their fixtures, layers or the lanes change, and never
//   reported by queries (the original in the main world is). A body changes worlds when it is
//   enabled, changes type or layer: it is made again in the other world, with its state.
// - Layers. The 32x32 matrix lives in Physics2D; Box2D's 16-bit filter cannot hold 32 layers,
//   so a contact filter asks the matrix when a pair first overlaps, and fixtures are refiltered
//   when an object's layer or the matrix changes.

#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

constexpr std::uint32_t NONE = 0xffffffffu;
// Marks the user data of a mirror body (the body slot is in the low bits).
constexpr std::uintptr_t MIRROR = std::uintptr_t{1} << 31;
constexpr float DEFAULT_FRICTION = 0.4f;

float ZAngle(const glm::quat& q) {
    const glm::vec3 r = q * glm::vec3{1.0f, 0.0f, 0.0f};
    if (r.x * r.x + r.y * r.y > 1e-8f)
        return std::atan2(r.y, r.x);
    const glm::vec3 u = q * glm::vec3{0.0f, 1.0f, 0.0f};
    return std::atan2(-u.x, u.y);
}

// ZAngle, remembering its last answer: a body made switched off and switched on at once (a ball
// freed from the pool) asks twice for the same rotation.
float RecentZAngle(const glm::quat& q) {
    thread_local glm::quat last{1.0f, 0.0f, 0.0f, 0.0f};
    thread_local float angle = ZAngle(last);
    if (std::memcmp(&q, &last, sizeof q) != 0) {
        last = q;
        angle = ZAngle(q);
    }
    return angle;
}

b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}
glm::vec2 ToGlm(b2Vec2 v) {
    return {v.x, v.y};
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b)
        std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// Box2D 2.4 offers user data through non-const accessors only.
std::uint32_t SlotOf(const b2Fixture* f) {
    return static_cast<std::uint32_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

bool IsMirror(const b2Fixture* f) {
    return (const_cast<b2Fixture*>(f)->GetBody()->GetUserData().pointer & MIRROR) != 0;
}

// Whether the piece is big enough for Box2D, which asserts on slivers.
bool UsablePolygon(const ShapePiece2D& p) {
    if (p.count < 3)
        return false;
    const float weld = 0.5f * b2_linearSlop;
    int distinct = 0;
    for (int i = 0; i < p.count; ++i) {
        bool unique = true;
        for (int j = 0; j < i && unique; ++j) {
            const glm::vec2 d =
                p.points[static_cast<std::size_t>(i)] - p.points[static_cast<std::size_t>(j)];
            unique = d.x * d.x + d.y * d.y > weld * weld;
        }
        distinct += unique ? 1 : 0;
    }
    if (distinct < 3)
        return false;
    float area2 = 0.0f;
    for (int i = 0, j = p.count - 1; i < p.count; j = i++) {
        const glm::vec2 a = p.points[static_cast<std::size_t>(j)];
        const glm::vec2 b = p.points[static_cast<std::size_t>(i)];
        area2 += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area2) > 4.0f * b2_linearSlop * b2_linearSlop;
}

enum class EventKind : std::uint8_t { Enter, Stay, Exit };

struct ContactData {
    glm::vec2 normal{0.0f};  // from collider a towards collider b
    std::array<glm::vec2, 2> points{};
    std::array<float, 2> separations{};
    int count = 0;
};

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    struct ColliderEntry {
        Collider2D* collider = nullptr;
        // The collider's object and transform (fixed for a component's life), kept at hand.
        GameObject* object = nullptr;
        Transform* transform = nullptr;
        // Answers of the last Dispatch that asked (no user code runs while it asks).
        std::uint32_t doomedAsked = 0;
        std::uint32_t stayAsked[2] = {0, 0};
        bool doomed = false;
        bool listensToStay[2] = {false, false};
        std::uint32_t generation = 0;
        std::uint32_t body = NONE;
        std::vector<b2Fixture*> fixtures;
        glm::vec3 scale{0.0f};
        glm::vec2 relPosition{0.0f};  // in the body's frame, for colliders on a child object
        float relAngle = 0.0f;
        Transform* parentWhenBuilt = nullptr;
        // The collider transform's HierarchyStamp at its last check against the body.
        std::uint64_t checkedStamp = 0;
        int layer = 0;
        bool dirty = false;
        bool ownsBody = false;
    };

    struct BodyEntry {
        b2Body* body = nullptr;
        Rigidbody2D* rb = nullptr;  // nullptr: the own body of a fixed collider
        Transform* transform = nullptr;
        std::vector<std::uint32_t> colliders;
        glm::vec3 syncedPosition{0.0f};
        glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The body transform's HierarchyStamp when the synced pose was last known to equal the
        // transform's (0: not known); an equal stamp lets a step skip the comparison.
        std::uint64_t syncedStamp = 0;
        float syncedAngle = 0.0f;
        b2Vec2 bodyPosition{0.0f, 0.0f};
        float bodyAngle = 0.0f;
        bool hasTargetPosition = false;
        bool hasTargetAngle = false;
        b2Vec2 targetPosition{0.0f, 0.0f};
        float targetAngle = 0.0f;
        b2Vec2 savedVelocity{0.0f, 0.0f};
        float savedAngularVelocity = 0.0f;
        // Sine and cosine of syncedRotAngle (for turning the transform as the body turns).
        b2Rot syncedRot{0.0f};
        float syncedRotAngle = 0.0f;
        // Static copies in lane worlds (static bodies only).
        std::vector<b2Body*> mirrors;
        bool mirrorsStale = false;
        bool placementPending = false;
    };

    struct ContactRecord {
        std::uint32_t a = NONE, b = NONE;  // collider slots, a < b
        b2Contact* contact = nullptr;      // one touching Box2D contact of the pair
        int touching = 0;                  // touching Box2D contacts of the pair
        bool manualTouch = false;          // found by the kinematic pass this step
        bool entered = false;
        bool trigger = false;
        ContactData manual;
        // Body velocities when the pair began touching, before the solver took them apart.
        glm::vec2 beginVelocityA{0.0f}, beginVelocityB{0.0f};
    };

    struct Event {
        EventKind kind;
        bool trigger;
        std::uint32_t a, genA, b, genB;
        ContactData data;
        glm::vec2 velocityA{0.0f}, velocityB{0.0f};
    };

    b2World world{b2Vec2{0.0f, -9.81f}};
    // The lanes' worlds, by layer, made when a body first joins the lane.
    std::array<std::unique_ptr<b2World>, 32> lanes;
    std::uint32_t laneMask = 0;  // Physics2D::laneLayers as last applied
    int mirrorCount = 0;
    std::vector<std::uint32_t> placements;    // bodies whose world is to be checked
    std::vector<std::uint32_t> staleMirrors;  // static bodies whose mirrors are to be rebuilt
    std::vector<ColliderEntry> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::vector<BodyEntry> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<std::uint32_t> dirty;
    std::vector<ContactRecord> records;
    std::unordered_map<std::uint64_t, std::uint32_t> recordIndex;
    std::vector<Event> events;
    std::vector<ShapePiece2D> pieces;
    std::vector<RaycastHit2D> hits;
    std::vector<b2Fixture*> found;
    std::vector<std::uint32_t> kinematic;
    std::vector<std::uint32_t> targeted;  // bodies given a target pose for the next step
    std::uint32_t dispatchCount = 0;
    std::uint64_t syncedEpoch = ~0ull;
    std::uint64_t querySyncedEpoch = ~0ull;
    std::uint32_t matrixVersion = 0;
    bool stepping = false;

    Impl() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        recordIndex.reserve(1024);
        matrixVersion = Physics2D::LayerMatrixVersion();
    }

    ~Impl() override {
        for (ColliderEntry& e : colliders)
            if (e.collider)
                e.collider->worldSlot_ = NONE;
        for (BodyEntry& b : bodies)
            if (b.rb)
                b.rb->worldSlot_ = NONE;
    }

    // ---- Box2D callbacks ------------------------------------------------------------------

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        return Physics2D::LayersCollide(colliders[SlotOf(fa)].layer, colliders[SlotOf(fb)].layer);
    }

    void BeginContact(b2Contact* k) override {
        const std::uint32_t sa = SlotOf(k->GetFixtureA());
        const std::uint32_t sb = SlotOf(k->GetFixtureB());
        ContactRecord& r = RecordFor(sa, sb);
        if (r.touching++ == 0 && !r.entered) {
            b2WorldManifold wm;
            k->GetWorldManifold(&wm);
            const bool pointed = k->GetManifold()->pointCount > 0;
            const b2Body* ba = k->GetFixtureA()->GetBody();
            const b2Body* bb = k->GetFixtureB()->GetBody();
            if (sa != r.a)
                std::swap(ba, bb);
            auto at = [&](const b2Body* body) {
                return ToGlm(pointed ? body->GetLinearVelocityFromWorldPoint(wm.points[0])
                                     : body->GetLinearVelocity());
            };
            r.beginVelocityA = at(ba);
            r.beginVelocityB = at(bb);
        }
        if (!r.contact)
            r.contact = k;
        r.trigger = r.trigger || k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor();
    }

    void EndContact(b2Contact* k) override {
        auto it = recordIndex.find(PairKey(SlotOf(k->GetFixtureA()), SlotOf(k->GetFixtureB())));
        if (it == recordIndex.end())
            return;  // the pair was already ended by a collider leaving
        ContactRecord& r = records[it->second];
        r.touching = std::max(0, r.touching - 1);
        if (r.contact == k)
            r.contact = OtherTouching(r, k);
    }

    // Another touching contact of the same collider pair (shapes made of several pieces).
    b2Contact* OtherTouching(const ContactRecord& r, const b2Contact* except) {
        if (r.touching == 0)
            return nullptr;
        // A contact with a mirror is on the other side's body only: look at both.
        for (std::uint32_t side : {r.a, r.b}) {
            for (b2Fixture* f : colliders[side].fixtures) {
                for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
                    b2Contact* k = e->contact;
                    if (k == except || !k->IsTouching())
                        continue;
                    if (PairKey(SlotOf(k->GetFixtureA()), SlotOf(k->GetFixtureB())) ==
                        PairKey(r.a, r.b))
                        return k;
                }
                break;  // all pieces share one body
            }
        }
        return nullptr;
    }

    ContactRecord& RecordFor(std::uint32_t sa, std::uint32_t sb) {
        const std::uint64_t key = PairKey(sa, sb);
        auto [it, inserted] =
            recordIndex.try_emplace(key, static_cast<std::uint32_t>(records.size()));
        if (inserted) {
            ContactRecord r;
            r.a = std::min(sa, sb);
            r.b = std::max(sa, sb);
            records.push_back(r);
        }
        return records[it->second];
    }

    void EraseRecord(std::size_t index) {
        recordIndex.erase(PairKey(records[index].a, records[index].b));
        if (index + 1 != records.size()) {
            records[index] = records.back();
            recordIndex[PairKey(records[index].a, records[index].b)] =
                static_cast<std::uint32_t>(index);
        }
        records.pop_back();
    }

    // ---- slots ----------------------------------------------------------------------------

    Collider2D* Lookup(std::uint32_t slot, std::uint32_t generation) const {
        if (slot >= colliders.size())
            return nullptr;
        const ColliderEntry& e = colliders[slot];
        return e.generation == generation ? e.collider : nullptr;
    }

    std::uint32_t NewBody(Rigidbody2D* rb, Transform* t, b2BodyType type) {
        std::uint32_t slot;
        if (!freeBodies.empty()) {
            slot = freeBodies.back();
            freeBodies.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(bodies.size());
            bodies.emplace_back();
        }
        BodyEntry& b = bodies[slot];
        b = BodyEntry{};
        b.rb = rb;
        b.transform = t;
        b.syncedPosition = t->position();
        b.syncedRotation = t->rotation();
        b.syncedAngle = RecentZAngle(b.syncedRotation);
        b2BodyDef def;
        def.type = type;
        def.position = {b.syncedPosition.x, b.syncedPosition.y};
        def.angle = b.syncedAngle;
        def.userData.pointer = slot;
        if (rb) {
            def.linearVelocity = ToB2(rb->velocity_);
            def.angularVelocity = rb->angularVelocity_ * b2_pi / 180.0f;
            def.linearDamping = rb->drag_;
            def.angularDamping = rb->angularDrag_;
            def.gravityScale = rb->gravityScale_;
            def.fixedRotation = rb->fixedRotation_;
            def.enabled = rb->simulated_;
        }
        b.body = world.CreateBody(&def);
        b.bodyPosition = b.body->GetPosition();
        b.bodyAngle = b.body->GetAngle();
        return slot;
    }

    void FreeBody(std::uint32_t slot) {
        BodyEntry& b = bodies[slot];
        if (b.body) {
            DropMirrors(b);
            b.body->GetWorld()->DestroyBody(b.body);
        }
        b = BodyEntry{};
        freeBodies.push_back(slot);
    }

    void MarkDirty(std::uint32_t slot) {
        ColliderEntry& e = colliders[slot];
        if (e.dirty)
            return;
        e.dirty = true;
        dirty.push_back(slot);
    }

    // ---- lanes ----------------------------------------------------------------------------

    template <typename F>
    void ForEachWorld(F&& f) {
        f(world);
        for (const std::unique_ptr<b2World>& w : lanes)
            if (w)
                f(*w);
    }

    // Every body of every world (mirrors aside), without visiting free slots.
    template <typename F>
    void ForEachBody(F&& f) {
        ForEachWorld([&](b2World& w) {
            for (b2Body* q = w.GetBodyList(); q; q = q->GetNext()) {
                const std::uintptr_t u = q->GetUserData().pointer;
                if ((u & MIRROR) == 0)
                    f(bodies[static_cast<std::size_t>(u)]);
            }
        });
    }

    // The worlds a query with this layer mask can find anything in: a lane's world holds, mirrors
    // aside, only colliders on the lane's layer.
    template <typename F>
    void ForEachQueryWorld(std::uint32_t mask, F&& f) {
        f(world);
        for (std::size_t layer = 0; layer < lanes.size(); ++layer)
            if (lanes[layer] && LayerMask::Contains(mask, static_cast<int>(layer)))
                f(*lanes[layer]);
    }

    b2World& Lane(int layer) {
        std::unique_ptr<b2World>& w = lanes[static_cast<std::size_t>(layer)];
        if (!w) {
            w = std::make_unique<b2World>(world.GetGravity());
            w->SetContactListener(this);
            w->SetContactFilter(this);
            MarkAllBodies();  // static bodies may need a mirror in it
        }
        return *w;
    }

    void MarkPlacement(std::uint32_t slot) {
        BodyEntry& b = bodies[slot];
        if (b.placementPending || !b.rb)
            return;
        b.placementPending = true;
        placements.push_back(slot);
    }

    void MarkMirrors(std::uint32_t slot) {
        BodyEntry& b = bodies[slot];
        if (b.mirrorsStale)
            return;
        b.mirrorsStale = true;
        staleMirrors.push_back(slot);
    }

    void MarkAllBodies() {
        for (std::uint32_t slot = 0; slot < bodies.size(); ++slot) {
            if (!bodies[slot].body)
                continue;
            MarkPlacement(slot);
            MarkMirrors(slot);
        }
    }

    // The world the body belongs in: a lane's for an enabled dynamic body whose colliders all
    // lie on that lane's layer, the main one otherwise. A disabled dynamic body stays put.
    b2World* WorldFor(const BodyEntry& b) {
        if (!b.rb || b.body->GetType() != b2_dynamicBody)
            return &world;
        if (!b.body->IsEnabled())
            return b.body->GetWorld();
        if (b.colliders.empty())
            return &world;
        const int layer = colliders[b.colliders.front()].object->layer;
        if (!LayerMask::Contains(laneMask, layer))
            return &world;
        for (std::uint32_t cs : b.colliders)
            if (colliders[cs].object->layer != layer)
                return &world;
        return &Lane(layer);
    }

    // Makes the body again in `to`, with its pose, motion and settings; its colliders are built
    // again at the next flush. Box2D ends its contacts (they begin again in the new world).
    void Migrate(std::uint32_t slot, b2World& to) {
        BodyEntry& b = bodies[slot];
        b2Body* old = b.body;
        b2BodyDef def;
        def.type = old->GetType();
        def.position = old->GetPosition();
        def.angle = old->GetAngle();
        def.linearVelocity = old->GetLinearVelocity();
        def.angularVelocity = old->GetAngularVelocity();
        def.linearDamping = old->GetLinearDamping();
        def.angularDamping = old->GetAngularDamping();
        def.allowSleep = old->IsSleepingAllowed();
        def.awake = old->IsAwake();
        def.fixedRotation = old->IsFixedRotation();
        def.bullet = old->IsBullet();
        def.enabled = old->IsEnabled();
        def.gravityScale = old->GetGravityScale();
        def.userData.pointer = slot;
        for (std::uint32_t cs : b.colliders) {
            colliders[cs].fixtures.clear();
            MarkDirty(cs);
        }
        DropMirrors(b);
        old->GetWorld()->DestroyBody(old);
        b.body = to.CreateBody(&def);
        b.bodyPosition = b.body->GetPosition();
        b.bodyAngle = b.body->GetAngle();
        if (def.type == b2_staticBody)
            MarkMirrors(slot);
    }

    void PlaceBody(std::uint32_t slot) {
        BodyEntry& b = bodies[slot];
        b.placementPending = false;
        if (!b.body)
            return;
        if (b2World* to = WorldFor(b); to != b.body->GetWorld())
            Migrate(slot, *to);
    }

    void DropMirrors(BodyEntry& b) {
        for (b2Body* m : b.mirrors)
            m->GetWorld()->DestroyBody(m);
        mirrorCount -= static_cast<int>(b.mirrors.size());
        b.mirrors.clear();
    }

    // A static copy of the body's fixtures in every lane whose layer its colliders meet.
    void RefreshMirrors(std::uint32_t slot) {
        BodyEntry& b = bodies[slot];
        b.mirrorsStale = false;
        DropMirrors(b);
        if (!b.body || b.body->GetType() != b2_staticBody || !b.body->IsEnabled() ||
            !b.body->GetFixtureList() || b.body->GetWorld() != &world)
            return;
        for (int lane = 0; lane < 32; ++lane) {
            if (!lanes[static_cast<std::size_t>(lane)] || !LayerMask::Contains(laneMask, lane))
                continue;
            bool meets = false;
            for (std::uint32_t cs : b.colliders)
                meets = meets || Physics2D::LayersCollide(colliders[cs].layer, lane);
            if (!meets)
                continue;
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = b.body->GetPosition();
            def.angle = b.body->GetAngle();
            def.userData.pointer = slot | MIRROR;
            b2Body* m = lanes[static_cast<std::size_t>(lane)]->CreateBody(&def);
            for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.density = f->GetDensity();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                fd.userData = f->GetUserData();
                m->CreateFixture(&fd);
            }
            b.mirrors.push_back(m);
            ++mirrorCount;
        }
    }

    // ---- shapes ---------------------------------------------------------------------------

    void DestroyFixtures(ColliderEntry& e) {
        if (e.body != NONE && bodies[e.body].body) {
            BodyEntry& b = bodies[e.body];
            if (!e.fixtures.empty() && !b.mirrors.empty()) {
                DropMirrors(b);  // they hold copies of these fixtures
                MarkMirrors(e.body);
            }
            for (b2Fixture* f : e.fixtures)
                b.body->DestroyFixture(f);
        }
        e.fixtures.clear();
    }

    void Detach(std::uint32_t slot) {
        ColliderEntry& e = colliders[slot];
        DestroyFixtures(e);
        if (e.body == NONE)
            return;
        if (e.ownsBody) {
            FreeBody(e.body);
        } else {
            std::erase(bodies[e.body].colliders, slot);
            UpdateMass(bodies[e.body]);
            MarkPlacement(e.body);
            MarkMirrors(e.body);
        }
        e.body = NONE;
        e.ownsBody = false;
    }

    static void FrameOf(const Transform* t, b2Transform& xf) {
        const glm::vec3 p = t->position();
        xf.Set({p.x, p.y}, ZAngle(t->rotation()));
    }

    // Where the collider is in its body's frame; only differs from identity on a child object.
    static void RelativePose(const Transform* body, const Transform* collider, glm::vec2& position,
                             float& angle) {
        b2Transform bx, cx;
        FrameOf(body, bx);
        FrameOf(collider, cx);
        const b2Transform rel = b2MulT(bx, cx);
        position = ToGlm(rel.p);
        angle = rel.q.GetAngle();
    }

    // Attaches the collider to the right body and builds its fixtures.
    void Build(std::uint32_t slot) {
        ColliderEntry& e = colliders[slot];
        e.dirty = false;
        Collider2D* c = e.collider;
        if (!c)
            return;
        Rigidbody2D* rb = nullptr;
        for (GameObject* g = c->gameObject(); g && !rb; g = g->parentObject())
            if (auto* candidate = g->GetComponent<Rigidbody2D>();
                candidate && candidate->isInWorld())
                rb = candidate;
        const std::uint32_t wanted = rb ? rb->worldSlot_ : NONE;
        if (e.body != NONE && (e.ownsBody ? wanted != NONE : e.body != wanted))
            Detach(slot);
        DestroyFixtures(e);
        if (e.body == NONE) {
            if (wanted != NONE) {
                e.body = wanted;
                e.ownsBody = false;
            } else {
                e.body = NewBody(nullptr, c->transform(), b2_staticBody);
                e.ownsBody = true;
            }
            bodies[e.body].colliders.push_back(slot);
        }
        BodyEntry& b = bodies[e.body];
        // A body that its colliders place in another world moves there before its fixtures
        // are made; the others are built again there, this one is built now.
        if (b2World* to = b.rb ? WorldFor(b) : &world; to != b.body->GetWorld()) {
            Migrate(e.body, *to);
            e.dirty = false;
        }
        Transform* t = c->transform();
        e.scale = t->lossyScale();
        e.layer = c->gameObject()->layer;
        e.parentWhenBuilt = t->parent();
        e.relPosition = {0.0f, 0.0f};
        e.relAngle = 0.0f;
        if (b.transform != t)
            RelativePose(b.transform, t, e.relPosition, e.relAngle);

        // Pieces are in world units; the body's frame is its transform's (where the body is
        // about to be placed), not the Box2D pose, which may lag behind a teleport.
        b2Transform frame;
        FrameOf(b.transform, frame);
        pieces.clear();
        c->AppendPieces(t->localToWorldMatrix(), pieces);
        for (const ShapePiece2D& p : pieces)
            AddFixture(e, slot, b.body, frame, p);
        UpdateMass(b);
        MarkMirrors(e.body);
    }

    void AddFixture(ColliderEntry& e, std::uint32_t slot, b2Body* body, const b2Transform& frame,
                    const ShapePiece2D& p) {
        b2FixtureDef def;
        def.density = 1.0f;
        def.friction = DEFAULT_FRICTION;
        def.isSensor = e.collider->isTrigger();
        def.userData.pointer = slot;
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        switch (p.kind) {
            case ShapePiece2D::Kind::Circle:
                if (!(p.radius > 0.5f * b2_linearSlop))
                    return;
                circle.m_p = b2MulT(frame, ToB2(p.points[0]));
                circle.m_radius = p.radius;
                def.shape = &circle;
                break;
            case ShapePiece2D::Kind::Polygon: {
                if (!UsablePolygon(p))
                    return;
                b2Vec2 local[ShapePiece2D::MAX_POINTS];
                for (int i = 0; i < p.count; ++i)
                    local[i] = b2MulT(frame, ToB2(p.points[static_cast<std::size_t>(i)]));
                polygon.Set(local, p.count);
                polygon.m_radius = b2_polygonRadius + std::max(0.0f, p.radius);
                def.shape = &polygon;
                break;
            }
            case ShapePiece2D::Kind::Edge: {
                const b2Vec2 a = b2MulT(frame, ToB2(p.points[0]));
                const b2Vec2 b = b2MulT(frame, ToB2(p.points[1]));
                if ((b - a).Length() <= b2_linearSlop)
                    return;
                edge.SetTwoSided(a, b);
                edge.m_radius = b2_polygonRadius + std::max(0.0f, p.radius);
                def.shape = &edge;
                break;
            }
        }
        e.fixtures.push_back(body->CreateFixture(&def));
    }

    // Mass is the body's setting, whatever the colliders' area; their shape sets the inertia.
    void UpdateMass(BodyEntry& b) {
        if (!b.body || !b.rb || b.body->GetType() != b2_dynamicBody)
            return;
        b.body->ResetMassData();
        b2MassData md;
        b.body->GetMassData(&md);
        const float m = std::max(b.rb->mass_, 1e-4f);
        const float centreDist2 = b2Dot(md.center, md.center);
        if (md.mass > 0.0f) {
            const float centreI = std::max(md.I - md.mass * centreDist2, 1e-6f) * m / md.mass;
            md.I = centreI + m * centreDist2;
        } else {
            md.center = b2Vec2_zero;
            md.I = 0.125f * m;
        }
        md.mass = m;
        b.body->SetMassData(&md);
    }

    void Flush() {
        if (matrixVersion != Physics2D::LayerMatrixVersion()) {
            matrixVersion = Physics2D::LayerMatrixVersion();
            for (ColliderEntry& e : colliders)
                for (b2Fixture* f : e.fixtures)
                    f->Refilter();
            for (std::uint32_t slot = 0; slot < bodies.size(); ++slot)
                if (bodies[slot].body)
                    MarkMirrors(slot);
        }
        if (laneMask != Physics2D::laneLayers) {
            laneMask = Physics2D::laneLayers;
            MarkAllBodies();
        }
        // Building may mark more (a body's colliders, a body that changes worlds); keep going
        // until nothing is left.
        while (!dirty.empty() || !placements.empty()) {
            std::vector<std::uint32_t> batch;
            batch.swap(dirty);
            for (std::uint32_t slot : batch)
                if (colliders[slot].dirty)
                    Build(slot);
            batch.clear();
            batch.swap(placements);
            for (std::uint32_t slot : batch)
                if (bodies[slot].placementPending)
                    PlaceBody(slot);
        }
        if (!staleMirrors.empty()) {
            std::vector<std::uint32_t> batch;
            batch.swap(staleMirrors);
            for (std::uint32_t slot : batch)
                if (bodies[slot].mirrorsStale)
                    RefreshMirrors(slot);
        }
    }

    // ---- transforms -----------------------------------------------------------------------

    void Teleport(BodyEntry& b, glm::vec3 p, glm::quat q) {
        b.syncedPosition = p;
        b.syncedRotation = q;
        b.syncedAngle = ZAngle(q);
        b.body->SetTransform({p.x, p.y}, b.syncedAngle);
        b.bodyPosition = b.body->GetPosition();
        b.bodyAngle = b.body->GetAngle();
        for (b2Body* m : b.mirrors)
            m->SetTransform(b.bodyPosition, b.bodyAngle);
        if (b.body->GetType() == b2_dynamicBody) {
            b.body->SetAwake(true);
            return;
        }
        // Box2D does not wake what a moved fixed body now overlaps; do it here.
        struct Waker final : b2QueryCallback {
            bool ReportFixture(b2Fixture* f) override {
                if (f->GetBody()->GetType() == b2_dynamicBody)
                    f->GetBody()->SetAwake(true);
                return true;
            }
        } waker;
        // In its own world, and where its mirrors are (a kinematic body has none: it never
        // meets a lane's bodies).
        for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext())
            world.QueryAABB(&waker, f->GetAABB(0));
        for (b2Body* m : b.mirrors)
            for (b2Fixture* f = m->GetFixtureList(); f; f = f->GetNext())
                m->GetWorld()->QueryAABB(&waker, f->GetAABB(0));
    }

    // Places bodies where their transforms are and rebuilds shapes whose scale or place on the
    // body changed. `dynamicToo` false leaves dynamic bodies to the next step.
    void SyncBodies(bool dynamicToo) {
        ForEachBody([&](BodyEntry& b) {
            if (!b.body->IsEnabled())
                return;
            if (!dynamicToo && b.body->GetType() == b2_dynamicBody)
                return;
            const std::uint64_t stamp = b.transform->HierarchyStamp();
            if (stamp != b.syncedStamp) {
                const glm::vec3 p = b.transform->position();
                const glm::quat q = b.transform->rotation();
                if (p != b.syncedPosition || q != b.syncedRotation)
                    Teleport(b, p, q);
                b.syncedStamp = stamp;
            }
            for (std::uint32_t slot : b.colliders) {
                ColliderEntry& e = colliders[slot];
                Transform* t = e.transform;
                const std::uint64_t colliderStamp = t == b.transform ? stamp : t->HierarchyStamp();
                if (colliderStamp == e.checkedStamp && !e.dirty)
                    continue;
                e.checkedStamp = colliderStamp;
                if (t != b.transform || e.ownsBody) {
                    if (t->parent() != e.parentWhenBuilt) {
                        MarkDirty(slot);
                        continue;
                    }
                }
                if (t->lossyScale() != e.scale) {
                    MarkDirty(slot);
                    continue;
                }
                if (t != b.transform) {
                    glm::vec2 rp;
                    float ra;
                    RelativePose(b.transform, t, rp, ra);
                    const glm::vec2 d = rp - e.relPosition;
                    if (std::fabs(d.x) + std::fabs(d.y) > 1e-5f ||
                        std::fabs(ra - e.relAngle) > 1e-5f)
                        MarkDirty(slot);
                }
            }
        });
        Flush();
    }

    // Colliders whose object changed layers (a built collider always has a body).
    void SyncLayers() {
        ForEachBody([&](BodyEntry& b) {
            for (std::uint32_t slot : b.colliders) {
                ColliderEntry& e = colliders[slot];
                if (!e.collider || e.dirty)
                    continue;
                const int layer = e.object->layer;
                if (layer == e.layer)
                    continue;
                e.layer = layer;
                for (b2Fixture* f : e.fixtures)
                    f->Refilter();
                MarkPlacement(e.body);
                MarkMirrors(e.body);
            }
        });
        if (!placements.empty() || !staleMirrors.empty())
            Flush();
    }

    void PrepareQuery() {
        Flush();
        if (!Physics2D::autoSyncTransforms)
            return;
        const std::uint64_t epoch = Transform::ChangeEpoch();
        if (epoch == querySyncedEpoch)
            return;
        SyncBodies(false);
        querySyncedEpoch = epoch;
    }

    void SyncAll() {
        Flush();
        SyncLayers();
        SyncBodies(true);
        syncedEpoch = querySyncedEpoch = Transform::ChangeEpoch();
    }

    // World to parent space for WriteBack, kept while the parent's pose stays.
    struct ParentFrame {
        Transform* parent = nullptr;
        std::uint64_t stamp = 0;
        glm::mat4 point{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool invertible = false;

        void Refresh() {
            stamp = parent->HierarchyStamp();
            const glm::vec3 s = parent->lossyScale();
            invertible = s.x != 0.0f && s.y != 0.0f && s.z != 0.0f;
            if (invertible)
                point = parent->worldToLocalMatrix();
            rotation = glm::inverse(parent->rotation());
        }
    };

    void WriteBack() {
        ParentFrame toParent;
        ForEachBody([&](BodyEntry& b) {
            if (b.body->GetType() == b2_staticBody || !b.body->IsEnabled())
                return;
            const b2Vec2 bp = b.body->GetPosition();
            const float ba = b.body->GetAngle();
            if (bp == b.bodyPosition && ba == b.bodyAngle)
                return;
            b.bodyPosition = bp;
            b.bodyAngle = ba;
            Transform* t = b.transform;
            // The pose just written is the synced one: the stamp taken below says whether
            // anything moves the transform again before the next step, so no read-back is needed.
            b.syncedPosition = {bp.x, bp.y, b.syncedPosition.z};
            // Released balls share one parent (the cup): its world frame is worked out once.
            Transform* parent = t->parent();
            if (parent && parent != toParent.parent) {
                toParent.parent = parent;
                toParent.Refresh();
            } else if (parent && parent->HierarchyStamp() != toParent.stamp) {
                toParent.Refresh();
            }
            if (parent && toParent.invertible)
                t->SetLocalPosition(glm::vec3(toParent.point * glm::vec4(b.syncedPosition, 1.0f)));
            else
                t->SetPosition(b.syncedPosition);
            if (ba != b.syncedAngle) {
                // The turn since the last sync, about z, from the sines and cosines Box2D keeps
                // (a step turns a body by less than half a turn, so the half angle's cosine is
                // positive).
                if (b.syncedRotAngle != b.syncedAngle) {
                    b.syncedRot.Set(b.syncedAngle);
                    b.syncedRotAngle = b.syncedAngle;
                }
                const b2Rot& now = b.body->GetTransform().q;
                const float cosTurn = now.c * b.syncedRot.c + now.s * b.syncedRot.s;
                const float sinTurn = now.s * b.syncedRot.c - now.c * b.syncedRot.s;
                const float halfCos = std::sqrt(std::max(0.0f, 0.5f * (1.0f + cosTurn)));
                const float halfSin = halfCos > 1e-6f ? 0.5f * sinTurn / halfCos : 1.0f;
                b.syncedRotation =
                    glm::normalize(glm::quat{halfCos, 0.0f, 0.0f, halfSin} * b.syncedRotation);
                if (parent)
                    t->SetLocalRotation(toParent.rotation * b.syncedRotation);
                else
                    t->SetRotation(b.syncedRotation);
                b.syncedAngle = ba;
                b.syncedRot = now;
                b.syncedRotAngle = ba;
            }
            // The move was ours: the pose is in sync, and colliders on the body's own transform
            // did not move against it. The transform was touched last, so its stamp is the
            // newest.
            const std::uint64_t stamp = Transform::ChangeEpoch();
            if (b.syncedStamp != 0)
                for (std::uint32_t slot : b.colliders)
                    if (colliders[slot].checkedStamp == b.syncedStamp &&
                        colliders[slot].transform == t)
                        colliders[slot].checkedStamp = stamp;
            b.syncedStamp = stamp;
        });
    }

    // ---- the step -------------------------------------------------------------------------

    void Step(float dt) {
        Flush();
        SyncLayers();
        if (Transform::ChangeEpoch() != syncedEpoch)
            SyncBodies(true);
        ForEachWorld([](b2World& w) {
            w.SetGravity(ToB2(Physics2D::gravity));
            w.SetContinuousPhysics(Physics2D::continuousCollision);
        });
        for (const std::uint32_t slot : targeted) {
            BodyEntry& b = bodies[slot];
            if (!b.body || !(b.hasTargetPosition || b.hasTargetAngle))
                continue;
            b.savedVelocity = b.body->GetLinearVelocity();
            b.savedAngularVelocity = b.body->GetAngularVelocity();
            if (b.hasTargetPosition)
                b.body->SetLinearVelocity((1.0f / dt) * (b.targetPosition - b.body->GetPosition()));
            if (b.hasTargetAngle)
                b.body->SetAngularVelocity((b.targetAngle - b.body->GetAngle()) / dt);
        }
        stepping = true;
        ForEachWorld([dt](b2World& w) {
            w.Step(dt, std::max(1, Physics2D::velocityIterations),
                   std::max(1, Physics2D::positionIterations));
        });
        stepping = false;
        for (const std::uint32_t slot : targeted) {
            BodyEntry& b = bodies[slot];
            if (!b.body || !(b.hasTargetPosition || b.hasTargetAngle))
                continue;
            if (b.hasTargetPosition)
                b.body->SetLinearVelocity(b.savedVelocity);
            if (b.hasTargetAngle)
                b.body->SetAngularVelocity(b.savedAngularVelocity);
            b.hasTargetPosition = b.hasTargetAngle = false;
        }
        targeted.clear();
        WriteBack();
        syncedEpoch = querySyncedEpoch = Transform::ChangeEpoch();
        KinematicContacts();
        Dispatch();
    }

    // ---- contacts Box2D does not make -----------------------------------------------------

    static bool Touch(const b2Fixture* fa, const b2Fixture* fb, bool sensor, ContactData& out) {
        const b2Shape* sa = fa->GetShape();
        const b2Shape* sb = fb->GetShape();
        const b2Transform& xa = fa->GetBody()->GetTransform();
        const b2Transform& xb = fb->GetBody()->GetTransform();
        if (sensor)
            return b2TestOverlap(sa, 0, sb, 0, xa, xb);
        // Box2D's pair functions take the shapes in a fixed order; swap and flip as needed.
        bool swapped = false;
        b2Manifold m;
        m.pointCount = 0;
        using T = b2Shape::Type;
        auto collide = [&](const b2Shape* a, const b2Transform& xfa, const b2Shape* b,
                           const b2Transform& xfb) {
            const T ta = a->GetType(), tb = b->GetType();
            if (ta == T::e_circle && tb == T::e_circle)
                b2CollideCircles(&m, static_cast<const b2CircleShape*>(a), xfa,
                                 static_cast<const b2CircleShape*>(b), xfb);
            else if (ta == T::e_polygon && tb == T::e_circle)
                b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(a), xfa,
                                          static_cast<const b2CircleShape*>(b), xfb);
            else if (ta == T::e_polygon && tb == T::e_polygon)
                b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(a), xfa,
                                  static_cast<const b2PolygonShape*>(b), xfb);
            else if (ta == T::e_edge && tb == T::e_circle)
                b2CollideEdgeAndCircle(&m, static_cast<const b2EdgeShape*>(a), xfa,
                                       static_cast<const b2CircleShape*>(b), xfb);
            else if (ta == T::e_edge && tb == T::e_polygon)
                b2CollideEdgeAndPolygon(&m, static_cast<const b2EdgeShape*>(a), xfa,
                                        static_cast<const b2PolygonShape*>(b), xfb);
            else
                return false;
            return true;
        };
        if (!collide(sa, xa, sb, xb)) {
            swapped = true;
            if (!collide(sb, xb, sa, xa))
                return false;
        }
        if (m.pointCount == 0)
            return false;
        b2WorldManifold wm;
        if (swapped)
            wm.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
        else
            wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
        out.normal = swapped ? -ToGlm(wm.normal) : ToGlm(wm.normal);
        out.count = m.pointCount;
        for (int i = 0; i < m.pointCount; ++i) {
            out.points[static_cast<std::size_t>(i)] = ToGlm(wm.points[i]);
            out.separations[static_cast<std::size_t>(i)] = wm.separations[i];
        }
        return true;
    }

    void KinematicContacts() {
        for (ContactRecord& r : records)
            r.manualTouch = false;
        struct Finder final : b2QueryCallback {
            std::vector<b2Fixture*>* out;
            bool ReportFixture(b2Fixture* f) override {
                out->push_back(f);
                return true;
            }
        } finder;
        finder.out = &found;
        // Kinematic bodies live in the main world, among few others: list them from there (in
        // slot order) rather than visit every body of every lane.
        kinematic.clear();
        for (b2Body* q = world.GetBodyList(); q; q = q->GetNext())
            if (q->GetType() == b2_kinematicBody && q->IsEnabled())
                kinematic.push_back(static_cast<std::uint32_t>(q->GetUserData().pointer));
        std::sort(kinematic.begin(), kinematic.end());
        for (const std::uint32_t bi : kinematic) {
            BodyEntry& k = bodies[bi];
            for (b2Fixture* f = k.body->GetFixtureList(); f; f = f->GetNext()) {
                found.clear();
                world.QueryAABB(&finder, f->GetAABB(0));
                for (b2Fixture* g : found) {
                    b2Body* other = g->GetBody();
                    if (other == k.body || other->GetType() == b2_dynamicBody)
                        continue;
                    if (other->GetType() == b2_kinematicBody &&
                        static_cast<std::uint32_t>(other->GetUserData().pointer) < bi)
                        continue;  // the other kinematic body tests this pair
                    if (!ShouldCollide(f, g))
                        continue;
                    const std::uint32_t sf = SlotOf(f), sg = SlotOf(g);
                    const std::uint64_t key = PairKey(sf, sg);
                    auto it = recordIndex.find(key);
                    if (it != recordIndex.end() && records[it->second].manualTouch)
                        continue;  // another piece of the pair already touches
                    const bool sensor = f->IsSensor() || g->IsSensor();
                    ContactData data;
                    if (!Touch(f, g, sensor, data))
                        continue;
                    if (sf > sg)
                        data.normal = -data.normal;  // records keep a < b
                    ContactRecord& r = RecordFor(sf, sg);
                    r.manualTouch = true;
                    r.trigger = r.trigger || sensor;
                    r.manual = data;
                }
            }
        }
    }

    // ---- delivery -------------------------------------------------------------------------

    // The body's velocity at the first contact point, or at its centre without one.
    glm::vec2 VelocityOf(std::uint32_t slot, const ContactData& data) const {
        const ColliderEntry& e = colliders[slot];
        if (e.body == NONE || !bodies[e.body].body)
            return {0.0f, 0.0f};
        const b2Body* body = bodies[e.body].body;
        if (data.count == 0)
            return ToGlm(body->GetLinearVelocity());
        return ToGlm(body->GetLinearVelocityFromWorldPoint(ToB2(data.points[0])));
    }

    void Describe(const ContactRecord& r, Event& ev) const {
        if (r.trigger)
            return;
        if (r.contact) {
            b2WorldManifold wm;
            r.contact->GetWorldManifold(&wm);
            const int n = r.contact->GetManifold()->pointCount;
            const bool flipped = SlotOf(r.contact->GetFixtureA()) != r.a;
            ev.data.normal = flipped ? -ToGlm(wm.normal) : ToGlm(wm.normal);
            ev.data.count = n;
            for (int i = 0; i < n; ++i) {
                ev.data.points[static_cast<std::size_t>(i)] = ToGlm(wm.points[i]);
                ev.data.separations[static_cast<std::size_t>(i)] = wm.separations[i];
            }
        } else if (r.manualTouch) {
            ev.data = r.manual;
        }
        if (!r.entered && !r.manualTouch) {
            ev.velocityA = r.beginVelocityA;
            ev.velocityB = r.beginVelocityB;
        } else {
            ev.velocityA = VelocityOf(r.a, ev.data);
            ev.velocityB = VelocityOf(r.b, ev.data);
        }
    }

    Event MakeEvent(EventKind kind, const ContactRecord& r) const {
        Event ev{kind, r.trigger, r.a, colliders[r.a].generation, r.b, colliders[r.b].generation,
                 {},   {},        {}};
        if (kind != EventKind::Exit)
            Describe(r, ev);
        return ev;
    }

    // A collider whose object was destroyed takes part in no new callback; its contacts end
    // when it leaves the world at the end of the frame.
    bool Doomed(std::uint32_t slot) const {
        const Collider2D* c = colliders[slot].collider;
        return !c || c->IsDestroyed() || c->gameObject()->IsDestroyed();
    }

    // Doomed and ListensToStay for Dispatch's walk over the records, once per collider.
    bool DoomedNow(std::uint32_t slot) {
        ColliderEntry& e = colliders[slot];
        if (e.doomedAsked != dispatchCount) {
            e.doomedAsked = dispatchCount;
            e.doomed = Doomed(slot);
        }
        return e.doomed;
    }

    bool ListensToStayNow(std::uint32_t slot, bool trigger) {
        ColliderEntry& e = colliders[slot];
        const int k = trigger ? 1 : 0;
        if (e.stayAsked[k] != dispatchCount) {
            e.stayAsked[k] = dispatchCount;
            e.listensToStay[k] = ListensToStay(slot, trigger);
        }
        return e.listensToStay[k];
    }

    void Dispatch() {
        events.clear();
        if (++dispatchCount == 0)
            dispatchCount = 1;
        for (std::size_t i = 0; i < records.size();) {
            ContactRecord& r = records[i];
            if (r.touching == 0 && !r.manualTouch) {
                if (r.entered)
                    events.push_back(MakeEvent(EventKind::Exit, r));
                EraseRecord(i);
                continue;
            }
            if (DoomedNow(r.a) || DoomedNow(r.b)) {
                ++i;
                continue;
            }
            // Most contacts of a pile of balls stay touching step after step, and hardly any
            // component listens to that: when neither side does, describe nothing.
            if (r.entered && !ListensToStayNow(r.a, r.trigger) &&
                !ListensToStayNow(r.b, r.trigger)) {
                ++i;
                continue;
            }
            events.push_back(MakeEvent(r.entered ? EventKind::Stay : EventKind::Enter, r));
            r.entered = true;
            ++i;
        }
        // User code may add or remove colliders and contacts from here on: work on a copy.
        std::vector<Event> batch;
        batch.swap(events);
        for (const Event& ev : batch)
            Deliver(ev);
        batch.clear();
        if (events.empty())
            events.swap(batch);  // keep the capacity
    }

    void Deliver(const Event& ev) {
        Collider2D* a = Lookup(ev.a, ev.genA);
        Collider2D* b = Lookup(ev.b, ev.genB);
        // One side left (its exit was delivered when it did) or was destroyed by an earlier
        // callback of this step.
        if (!a || !b || (ev.kind != EventKind::Exit && (Doomed(ev.a) || Doomed(ev.b))))
            return;
        // The older collider hears first. If its callback destroys the other object, that one
        // hears nothing (DeliverSide skips destroyed components).
        const bool aFirst = a->GetInstanceID() < b->GetInstanceID();
        DeliverSide(ev, aFirst);
        if (Lookup(ev.a, ev.genA) && Lookup(ev.b, ev.genB))
            DeliverSide(ev, !aFirst);
    }

    Rigidbody2D* RigidbodyOf(std::uint32_t slot) const {
        const ColliderEntry& e = colliders[slot];
        return e.body == NONE ? nullptr : bodies[e.body].rb;
    }

    // Calls every component of the receiving collider's object (and of its rigid body's
    // object), re-checking after each call that both colliders are still there.
    void DeliverSide(const Event& ev, bool toA) {
        const std::uint32_t self = toA ? ev.a : ev.b, selfGen = toA ? ev.genA : ev.genB;
        const std::uint32_t other = toA ? ev.b : ev.a, otherGen = toA ? ev.genB : ev.genA;
        Collider2D* me = Lookup(self, selfGen);
        Collider2D* them = Lookup(other, otherGen);
        GameObject* targets[2] = {me->gameObject(), nullptr};
        if (Rigidbody2D* rb = RigidbodyOf(self); rb && rb->gameObject() != targets[0])
            targets[1] = rb->gameObject();
        // Most contacts of a pile of balls stay touching step after step, and hardly any
        // component listens to that: when none of the receivers does, build nothing.
        const bool stay = ev.kind == EventKind::Stay;
        if (stay && !AnyListensToStay(targets, ev.trigger))
            return;
        Collision2D k;
        if (!ev.trigger) {
            k.collider = them;
            k.otherCollider = me;
            k.rigidbody = RigidbodyOf(other);
            k.otherRigidbody = RigidbodyOf(self);
            k.gameObject = them->gameObject();
            k.transform = them->transform();
            k.relativeVelocity = toA ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
            k.contactCount = ev.data.count;
            for (int i = 0; i < ev.data.count; ++i) {
                ContactPoint2D& p = k.contacts[static_cast<std::size_t>(i)];
                p.point = ev.data.points[static_cast<std::size_t>(i)];
                p.normal = toA ? -ev.data.normal : ev.data.normal;
                p.separation = ev.data.separations[static_cast<std::size_t>(i)];
            }
        }
        for (GameObject* g : targets) {
            if (!g)
                continue;
            for (std::size_t i = 0;; ++i) {
                if (!Lookup(self, selfGen) || !Lookup(other, otherGen))
                    return;  // gone: its object may be freed, touch nothing of it
                const auto& comps = g->components();
                if (i >= comps.size())
                    break;
                Component* c = comps[i].get();
                if (ComponentEvents::IsGone(c) ||
                    (stay && ComponentEvents::IgnoresStay(c, ev.trigger)))
                    continue;
                Call(c, ev, them, k);
            }
        }
    }

    bool ListensToStay(std::uint32_t slot, bool trigger) const {
        GameObject* targets[2] = {colliders[slot].collider->gameObject(), nullptr};
        if (Rigidbody2D* rb = RigidbodyOf(slot); rb && rb->gameObject() != targets[0])
            targets[1] = rb->gameObject();
        return AnyListensToStay(targets, trigger);
    }

    static bool AnyListensToStay(GameObject* const (&targets)[2], bool trigger) {
        for (GameObject* g : targets) {
            if (!g)
                continue;
            for (const auto& c : g->components())
                if (!ComponentEvents::IsGone(c.get()) &&
                    !ComponentEvents::IgnoresStay(c.get(), trigger))
                    return true;
        }
        return false;
    }

    static void Call(Component* c, const Event& ev, Collider2D* other, const Collision2D& k) {
        if (ev.trigger) {
            switch (ev.kind) {
                case EventKind::Enter:
                    ComponentEvents::TriggerEnter(c, other);
                    break;
                case EventKind::Stay:
                    ComponentEvents::TriggerStay(c, other);
                    break;
                case EventKind::Exit:
                    ComponentEvents::TriggerExit(c, other);
                    break;
            }
        } else {
            switch (ev.kind) {
                case EventKind::Enter:
                    ComponentEvents::CollisionEnter(c, k);
                    break;
                case EventKind::Stay:
                    ComponentEvents::CollisionStay(c, k);
                    break;
                case EventKind::Exit:
                    ComponentEvents::CollisionExit(c, k);
                    break;
            }
        }
    }

    // Ends every contact of a collider that leaves the world, telling both sides now.
    void EndContactsOf(std::uint32_t slot, std::vector<Event>& exits) {
        for (std::size_t i = 0; i < records.size();) {
            const ContactRecord& r = records[i];
            if (r.a != slot && r.b != slot) {
                ++i;
                continue;
            }
            if (r.entered)
                exits.push_back(MakeEvent(EventKind::Exit, r));
            EraseRecord(i);
        }
    }

    // ---- queries --------------------------------------------------------------------------

    bool Accepts(const b2Fixture* f, std::uint32_t mask) const {
        if (IsMirror(f))
            return false;  // the original answers
        if (!Physics2D::queriesHitTriggers && f->IsSensor())
            return false;
        return LayerMask::Contains(mask, colliders[SlotOf(f)].collider->gameObject()->layer);
    }

    int Raycast(glm::vec2 origin, glm::vec2 end, std::span<RaycastHit2D> results,
                std::uint32_t mask, bool nearestOnly) {
        PrepareQuery();
        hits.clear();
        const glm::vec2 delta = end - origin;
        const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        struct Collector final : b2RayCastCallback {
            Impl* impl;
            std::uint32_t mask;
            bool nearestOnly;
            float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n,
                                float fraction) override {
                if (!impl->Accepts(f, mask))
                    return -1.0f;
                Collider2D* c = impl->colliders[SlotOf(f)].collider;
                RaycastHit2D hit{c, ToGlm(p), ToGlm(n), 0.0f, fraction};
                for (RaycastHit2D& h : impl->hits) {
                    if (h.collider == c) {
                        if (fraction < h.fraction)
                            h = hit;
                        return nearestOnly ? h.fraction : 1.0f;
                    }
                }
                if (nearestOnly && !impl->hits.empty()) {
                    if (fraction < impl->hits[0].fraction)
                        impl->hits[0] = hit;
                    return impl->hits[0].fraction;
                }
                impl->hits.push_back(hit);
                return nearestOnly ? fraction : 1.0f;
            }
        } collector;
        collector.impl = this;
        collector.mask = mask;
        collector.nearestOnly = nearestOnly;
        if (length > 0.0f)
            ForEachQueryWorld(mask,
                              [&](b2World& w) { w.RayCast(&collector, ToB2(origin), ToB2(end)); });
        if (Physics2D::queriesStartInColliders) {
            // Box2D never reports a shape that contains the ray's start; do it here.
            struct Inside final : b2QueryCallback {
                Impl* impl;
                std::uint32_t mask;
                b2Vec2 point;
                glm::vec2 normal;
                bool ReportFixture(b2Fixture* f) override {
                    if (!impl->Accepts(f, mask) || !f->TestPoint(point))
                        return true;
                    Collider2D* c = impl->colliders[SlotOf(f)].collider;
                    RaycastHit2D hit{c, ToGlm(point), normal, 0.0f, 0.0f};
                    for (RaycastHit2D& h : impl->hits)
                        if (h.collider == c) {
                            h = hit;
                            return true;
                        }
                    impl->hits.push_back(hit);
                    return true;
                }
            } inside;
            inside.impl = this;
            inside.mask = mask;
            inside.point = ToB2(origin);
            inside.normal = length > 0.0f ? -delta / length : glm::vec2{0.0f, 0.0f};
            b2AABB box;
            box.lowerBound = inside.point - b2Vec2{1e-4f, 1e-4f};
            box.upperBound = inside.point + b2Vec2{1e-4f, 1e-4f};
            ForEachQueryWorld(mask, [&](b2World& w) { w.QueryAABB(&inside, box); });
        }
        std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
            if (x.fraction != y.fraction)
                return x.fraction < y.fraction;
            return x.collider->GetInstanceID() < y.collider->GetInstanceID();
        });
        const std::size_t n = std::min(hits.size(), nearestOnly ? std::size_t{1} : results.size());
        for (std::size_t i = 0; i < n && i < results.size(); ++i) {
            results[i] = hits[i];
            results[i].distance = hits[i].fraction * length;
        }
        return static_cast<int>(std::min(n, results.size()));
    }

    int OverlapCircle(glm::vec2 point, float radius, std::span<Collider2D*> results,
                      std::uint32_t mask) {
        PrepareQuery();
        if (results.empty())
            return 0;
        b2CircleShape probe;
        probe.m_p = ToB2(point);
        probe.m_radius = std::max(radius, 0.0f);
        struct Candidates final : b2QueryCallback {
            std::vector<b2Fixture*>* out;
            bool ReportFixture(b2Fixture* f) override {
                out->push_back(f);
                return true;
            }
        } candidates;
        found.clear();
        candidates.out = &found;
        b2AABB box;
        box.lowerBound = probe.m_p - b2Vec2{probe.m_radius, probe.m_radius};
        box.upperBound = probe.m_p + b2Vec2{probe.m_radius, probe.m_radius};
        ForEachQueryWorld(mask, [&](b2World& w) { w.QueryAABB(&candidates, box); });
        b2Transform identity;
        identity.SetIdentity();
        int count = 0;
        for (b2Fixture* f : found) {
            if (!Accepts(f, mask))
                continue;
            Collider2D* c = colliders[SlotOf(f)].collider;
            if (std::find(results.begin(), results.begin() + count, c) != results.begin() + count)
                continue;
            if (!b2TestOverlap(&probe, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
                continue;
            results[static_cast<std::size_t>(count++)] = c;
            if (static_cast<std::size_t>(count) == results.size())
                break;
        }
        return count;
    }

    Collider2D* OverlapPoint(glm::vec2 point, std::uint32_t mask) {
        PrepareQuery();
        struct First final : b2QueryCallback {
            Impl* impl;
            std::uint32_t mask;
            b2Vec2 point;
            Collider2D* hit = nullptr;
            bool ReportFixture(b2Fixture* f) override {
                if (!impl->Accepts(f, mask) || !f->TestPoint(point))
                    return true;
                hit = impl->colliders[SlotOf(f)].collider;
                return false;
            }
        } first;
        first.impl = this;
        first.mask = mask;
        first.point = ToB2(point);
        b2AABB box;
        box.lowerBound = first.point - b2Vec2{1e-4f, 1e-4f};
        box.upperBound = first.point + b2Vec2{1e-4f, 1e-4f};
        ForEachQueryWorld(mask, [&](b2World& w) {
            if (!first.hit)
                w.QueryAABB(&first, box);
        });
        return first.hit;
    }
};

// ---- PhysicsWorld -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dtSeconds) {
    if (dtSeconds > 0.0f)
        impl_->Step(dtSeconds);
}

int PhysicsWorld::ContactCount() const {
    return static_cast<int>(impl_->records.size());
}

int PhysicsWorld::BodyCount() const {
    int count = impl_->world.GetBodyCount() - impl_->mirrorCount;
    for (const std::unique_ptr<b2World>& w : impl_->lanes)
        if (w)
            count += w->GetBodyCount();
    return count;
}

void PhysicsWorld::AddCollider(Collider2D* c) {
    if (c->worldSlot_ != NONE)
        return;
    Impl& w = *impl_;
    std::uint32_t slot;
    if (!w.freeColliders.empty()) {
        slot = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(w.colliders.size());
        w.colliders.emplace_back();
    }
    Impl::ColliderEntry& e = w.colliders[slot];
    e.collider = c;
    e.object = c->gameObject();
    e.transform = c->transform();
    e.doomedAsked = e.stayAsked[0] = e.stayAsked[1] = 0;
    e.body = NONE;
    e.ownsBody = false;
    e.dirty = false;
    e.layer = c->gameObject()->layer;
    c->worldSlot_ = slot;
    w.MarkDirty(slot);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    const std::uint32_t slot = c->worldSlot_;
    if (slot == NONE)
        return;
    Impl& w = *impl_;
    std::vector<Impl::Event> exits;
    w.EndContactsOf(slot, exits);
    w.Detach(slot);
    // Deliver while the leaving collider is still known, then forget it.
    const bool ownSideGone = c->gameObject()->IsDestroyed() || c->IsDestroyed();
    for (const Impl::Event& ev : exits) {
        const bool leavingIsA = ev.a == slot;
        if (!w.Lookup(ev.a, ev.genA) || !w.Lookup(ev.b, ev.genB))
            continue;
        w.DeliverSide(ev, !leavingIsA);
        if (!ownSideGone && w.Lookup(ev.a, ev.genA) && w.Lookup(ev.b, ev.genB))
            w.DeliverSide(ev, leavingIsA);
    }
    Impl::ColliderEntry& e = w.colliders[slot];
    if (e.collider != c)
        return;  // a callback already took it out
    if (e.body != NONE)
        w.Detach(slot);  // a callback attached it again
    e.collider = nullptr;
    e.dirty = false;
    ++e.generation;
    e.fixtures.clear();
    c->worldSlot_ = NONE;
    w.freeColliders.push_back(slot);
}

void PhysicsWorld::ColliderChanged(Collider2D* c) {
    if (c->worldSlot_ != NONE)
        impl_->MarkDirty(c->worldSlot_);
}

Rigidbody2D* PhysicsWorld::AttachedBody(const Collider2D* c) const {
    if (c->worldSlot_ == NONE)
        return nullptr;
    const Impl::ColliderEntry& e = impl_->colliders[c->worldSlot_];
    if (e.dirty) {
        impl_->Flush();  // attachment is settled when built
    }
    return e.body == NONE ? nullptr : impl_->bodies[e.body].rb;
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    if (rb->worldSlot_ != NONE)
        return;
    Impl& w = *impl_;
    const b2BodyType type = rb->bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                            : rb->bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                          : b2_staticBody;
    rb->worldSlot_ = w.NewBody(rb, rb->transform(), type);
    // Colliders below now belong to this body (or to a nearer one): attach them again, in the
    // order of a depth-first walk. Only those in the world have anything to attach.
    // An object's first component is its transform, never a collider.
    const auto markBelow = [&w](const auto& self, const GameObject* g) -> void {
        const auto& components = g->components();
        for (std::size_t i = 1; i < components.size(); ++i)
            if (const auto* collider = ComponentCast<Collider2D>(components[i].get());
                collider && collider->worldSlot_ != NONE)
                w.MarkDirty(collider->worldSlot_);
        for (const Transform* child : g->transform()->children())
            self(self, child->gameObject());
    };
    markBelow(markBelow, rb->gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    const std::uint32_t slot = rb->worldSlot_;
    if (slot == NONE)
        return;
    Impl& w = *impl_;
    Impl::BodyEntry& b = w.bodies[slot];
    if (b.body) {
        rb->velocity_ = ToGlm(b.body->GetLinearVelocity());
        rb->angularVelocity_ = b.body->GetAngularVelocity() * 180.0f / b2_pi;
    }
    // Its colliders lose their fixtures with the body and find a new home at the next flush.
    const std::vector<std::uint32_t> attached = b.colliders;
    for (std::uint32_t cs : attached) {
        Impl::ColliderEntry& e = w.colliders[cs];
        e.fixtures.clear();
        e.body = NONE;
        w.MarkDirty(cs);
    }
    w.FreeBody(slot);
    rb->worldSlot_ = NONE;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody2D* rb) {
    if (rb->worldSlot_ == NONE)
        return;
    Impl& w = *impl_;
    Impl::BodyEntry& b = w.bodies[rb->worldSlot_];
    b2Body* body = b.body;
    const b2BodyType type = rb->bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                            : rb->bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                          : b2_staticBody;
    if (body->GetType() != type)
        body->SetType(type);
    body->SetLinearDamping(rb->drag_);
    body->SetAngularDamping(rb->angularDrag_);
    body->SetGravityScale(rb->gravityScale_);
    if (body->IsFixedRotation() != rb->fixedRotation_)
        body->SetFixedRotation(rb->fixedRotation_);
    if (body->IsEnabled() != rb->simulated_) {
        if (rb->simulated_) {
            // Coming back: start from where the transform is now, with shapes as they are now.
            for (std::uint32_t cs : b.colliders)
                w.MarkDirty(cs);
            const glm::vec3 p = b.transform->position();
            const glm::quat q = b.transform->rotation();
            b.syncedPosition = p;
            b.syncedRotation = q;
            b.syncedAngle = RecentZAngle(q);
            body->SetTransform({p.x, p.y}, b.syncedAngle);
            b.bodyPosition = body->GetPosition();
            b.bodyAngle = body->GetAngle();
        }
        body->SetEnabled(rb->simulated_);
    }
    w.UpdateMass(b);
    // Enabled, or of another type: it may belong in another world, and need mirrors or not.
    w.PlaceBody(rb->worldSlot_);
    w.MarkMirrors(rb->worldSlot_);
}

glm::vec2 PhysicsWorld::BodyVelocity(const Rigidbody2D* rb) const {
    return ToGlm(impl_->bodies[rb->worldSlot_].body->GetLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody2D* rb, glm::vec2 v) {
    impl_->bodies[rb->worldSlot_].body->SetLinearVelocity(ToB2(v));
}

float PhysicsWorld::BodyAngularVelocity(const Rigidbody2D* rb) const {
    return impl_->bodies[rb->worldSlot_].body->GetAngularVelocity();
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody2D* rb, float radiansPerSecond) {
    impl_->bodies[rb->worldSlot_].body->SetAngularVelocity(radiansPerSecond);
}

bool PhysicsWorld::BodyAwake(const Rigidbody2D* rb) const {
    const b2Body* body = impl_->bodies[rb->worldSlot_].body;
    return body->IsEnabled() && body->IsAwake();
}

void PhysicsWorld::SetBodyAwake(Rigidbody2D* rb, bool awake) {
    impl_->bodies[rb->worldSlot_].body->SetAwake(awake);
}

void PhysicsWorld::ApplyForce(Rigidbody2D* rb, glm::vec2 force, bool impulse) {
    b2Body* body = impl_->bodies[rb->worldSlot_].body;
    if (impulse)
        body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body->ApplyForceToCenter(ToB2(force), true);
}

void PhysicsWorld::ApplyTorque(Rigidbody2D* rb, float torque, bool impulse) {
    b2Body* body = impl_->bodies[rb->worldSlot_].body;
    if (impulse)
        body->ApplyAngularImpulse(torque, true);
    else
        body->ApplyTorque(torque, true);
}

void PhysicsWorld::SetBodyTarget(Rigidbody2D* rb, const glm::vec2* position,
                                 const float* angleRadians) {
    Impl::BodyEntry& b = impl_->bodies[rb->worldSlot_];
    if (!b.hasTargetPosition && !b.hasTargetAngle)
        impl_->targeted.push_back(rb->worldSlot_);
    if (position) {
        b.hasTargetPosition = true;
        b.targetPosition = ToB2(*position);
    }
    if (angleRadians) {
        b.hasTargetAngle = true;
        b.targetAngle = *angleRadians;
    }
    b.body->SetAwake(true);
}

bool PhysicsWorld::BodyPose(const Rigidbody2D* rb, glm::vec2& position, float& angleRadians) const {
    if (rb->worldSlot_ == NONE)
        return false;
    const b2Body* body = impl_->bodies[rb->worldSlot_].body;
    position = ToGlm(body->GetPosition());
    angleRadians = body->GetAngle();
    return true;
}

void PhysicsWorld::PrepareQuery() {
    impl_->PrepareQuery();
}

void PhysicsWorld::SyncAll() {
    impl_->SyncAll();
}

int PhysicsWorld::Raycast(glm::vec2 origin, glm::vec2 end, std::span<RaycastHit2D> results,
                          std::uint32_t mask, bool nearestOnly) {
    return impl_->Raycast(origin, end, results, mask, nearestOnly);
}

int PhysicsWorld::OverlapCircle(glm::vec2 point, float radius, std::span<Collider2D*> results,
                                std::uint32_t mask) {
    return impl_->OverlapCircle(point, radius, results, mask);
}

Collider2D* PhysicsWorld::OverlapPoint(glm::vec2 point, std::uint32_t mask) {
    return impl_->OverlapPoint(point, mask);
}

}  // namespace platform
