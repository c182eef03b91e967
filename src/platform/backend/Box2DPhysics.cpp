// SPDX-License-Identifier: MIT
#include "platform/backend/Box2DPhysics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/Engine.h"
#include "platform/WallLayer.h"
#include "platform/backend/Box2DBodies.h"
#include "platform/backend/ContactListener.h"
#include "platform/backend/StillColliders.h"
#include "platform/backend/WallBodies.h"
#include "platform/backend/WorldScale.h"

namespace tw {

using physics::BodyRecord;
using physics::ColliderSlot;
using physics::ShapeKey;
using physics::WorldScale;

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kFriction = 0.4f;
// Below this half extent in Box2D units (half of its linear slop) a shape is treated as absent:
// Box2D asserts on a polygon of (almost) no area when it computes a dynamic body's mass, and a
// shape thinner than its own collision skin stops nothing anyway.
constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;

float SaneMass(float mass) { return std::isfinite(mass) && mass > 0 ? mass : 1.0f; }
float SaneDrag(float drag) { return std::isfinite(drag) && drag > 0 ? drag : 0.0f; }

// In Box2D units: a change of the world's scale is a change of every shape.
ShapeKey WantedShape(const ColliderSlot& slot, Vec3 scale, float turn, const WorldScale& units) {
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
  key.centerX = units.ToBox2D(key.centerX);
  key.centerY = units.ToBox2D(key.centerY);
  key.halfX = units.ToBox2D(key.halfX);
  key.halfY = units.ToBox2D(key.halfY);
  key.present = key.halfX >= kMinHalfExtent && key.halfY >= kMinHalfExtent &&
                std::isfinite(key.halfX) && std::isfinite(key.halfY) &&
                std::isfinite(key.centerX) && std::isfinite(key.centerY);
  if (!key.present) key = ShapeKey{};
  return key;
}

// Reshapes the fixture in place: destroying it would end its contacts and make a ball
// resting in a trigger whose scale is tweened enter it again at every step.
void Reshape(b2Fixture& fixture, const ColliderSlot& slot, const ShapeKey& key) {
  b2Shape* shape = fixture.GetShape();
  if (slot.box) {
    static_cast<b2PolygonShape*>(shape)->SetAsBox(key.halfX, key.halfY,
                                                  b2Vec2(key.centerX, key.centerY), 0);
  } else {
    auto* circle = static_cast<b2CircleShape*>(shape);
    circle->m_radius = key.halfX;
    circle->m_p.Set(key.centerX, key.centerY);
  }
  fixture.SetSensor(key.sensor);
}

b2Fixture* MakeFixture(b2Body& body, const ColliderSlot& slot, const ShapeKey& key) {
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
  return body.CreateFixture(&def);
}

}  // namespace

struct Box2DPhysics::Impl {
  Engine& engine;
  b2World world{b2Vec2(0, 0)};
  physics::ContactListener listener;
  std::vector<std::unique_ptr<BodyRecord>> records;
  // Records forgotten, kept for the next bodies with their lists' room: a board built after
  // one torn down allocates no records.
  std::vector<std::unique_ptr<BodyRecord>> spare;
  physics::StillColliders still{engine};
  physics::WallBodies walls{world};
  // Inside the engine's teardown of a batch (how deep), and the bodies it has lost so far:
  // freed together when it ends. Meanwhile a forgotten record leaves a hole in `records`,
  // closed then in one pass, rather than the last record being fetched to fill it.
  int teardowns = 0;
  std::vector<b2Body*> doomed;
  bool holes = false;
  // What every record's body stands at; the wall layers' bodies stand at walls.Scale(), to
  // which the records are brought before each step.
  WorldScale units;

  explicit Impl(Engine& e) : engine(e) { SetUpWorld(); }
  ~Impl() { world.SetContactListener(nullptr); }

  void SetUpWorld() {
    world.SetContactListener(&listener);
    // Nothing sleeps: a resting ball teleported onto a trigger, or a trigger re-activated
    // under it, must still be noticed, and the board holds a single moving body.
    world.SetAllowSleeping(false);
  }

