#include "platform/backend/Box2DPhysics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"

namespace tw {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kFriction = 0.4f;
// Below this half extent (half of Box2D's linear slop) a shape is treated as absent: Box2D
// asserts on a polygon of (almost) no area when it computes a dynamic body's mass, and a
// shape thinner than its own collision skin stops nothing anyway.
constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;

b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::DYNAMIC:
      return b2_dynamicBody;
    case BodyType::KINEMATIC:
      return b2_kinematicBody;
    case BodyType::STATIC:
      return b2_staticBody;
  }
  return b2_staticBody;
}

float SaneMass(float mass) { return std::isfinite(mass) && mass > 0 ? mass : 1.0f; }
float SaneDrag(float drag) { return std::isfinite(drag) && drag > 0 ? drag : 0.0f; }

// The shape a collider asks for, in body space. Two keys compare equal when the fixture
// built from one already is the other, so a step only touches colliders that changed.
struct ShapeKey {
  bool present = false;
  bool sensor = false;
  float halfX = 0;  // box half extents; a circle keeps its radius in halfX
  float halfY = 0;
  float centerX = 0;
  float centerY = 0;
  bool operator==(const ShapeKey&) const = default;
};

// A collider's own fields as the last full sync read them. Comparing these is far cheaper
// than working out the shape again, and a board is mostly walls that never change.
struct ColliderFields {
  bool isTrigger = false;
  bool turnAboutCentre = false;
  Vec2 offset{};
  Vec2 size{};
  float radius = 0;
  bool operator==(const ColliderFields&) const = default;
};

ColliderFields ReadFields(const Collider2D& collider, const BoxCollider2D* box,
                          const CircleCollider2D* circle) {
  ColliderFields f;
  f.isTrigger = collider.isTrigger;
  f.turnAboutCentre = collider.turnAboutCentre;
  f.offset = collider.offset;
  if (box) f.size = box->size;
  if (circle) f.radius = circle->radius;
  return f;
}

constexpr std::size_t kNotStill = static_cast<std::size_t>(-1);

struct ColliderSlot {
  Collider2D* collider = nullptr;
  BoxCollider2D* box = nullptr;  // exactly one of box and circle is set
  CircleCollider2D* circle = nullptr;
  bool active = false;
  b2Fixture* fixture = nullptr;
  ShapeKey built;
  ColliderFields seen;

  ColliderFields Current() const { return ReadFields(*collider, box, circle); }
};

// Everything known about one scene object's body. Component pointers are valid until their
// ComponentDestroyed; the record goes with the last of them. `handle` both guards against an
// object freed without notice and keeps its address from being reused while we hold it.
struct BodyRecord {
  SceneObject* obj = nullptr;
  std::size_t index = 0;  // in Impl::records, so forgetting one costs no search
  ObjectHandle handle;
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  bool rigidbodyActive = false;
  std::vector<ColliderSlot> colliders;
  std::uint64_t version = 0;  // transform version last pushed to or written from the body
  Vec3 scale{1, 1, 1};        // lossy scale at that version
  float turn = 0;             // world rotation at that version, radians
  float appliedMass = 0;      // as given to Box2D; 0 until first applied
  b2Vec2 stepStartPosition{0, 0};
  float stepStartAngle = 0;
  // Set by a full sync of a record with no active Rigidbody2D: while its transform version
  // and its colliders' fields stay as they were, another sync would change nothing.
  bool settled = false;
  // Where a settled record of one collider waits in Impl::still, or kNotStill.
  std::size_t still = kNotStill;

  bool AnyActive() const {
    if (rigidbody && rigidbodyActive) return true;
    for (const ColliderSlot& s : colliders) {
      if (s.active) return true;
    }
    return false;
  }
  bool HasActiveRigidbody() const { return rigidbody && rigidbodyActive; }
  // True when a full sync would find nothing to do. Only a record without an active
  // Rigidbody2D can tell cheaply: a body's fields have no change mark of their own.
  bool Unchanged() const {
    if (!settled || HasActiveRigidbody() || obj->TransformVersion() != version) return false;
    for (const ColliderSlot& s : colliders) {
      if (!(s.Current() == s.seen)) return false;
    }
    return true;
  }
  b2BodyType WantedType() const {
    return rigidbody && rigidbodyActive ? ToBox2D(rigidbody->bodyType) : b2_staticBody;
  }
};

