// SPDX-License-Identifier: MIT
#include "pieces/Ball.h"

#include <cmath>
#include <optional>

#include "platform/Engine.h"
#include "platform/Physics.h"

namespace tw {

namespace {
// Twice the reading in units of gravity: full length at about 30 degrees of tilt.
constexpr float kTiltGain = 2.0f;
// Smoothing rate per second: steps of 0.02 s or longer take the new vector unchanged.
constexpr float kSmoothing = 50.0f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void Ball::SetState(bool state) {
  if (state) return;
  inPlay = false;
  if (auto* body = GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::STATIC);
}

void Ball::FixedUpdate() {
  if (!inPlay) return;
  Engine& engine = gameObject().engine();
  const Input& input = engine.input();
  Vec2 a;
  std::optional<Vec2> touch = input.TouchSteers() ? input.TouchSteer() : std::nullopt;
  const bool tilt = !touch && input.TiltSteers();
  // The keyboard's drag is the keyboard's: not while a finger steers, nor on a phone.
  const bool keys = !touch && !tilt && input.IsDesktopDevelopment();
  if (touch) {
    // The stick pushed to its edge is a full tilt, so a drag steers as a tilt of its size.
    a = *touch;
    if (a.SqrMagnitude() > 1) a = a * (1.0f / a.Magnitude());
  } else if (tilt) {
    Vec3 g = input.Acceleration();
    a = Vec2{g.x, g.y} * kTiltGain;
    if (a.SqrMagnitude() > 1) a = a * (1.0f / a.Magnitude());
  } else {
    a = Vec2{input.GetAxis("Horizontal"), input.GetAxis("Vertical")} * kKeyGain;
  }
  // A sensor glitch must not poison the smoothed vector for the rest of the level.
  if (!Finite(a)) a = {};
  float t = Clamp01(engine.CurrentStepTime() * kSmoothing);
  a = prevAcceleration_ + (a - prevAcceleration_) * t;
  prevAcceleration_ = a;
  auto* body = GetComponent<Rigidbody2D>();
  if (!body) return;
  Vec2 force = a * speed_;
  if (keys && body->bodyType == BodyType::DYNAMIC) {
    Vec2 v = body->Velocity();
    if (Finite(v)) force = force - v * (kKeyDrag * body->mass);
  }
  body->AddForce(force);
}

void Ball::ResetComputedState() { prevAcceleration_ = {}; }

}  // namespace tw