  static BodyRecord* Find(const SceneObject& obj) { return physics::RecordOn(obj); }

  BodyRecord& FindOrCreate(SceneObject& obj) {
    if (BodyRecord* rec = Find(obj)) return *rec;
    std::unique_ptr<BodyRecord> rec;
    if (spare.empty()) {
      rec = std::make_unique<BodyRecord>();
    } else {
      rec = std::move(spare.back());
      spare.pop_back();
    }
    rec->obj = &obj;
    rec->handle = ObjectHandle(obj);
    BodyRecord& ref = *rec;
    ref.index = records.size();
    records.push_back(std::move(rec));
    still.RecordAdded();
    return ref;
  }

  // Drops the record without touching its object or components (they may be gone).
  void Forget(BodyRecord* rec) {
    still.Remove(*rec);
    if (rec->body) {
      // In a teardown the body outlives its record a little, untouched: no step comes before
      // FreeDoomed, and nothing else reads a body's record.
      if (teardowns > 0) {
        doomed.push_back(rec->body);
      } else {
        world.DestroyBody(rec->body);
      }
    }
    std::size_t i = rec->index;
    if (i >= records.size() || records[i].get() != rec) return;
    Recycle(std::move(records[i]));
    if (teardowns > 0) {
      holes = true;
      return;
    }
    // The last record takes its place: tearing down a board of n bodies costs n, not n².
    if (i + 1 != records.size()) {
      records[i] = std::move(records.back());
      records[i]->index = i;
      still.RecordMoved(records.size() - 1, i);
    }
    records.pop_back();
    still.RecordRemoved();
  }

  void Recycle(std::unique_ptr<BodyRecord> rec) {
    std::vector<ColliderSlot> colliders = std::move(rec->colliders);
    colliders.clear();
    *rec = BodyRecord{};
    rec->colliders = std::move(colliders);
    spare.push_back(std::move(rec));
  }