// A settled record of one collider, with what its last sync saw, kept side by side with the
// others. Its object is watched (Engine::WatchTransform), so a step learns of its moves
// without looking at it; its fields are read again only after some collider's were written.
struct StillEntry {
  BodyRecord* rec = nullptr;
  const SceneObject* obj = nullptr;
  const Collider2D* collider = nullptr;
  const BoxCollider2D* box = nullptr;
  const CircleCollider2D* circle = nullptr;
  ColliderFields seen;
  std::uint64_t version = 0;

  bool Unchanged(bool transforms) const {
    if (!rec->handle) return false;  // freed unannounced: the per-record pass drops it
    if (!(ReadFields(*collider, box, circle) == seen)) return false;
    return !transforms || obj->TransformVersion() == version;
  }
};

ShapeKey WantedShape(const ColliderSlot& slot, Vec3 scale, float turn) {
  ShapeKey key;
  if (!slot.active) return key;
  const Collider2D& c = *slot.collider;
  // A negative scale mirrors the offset along with the picture; extents are always positive.
  key.centerX = c.offset().x * scale.x;
  key.centerY = c.offset().y * scale.y;
  if (c.turnAboutCentre && turn != 0) {
    // Turned back by the body's angle, which Box2D turns it forward by again.
    const float cs = std::cos(turn);
    const float sn = std::sin(turn);
    const float x = key.centerX;
    const float y = key.centerY;
    key.centerX = cs * x + sn * y;
    key.centerY = -sn * x + cs * y;
  }
  key.sensor = c.isTrigger;
  if (slot.box) {
    key.halfX = std::fabs(slot.box->size().x * scale.x) * 0.5f;
    key.halfY = std::fabs(slot.box->size().y * scale.y) * 0.5f;
  } else {
    key.halfX = std::fabs(slot.circle->radius()) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    key.halfY = key.halfX;
  }
  key.present = key.halfX >= kMinHalfExtent && key.halfY >= kMinHalfExtent &&
                std::isfinite(key.halfX) && std::isfinite(key.halfY) &&
                std::isfinite(key.centerX) && std::isfinite(key.centerY);
  if (!key.present) key = ShapeKey{};
  return key;
}

// Records sensor overlaps as the world reports them; nothing in the world may change until
// the step is over, so delivery waits for Box2DPhysics::Step to finish.
class TriggerListener : public b2ContactListener {
 public:
  struct Entry {
    ObjectHandle trigger;
    ObjectHandle other;
  };
  std::vector<Entry> entries;
  // Solid touches, with the speed they met at.
  struct Touch {
    ObjectHandle a;
    ObjectHandle b;
    float speed = 0;
    Vec2 point{};
    Vec2 normal{};  // from a towards b
  };
  std::vector<Touch> touches;

  void BeginContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (!a->IsSensor() && !b->IsSensor()) {
      RecordTouch(*contact, *a, *b);
      return;
    }
    if (a->IsSensor() == b->IsSensor()) return;  // two triggers
    b2Fixture* trigger = a->IsSensor() ? a : b;
    b2Fixture* other = a->IsSensor() ? b : a;
    entries.push_back({RecordOf(trigger).handle, RecordOf(other).handle});
  }

 private:
  // Called before the solver acts on the new contact, so the bodies still move as they
  // did when they met: the closing speed along the normal is the speed of the impact.
  void RecordTouch(b2Contact& contact, b2Fixture& a, b2Fixture& b) {
    b2WorldManifold manifold;
    contact.GetWorldManifold(&manifold);
    b2Vec2 point = a.GetBody()->GetWorldCenter();
    if (contact.GetManifold()->pointCount > 0) {
      point = manifold.points[0];
      if (contact.GetManifold()->pointCount > 1) {
        point = 0.5f * (manifold.points[0] + manifold.points[1]);
      }
    }
    b2Vec2 va = a.GetBody()->GetLinearVelocityFromWorldPoint(point);
    b2Vec2 vb = b.GetBody()->GetLinearVelocityFromWorldPoint(point);
    float closing = b2Dot(va - vb, manifold.normal);
    touches.push_back({RecordOf(&a).handle,
                       RecordOf(&b).handle,
                       closing > 0 ? closing : 0.0f,
                       {point.x, point.y},
                       {manifold.normal.x, manifold.normal.y}});
  }

  static const BodyRecord& RecordOf(b2Fixture* f) {
    return *reinterpret_cast<const BodyRecord*>(f->GetBody()->GetUserData().pointer);
  }
};

}  // namespace

