// SPDX-License-Identifier: MIT
#include "platform/Math.h"

namespace tw {

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  float la = a.Magnitude();
  float lb = b.Magnitude();
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vec3 da = a * (1.0f / la);
  Vec3 db = b * (1.0f / lb);
  float cosAngle = Dot(da, db);
  if (cosAngle > 0.9999f) return Lerp(a, b, t);
  float length = la + (lb - la) * t;
  if (cosAngle < -0.9999f) {
    // Opposite directions have no single arc: turn through a perpendicular, preferring the
    // screen plane (about z) so 2D moves stay in the plane.
    Vec3 axisRef = std::fabs(da.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    Vec3 perp{da.y * axisRef.z - da.z * axisRef.y, da.z * axisRef.x - da.x * axisRef.z,
              da.x * axisRef.y - da.y * axisRef.x};
    perp = perp * (1.0f / perp.Magnitude());
    float angle = 3.14159265358979f * t;
    return (da * std::cos(angle) + perp * std::sin(angle)) * length;
  }
  float angle = std::acos(cosAngle) * t;
  Vec3 ortho = db - da * cosAngle;
  ortho = ortho * (1.0f / ortho.Magnitude());
  return (da * std::cos(angle) + ortho * std::sin(angle)) * length;
}

}  // namespace tw