  // The records left by a teardown close up, in their order.
  void CloseHoles() {
    if (!holes) return;
    holes = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!records[i]) continue;
      if (kept != i) {
        records[kept] = std::move(records[i]);
        records[kept]->index = kept;
        still.RecordMoved(i, kept);
      }
      ++kept;
    }
    while (records.size() > kept) {
      records.pop_back();
      still.RecordRemoved();
    }
  }

  // The end of a teardown: the bodies it lost leave the world. When they are all the world
  // holds (a scene ending, a board going), a new world costs less than taking each body out
  // of the old one's tree.
  void FreeDoomed() {
    if (doomed.empty()) return;
    if (doomed.size() == static_cast<std::size_t>(world.GetBodyCount())) {
      world.SetContactListener(nullptr);
      world.~b2World();
      new (&world) b2World(b2Vec2(0, 0));
      SetUpWorld();
    } else {
      for (b2Body* body : doomed) world.DestroyBody(body);
    }
    doomed.clear();
  }

  // Before the backend goes, while the engine's objects stay: their components must not
  // point at records that no longer exist.
  void ClearSlots() {
    for (const auto& rec : records) {
      if (!rec->handle) continue;
      if (rec->rigidbody) rec->rigidbody->bodySlot.Set(nullptr);
      for (ColliderSlot& slot : rec->colliders) slot.collider->bodySlot.Set(nullptr);
    }
  }

  void CreateBody(BodyRecord& rec) {
    b2BodyDef def;
    def.type = rec.WantedType();
    def.position = units.ToBox2D(rec.obj->Position());
    def.angle = rec.obj->WorldRotationZ() * kDegToRad;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec);
    rec.body = world.CreateBody(&def);
  }

  void ApplyShape(BodyRecord& rec, ColliderSlot& slot, const ShapeKey& key) {
    if (!key.present) {
      if (slot.fixture) rec.body->DestroyFixture(slot.fixture);
      slot.fixture = nullptr;
    } else if (slot.fixture) {
      Reshape(*slot.fixture, slot, key);
    } else {
      slot.fixture = MakeFixture(*rec.body, slot, key);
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
    still.Remove(rec);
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
    const b2BodyType type = rec.WantedType();
    Rigidbody2D* rb = rec.rigidbodyActive ? rec.rigidbody : nullptr;
    bool massDirty = SyncBodyFields(rec, type, rb);
    bool reshaped = SyncShapes(rec);
    if (rb && type == b2_dynamicBody && (massDirty || reshaped)) ApplyMass(rec);
    SyncTransform(rec, moved, reshaped, version, units);
    if (!rec.body->IsEnabled()) rec.body->SetEnabled(true);
    if (rb) {
      SyncVelocity(*rec.body, *rb, type, units);
    } else {
      Settle(rec);
    }
  }

  // The body's type and, with a Rigidbody2D, its own fields; true when its mass is to be
  // given again.
  static bool SyncBodyFields(BodyRecord& rec, b2BodyType type, const Rigidbody2D* rb) {
    b2Body& body = *rec.body;
    bool massDirty = false;
    if (body.GetType() != type) {
      body.SetType(type);  // zeroes the velocity when it becomes static; resets the mass
      massDirty = true;
    }
    if (!rb) return massDirty;
    if (body.IsFixedRotation() != rb->fixedRotation) {
      body.SetFixedRotation(rb->fixedRotation);  // also resets the mass
      massDirty = true;
    }
    float drag = SaneDrag(rb->linearDrag);
    if (body.GetLinearDamping() != drag) body.SetLinearDamping(drag);
    if (rec.appliedMass != SaneMass(rb->mass)) massDirty = true;
    bool bullet = type == b2_dynamicBody;
    if (body.IsBullet() != bullet) body.SetBullet(bullet);
    return massDirty;
  }

  // True when some collider's fixture was built, reshaped or dropped.
  bool SyncShapes(BodyRecord& rec) {
    bool reshaped = false;
    for (ColliderSlot& slot : rec.colliders) {
      ShapeKey key = WantedShape(slot, rec.scale, rec.turn, units);
      if (key == slot.built) continue;
      ApplyShape(rec, slot, key);
      reshaped = true;
    }
    return reshaped;
  }

  static void SyncTransform(BodyRecord& rec, bool moved, bool reshaped, std::uint64_t version,
                            const WorldScale& units) {
    b2Body& body = *rec.body;
    if (moved) {
      body.SetTransform(units.ToBox2D(rec.obj->Position()), rec.obj->WorldRotationZ() * kDegToRad);
      rec.version = version;
    } else if (reshaped) {
      body.SetTransform(body.GetPosition(), body.GetAngle());  // refreshes the proxies
    }
  }

  static void SyncVelocity(b2Body& body, Rigidbody2D& rb, b2BodyType type,
                           const WorldScale& units) {
    rb.typeDirty = false;
    if (rb.velocityDirty) {
      if (type != b2_staticBody) body.SetLinearVelocity(units.ToBox2D(rb.velocity));
      rb.velocityDirty = false;
    }
    if (type == b2_staticBody) rb.velocity = {};
  }

  // No Rigidbody2D: nothing changes until its fields or transform do.
  void Settle(BodyRecord& rec) {
    for (ColliderSlot& slot : rec.colliders) slot.seen = slot.Current();
    rec.settled = true;
    still.Add(rec);
  }

  // Before the world's step: syncs what may have changed and applies the pending forces.
  void PrepareRecords() {
    for (std::size_t i = 0; i < records.size();) {
      if (still.Holds(i)) {
        ++i;
        continue;
      }
      BodyRecord& rec = *records[i];
      if (!rec.handle) {
        // Freed without a ComponentDestroyed (never expected): drop it, touch nothing of it.
        Forget(&rec);
        continue;
      }
      ++i;
      if (!rec.Unchanged()) Sync(rec, false);
      if (Rigidbody2D* rb = rec.rigidbody) {
        Vec2 f = rb->pendingForce;
        rb->pendingForce = {};
        if (rec.rigidbodyActive && rec.body->GetType() == b2_dynamicBody && !(f == Vec2{})) {
          rec.body->ApplyForceToCenter(units.ToBox2D(f), true);
        }
      }
      if (rec.body) {
        rec.stepStartPosition = rec.body->GetPosition();
        rec.stepStartAngle = rec.body->GetAngle();
      }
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
      const Vec2 at = units.FromBox2D(p);
      obj.SetPosition({at.x, at.y, obj.Position().z});
      if (!rb->fixedRotation) {
        Vec3 euler = obj.LocalEulerAngles();
        float parentRotation = obj.WorldRotationZ() - euler.z;
        euler.z = body.GetAngle() * kRadToDeg - parentRotation;
        obj.SetLocalEulerAngles(euler);
      }
      rec.version = obj.TransformVersion();  // our own write is not a move by code
    }
    rb->velocity = units.FromBox2D(body.GetLinearVelocity());
  }

  // Brings every record's body to the scale `to`: where it stands, its shapes (and so its
  // mass's spread: the mass stays the component's) and its velocity. Only when the finest
  // board changes, so a board is scaled once, as its play begins.
  void Rescale(const WorldScale& to) {
    const WorldScale from = units;
    units = to;
    listener.SetScale(to);
    for (const auto& rec : records) {
      // Holes of a teardown, unannounced frees (dropped in the step), bodies not yet made.
      if (!rec || !rec->handle || !rec->body) continue;
      b2Body& body = *rec->body;
      // A disabled body keeps its velocity for when it comes back: converted too.
      if (body.GetType() != b2_staticBody) {
        body.SetLinearVelocity(to.ToBox2D(from.FromBox2D(body.GetLinearVelocity())));
      }
      Sync(*rec, /*moved=*/true);
    }
  }

  void Adopt(SceneObject& obj, Box2DPhysics& self) {
    if (!obj.ActiveInHierarchy()) return;
    for (const auto& comp : obj.Components()) self.ComponentEnabled(*comp, true);
    for (const auto& child : obj.Children()) Adopt(*child, self);
  }
};