struct Box2DPhysics::Impl {
  Engine& engine;
  b2World world{b2Vec2(0, 0)};
  TriggerListener listener;
  std::vector<std::unique_ptr<BodyRecord>> records;
  // By record index: the record waits in `still`, so the per-record pass skips it.
  std::vector<std::uint8_t> isStill;
  std::vector<StillEntry> still;
  // The shape writes up to which every still entry's fields are known to be current.
  std::uint64_t shapesCheckedTo = static_cast<std::uint64_t>(-1);
  std::unordered_map<const SceneObject*, BodyRecord*> byObject;
  std::vector<TriggerListener::Entry> delivering;
  std::vector<TriggerListener::Touch> deliveringTouches;

  explicit Impl(Engine& e) : engine(e) {
    // Kept between steps so a steady frame allocates nothing.
    listener.entries.reserve(16);
    listener.touches.reserve(16);
    delivering.reserve(16);
    deliveringTouches.reserve(16);
    world.SetContactListener(&listener);
    // Nothing sleeps: a resting ball teleported onto a trigger, or a trigger re-activated
    // under it, must still be noticed, and the board holds a single moving body.
    world.SetAllowSleeping(false);
  }
  ~Impl() { world.SetContactListener(nullptr); }

  BodyRecord* Find(const SceneObject& obj) const {
    auto it = byObject.find(&obj);
    return it == byObject.end() ? nullptr : it->second;
  }

  BodyRecord& FindOrCreate(SceneObject& obj) {
    if (BodyRecord* rec = Find(obj)) return *rec;
    auto rec = std::make_unique<BodyRecord>();
    rec->obj = &obj;
    rec->handle = ObjectHandle(obj);
    BodyRecord& ref = *rec;
    ref.index = records.size();
    records.push_back(std::move(rec));
    isStill.push_back(false);
    byObject[&obj] = &ref;
    return ref;
  }

  void MakeStill(BodyRecord& rec) {
    if (rec.still != kNotStill || rec.colliders.size() != 1) return;
    const ColliderSlot& slot = rec.colliders.front();
    rec.still = still.size();
    isStill[rec.index] = true;
    still.push_back({&rec, rec.obj, slot.collider, slot.box, slot.circle, slot.seen,
                     rec.obj->TransformVersion()});
    engine.WatchTransform(*rec.obj);
  }

  // Back to the per-record pass, which syncs it at the next step.
  void Unstill(BodyRecord& rec) {
    rec.settled = false;
    if (rec.still == kNotStill) return;
    std::size_t k = rec.still;
    if (k + 1 != still.size()) {
      still[k] = still.back();
      still[k].rec->still = k;
    }
    still.pop_back();
    rec.still = kNotStill;
    isStill[rec.index] = false;
    if (rec.handle) engine.UnwatchTransform(*rec.obj);
  }

  // Sends every still record whose transform may have been written since the last step back
  // to the per-record pass; with `fields`, also those whose collider fields changed.
  void CheckStill(bool fields) {
    bool all = engine.WatchedMovesOverflowed();
    for (SceneObject* moved : engine.WatchedMoves()) {
      if (all) break;
      BodyRecord* rec = Find(*moved);
      if (rec && rec->still != kNotStill) Unstill(*rec);
      // Still ones below it: cheaper to look at every entry once than to search its subtree.
      if (moved->IsWatched()) all = true;
    }
    engine.ClearWatchedMoves();
    if (!all && !fields) return;
    for (std::size_t k = 0; k < still.size();) {
      if (still[k].Unchanged(all)) {
        ++k;
      } else {
        Unstill(*still[k].rec);  // the last entry takes its place
      }
    }
  }

  // Drops the record without touching its object or components (they may be gone).
  void Forget(BodyRecord* rec) {
    Unstill(*rec);
    if (rec->body) world.DestroyBody(rec->body);
    byObject.erase(rec->obj);
    // The last record takes its place: tearing down a board of n bodies costs n, not n².
    std::size_t i = rec->index;
    if (i >= records.size() || records[i].get() != rec) return;
    if (i + 1 != records.size()) {
      records[i] = std::move(records.back());
      records[i]->index = i;
      isStill[i] = isStill.back();
    }
    records.pop_back();
    isStill.pop_back();
  }

  void CreateBody(BodyRecord& rec) {
    b2BodyDef def;
    def.type = rec.WantedType();
    Vec3 pos = rec.obj->Position();
    def.position.Set(pos.x, pos.y);
    def.angle = rec.obj->WorldRotationZ() * kDegToRad;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec);
    rec.body = world.CreateBody(&def);
  }

  void ApplyShape(BodyRecord& rec, ColliderSlot& slot, const ShapeKey& key) {
    if (!key.present) {
      if (slot.fixture) rec.body->DestroyFixture(slot.fixture);
      slot.fixture = nullptr;
    } else if (slot.fixture) {
      // Reshaped in place: destroying the fixture would end its contacts and make a ball
      // resting in a trigger whose scale is tweened enter it again at every step.
      b2Shape* shape = slot.fixture->GetShape();
      if (slot.box) {
        static_cast<b2PolygonShape*>(shape)->SetAsBox(key.halfX, key.halfY,
                                                      b2Vec2(key.centerX, key.centerY), 0);
      } else {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_radius = key.halfX;
        circle->m_p.Set(key.centerX, key.centerY);
      }
      slot.fixture->SetSensor(key.sensor);
    } else {
      b2PolygonShape polygon;
      b2CircleShape circle;
      b2FixtureDef def;
      if (slot.box) {
        polygon.SetAsBox(key.halfX, key.halfY, b2Vec2(key.centerX, key.centerY), 0);
        def.shape = &polygon;
      } else {
        circle.m_radius = key.halfX;
        circle.m_p.Set(key.centerX, key.centerY);
        def.shape = &circle;
      }
      def.density = 1;
      def.friction = kFriction;
      def.restitution = 0;
      def.isSensor = key.sensor;
      slot.fixture = rec.body->CreateFixture(&def);
    }
    slot.built = key;
  }

  // The shapes give the centre of mass and the inertia's distribution; the component gives
  // the total mass.
  void ApplyMass(BodyRecord& rec) {
    rec.body->ResetMassData();
    b2MassData md;
    rec.body->GetMassData(&md);
    float mass = SaneMass(rec.rigidbody->mass);
    if (md.mass > 0) md.I *= mass / md.mass;
    md.mass = mass;
    rec.body->SetMassData(&md);
    rec.appliedMass = mass;
  }

  // Brings the body in line with its components and transform. `moved` forces the transform
  // to be pushed even when its version has not changed (a body being re-enabled).
  void Sync(BodyRecord& rec, bool moved) {
    Unstill(rec);
    if (!rec.AnyActive()) {
      if (rec.body && rec.body->IsEnabled()) rec.body->SetEnabled(false);
      return;
    }
    std::uint64_t version = rec.obj->TransformVersion();
    if (!rec.body) {
      CreateBody(rec);
      moved = true;
    }
    moved = moved || version != rec.version;
    if (moved) {
      rec.scale = rec.obj->LossyScale();
      rec.turn = rec.obj->WorldRotationZ() * kDegToRad;
    }

    b2Body& body = *rec.body;
    b2BodyType type = rec.WantedType();
    bool massDirty = false;
    if (body.GetType() != type) {
      body.SetType(type);  // zeroes the velocity when it becomes static; resets the mass
      massDirty = true;
    }
    Rigidbody2D* rb = rec.rigidbodyActive ? rec.rigidbody : nullptr;
    if (rb) {
      if (body.IsFixedRotation() != rb->fixedRotation) {
        body.SetFixedRotation(rb->fixedRotation);  // also resets the mass
        massDirty = true;
      }
      float drag = SaneDrag(rb->linearDrag);
      if (body.GetLinearDamping() != drag) body.SetLinearDamping(drag);
      if (rec.appliedMass != SaneMass(rb->mass)) massDirty = true;
      bool bullet = type == b2_dynamicBody;
      if (body.IsBullet() != bullet) body.SetBullet(bullet);
    }

    bool reshaped = false;
    for (ColliderSlot& slot : rec.colliders) {
      ShapeKey key = WantedShape(slot, rec.scale, rec.turn);
      if (key == slot.built) continue;
      ApplyShape(rec, slot, key);
      reshaped = true;
    }
    if (rb && type == b2_dynamicBody && (massDirty || reshaped)) ApplyMass(rec);

    if (moved) {
      Vec3 pos = rec.obj->Position();
      body.SetTransform(b2Vec2(pos.x, pos.y), rec.obj->WorldRotationZ() * kDegToRad);
      rec.version = version;
    } else if (reshaped) {
      body.SetTransform(body.GetPosition(), body.GetAngle());  // refreshes the proxies
    }
    if (!body.IsEnabled()) body.SetEnabled(true);

    if (!rb) {
      for (ColliderSlot& slot : rec.colliders) slot.seen = slot.Current();
      rec.settled = true;
      MakeStill(rec);
    }
    if (rb) {
      rb->typeDirty = false;
      if (rb->velocityDirty) {
        if (type != b2_staticBody) body.SetLinearVelocity(b2Vec2(rb->velocity.x, rb->velocity.y));
        rb->velocityDirty = false;
      }
      if (type == b2_staticBody) rb->velocity = {};
    }
  }

  void WriteBack(BodyRecord& rec) {
    b2Body& body = *rec.body;
    Rigidbody2D* rb = rec.rigidbodyActive ? rec.rigidbody : nullptr;
    if (!rb || !body.IsEnabled() || body.GetType() == b2_staticBody) return;
    const b2Vec2& p = body.GetPosition();
    bool turned = !rb->fixedRotation && body.GetAngle() != rec.stepStartAngle;
    if (p != rec.stepStartPosition || turned) {
      SceneObject& obj = *rec.obj;
      obj.SetPosition({p.x, p.y, obj.Position().z});
      if (!rb->fixedRotation) {
        Vec3 euler = obj.LocalEulerAngles();
        float parentRotation = obj.WorldRotationZ() - euler.z;
        euler.z = body.GetAngle() * kRadToDeg - parentRotation;
        obj.SetLocalEulerAngles(euler);
      }
      rec.version = obj.TransformVersion();  // our own write is not a move by code
    }
    const b2Vec2& v = body.GetLinearVelocity();
    rb->velocity = {v.x, v.y};
  }

  void Deliver() {
    // Handlers may deactivate, destroy or (outside a frame) unload whole scenes, so the
    // entries are taken out first and each pair is looked up again through its handles.
    delivering.clear();
    delivering.swap(listener.entries);
    for (const TriggerListener::Entry& e : delivering) {
      SceneObject* trigger = e.trigger.Get();
      SceneObject* other = e.other.Get();
      if (!trigger || !other) continue;
      // An earlier handler of this step may have deactivated one of them: no contacts then.
      if (!trigger->ActiveInHierarchy() || !other->ActiveInHierarchy()) continue;
      engine.DeliverTriggerEnter(*trigger, *other);
    }
    delivering.clear();

    // Then the solid touches, looked up again the same way: a trigger handler may have
    // moved, hidden or destroyed either object.
    deliveringTouches.clear();
    deliveringTouches.swap(listener.touches);
    for (const TriggerListener::Touch& t : deliveringTouches) {
      SceneObject* a = t.a.Get();
      SceneObject* b = t.b.Get();
      if (!a || !b || !a->ActiveInHierarchy() || !b->ActiveInHierarchy()) continue;
      Collision2D collision;
      collision.relativeSpeed = t.speed;
      collision.point = t.point;
      collision.normal = t.normal;
      engine.DeliverCollisionEnter(*a, *b, collision);
    }
    deliveringTouches.clear();
  }

  void Adopt(SceneObject& obj, Box2DPhysics& self) {
    if (!obj.ActiveInHierarchy()) return;
    for (const auto& comp : obj.Components()) self.ComponentEnabled(*comp, true);
    for (const auto& child : obj.Children()) Adopt(*child, self);
  }
};