Box2DPhysics::Box2DPhysics(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  engine.systems().physics = this;
  // A snapshot: adopting only builds bodies, it runs no game code, but stay safe anyway.
  std::vector<std::shared_ptr<SceneObject>> roots = engine.Roots();
  for (const auto& root : roots) impl_->Adopt(*root, *this);
}

Box2DPhysics::~Box2DPhysics() {
  if (impl_->engine.systems().physics == this) impl_->engine.systems().physics = nullptr;
  impl_->still.Clear();
  impl_->ClearSlots();
}

void Box2DPhysics::ComponentEnabled(Component& comp, bool enabled) {
  if (auto* layer = ComponentAs<WallLayer>(&comp)) {
    impl_->walls.Enabled(*layer, enabled);
    return;
  }
  auto* rb = ComponentAs<Rigidbody2D>(&comp);
  auto* box = ComponentAs<BoxCollider2D>(&comp);
  auto* circle = ComponentAs<CircleCollider2D>(&comp);
  if (!rb && !box && !circle) return;
  SceneObject& obj = comp.gameObject();
  BodyRecord* rec = enabled ? &impl_->FindOrCreate(obj) : impl_->Find(obj);
  if (!rec) return;
  if (rb) {
    if (!rec->rigidbody) {
      rec->rigidbody = rb;
      rb->bodySlot.Set(rec);
    }
    if (rec->rigidbody != rb) return;  // a second Rigidbody2D on one object is ignored
    rec->rigidbodyActive = enabled;
  } else {
    Collider2D* collider = box ? static_cast<Collider2D*>(box) : circle;
    auto it = std::find_if(rec->colliders.begin(), rec->colliders.end(),
                           [collider](const ColliderSlot& s) { return s.collider == collider; });
    if (it == rec->colliders.end()) {
      if (!enabled) return;
      rec->colliders.push_back({collider, box, circle, false, nullptr, {}, {}});
      collider->bodySlot.Set(rec);
      it = rec->colliders.end() - 1;
    }
    it->active = enabled;
  }
  if (!enabled && impl_->teardowns > 0 && obj.IsDestroyPending()) {
    // Its ComponentDestroyed follows in this teardown, and the body goes with the record:
    // taking it out of the world's tree first would only be done twice. Were anything to
    // stay, the next step's sync would disable it.
    impl_->still.Remove(*rec);
    return;
  }
  impl_->Sync(*rec, enabled);
}