Box2DPhysics::Box2DPhysics(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  engine.SetPhysics(this);
  // A snapshot: adopting only builds bodies, it runs no game code, but stay safe anyway.
  std::vector<std::shared_ptr<SceneObject>> roots = engine.Roots();
  for (const auto& root : roots) impl_->Adopt(*root, *this);
}

Box2DPhysics::~Box2DPhysics() {
  if (impl_->engine.physics() == this) impl_->engine.SetPhysics(nullptr);
  while (!impl_->still.empty()) impl_->Unstill(*impl_->still.back().rec);
}

void Box2DPhysics::ComponentEnabled(Component& comp, bool enabled) {
  auto* rb = dynamic_cast<Rigidbody2D*>(&comp);
  auto* box = dynamic_cast<BoxCollider2D*>(&comp);
  auto* circle = dynamic_cast<CircleCollider2D*>(&comp);
  if (!rb && !box && !circle) return;
  SceneObject& obj = comp.gameObject();
  BodyRecord* rec = enabled ? &impl_->FindOrCreate(obj) : impl_->Find(obj);
  if (!rec) return;
  if (rb) {
    if (!rec->rigidbody) rec->rigidbody = rb;
    if (rec->rigidbody != rb) return;  // a second Rigidbody2D on one object is ignored
    rec->rigidbodyActive = enabled;
  } else {
    Collider2D* collider = box ? static_cast<Collider2D*>(box) : circle;
    auto it = std::find_if(rec->colliders.begin(), rec->colliders.end(),
                           [collider](const ColliderSlot& s) { return s.collider == collider; });
    if (it == rec->colliders.end()) {
      if (!enabled) return;
      rec->colliders.push_back({collider, box, circle, false, nullptr, {}, {}});
      it = rec->colliders.end() - 1;
    }
    it->active = enabled;
  }
  impl_->Sync(*rec, enabled);
}

void Box2DPhysics::ComponentDestroyed(Component& comp) {
  BodyRecord* rec = impl_->Find(comp.gameObject());
  if (!rec) return;
  impl_->Unstill(*rec);  // a lost Rigidbody2D leaves a body to be made static
  if (rec->rigidbody == &comp) {
    rec->rigidbody = nullptr;
    rec->rigidbodyActive = false;
  }
  auto& slots = rec->colliders;
  for (auto it = slots.begin(); it != slots.end(); ++it) {
    if (it->collider != &comp) continue;
    if (it->fixture) rec->body->DestroyFixture(it->fixture);
    slots.erase(it);
    break;
  }
  if (!rec->rigidbody && slots.empty()) impl_->Forget(rec);
}

void Box2DPhysics::BodyChanged(Rigidbody2D& body) {
  BodyRecord* rec = impl_->Find(body.gameObject());
  // Without a body yet (inactive object) the dirty flags wait for it to be built.
  if (!rec || rec->rigidbody != &body || !rec->body) return;
  impl_->Sync(*rec, false);
}

void Box2DPhysics::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Impl& im = *impl_;
  // Still entries first: one that changed goes back to the per-record pass below.
  const std::uint64_t shapeWrites = ColliderShapeWrites();
  im.CheckStill(shapeWrites != im.shapesCheckedTo);
  im.shapesCheckedTo = shapeWrites;
  for (std::size_t i = 0; i < im.records.size();) {
    if (im.isStill[i]) {
      ++i;
      continue;
    }
    BodyRecord& rec = *im.records[i];
    if (!rec.handle) {
      // Freed without a ComponentDestroyed (never expected): drop it, touch nothing of it.
      im.Forget(&rec);
      continue;
    }
    ++i;
    if (!rec.Unchanged()) im.Sync(rec, false);
    if (Rigidbody2D* rb = rec.rigidbody) {
      Vec2 f = rb->pendingForce;
      rb->pendingForce = {};
      if (rec.rigidbodyActive && rec.body->GetType() == b2_dynamicBody && !(f == Vec2{})) {
        rec.body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
      }
    }
    if (rec.body) {
      rec.stepStartPosition = rec.body->GetPosition();
      rec.stepStartAngle = rec.body->GetAngle();
    }
  }

  im.world.Step(dt, kVelocityIterations, kPositionIterations);

  for (std::size_t i = 0; i < im.records.size(); ++i) {
    if (im.isStill[i]) continue;
    BodyRecord& rec = *im.records[i];
    if (rec.body) im.WriteBack(rec);
  }
  im.Deliver();
}

int Box2DPhysics::BodyCount() const { return impl_->world.GetBodyCount(); }

int Box2DPhysics::FixtureCount(const SceneObject& obj) const {
  const BodyRecord* rec = impl_->Find(obj);
  if (!rec || !rec->body) return 0;
  int n = 0;
  for (const b2Fixture* f = rec->body->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

}  // namespace tw