void Box2DPhysics::ComponentDestroyed(Component& comp) {
  if (auto* layer = ComponentAs<WallLayer>(&comp)) {
    impl_->walls.Destroyed(*layer);
    return;
  }
  BodySlot* bodySlot = physics::SlotOf(comp);
  auto* rec = static_cast<BodyRecord*>(bodySlot ? bodySlot->Get() : nullptr);
  if (!rec) return;  // never given a body (a second Rigidbody2D, an object never active)
  bodySlot->Set(nullptr);
  impl_->still.Remove(*rec);  // a lost Rigidbody2D leaves a body to be made static
  if (rec->rigidbody == &comp) {
    rec->rigidbody = nullptr;
    rec->rigidbodyActive = false;
  }
  auto& slots = rec->colliders;
  for (auto it = slots.begin(); it != slots.end(); ++it) {
    if (it->collider != &comp) continue;
    b2Fixture* fixture = it->fixture;
    slots.erase(it);
    // The last one goes with the body.
    if (fixture && (rec->rigidbody || !slots.empty())) rec->body->DestroyFixture(fixture);
    break;
  }
  if (!rec->rigidbody && slots.empty()) impl_->Forget(rec);
}

void Box2DPhysics::TeardownBegins() {
  if (impl_->teardowns++ == 0) impl_->still.BeginBatch();
}

void Box2DPhysics::TeardownEnds() {
  if (impl_->teardowns == 0 || --impl_->teardowns > 0) return;
  impl_->still.EndBatch();
  impl_->CloseHoles();
  impl_->FreeDoomed();
}

void Box2DPhysics::BodyChanged(Rigidbody2D& body) {
  auto* rec = static_cast<BodyRecord*>(body.bodySlot.Get());
  // Without a body yet (inactive object) the dirty flags wait for it to be built.
  if (!rec || rec->rigidbody != &body || !rec->body) return;
  impl_->Sync(*rec, false);
}

void Box2DPhysics::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Impl& im = *impl_;
  // Still entries first: one that changed goes back to the per-record pass.
  im.still.BeforeStep();
  im.walls.BeforeStep();
  if (!(im.walls.Scale() == im.units)) im.Rescale(im.walls.Scale());
  im.PrepareRecords();

  if (im.units.substeps == 1) {
    im.world.Step(dt, kVelocityIterations, kPositionIterations);
  } else {
    // The step's forces act through all of its parts.
    im.world.SetAutoClearForces(false);
    const float part = dt / static_cast<float>(im.units.substeps);
    for (int i = 0; i < im.units.substeps; ++i) {
      im.world.Step(part, kVelocityIterations, kPositionIterations);
    }
    im.world.ClearForces();
    im.world.SetAutoClearForces(true);
  }

  for (std::size_t i = 0; i < im.records.size(); ++i) {
    if (im.still.Holds(i)) continue;
    BodyRecord& rec = *im.records[i];
    if (rec.body) im.WriteBack(rec);
  }
  im.listener.Deliver(im.engine);
}

float Box2DPhysics::LengthScale() const { return impl_->units.scale; }

int Box2DPhysics::Substeps() const { return impl_->units.substeps; }

int Box2DPhysics::BodyCount() const { return impl_->world.GetBodyCount(); }

int Box2DPhysics::FixtureCount(const SceneObject& obj) const {
  if (int walls = impl_->walls.FixtureCount(obj); walls >= 0) return walls;
  const BodyRecord* rec = impl_->Find(obj);
  if (!rec || !rec->body) return 0;
  int n = 0;
  for (const b2Fixture* f = rec->body->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

}  // namespace tw
