// SPDX-License-Identifier: MIT
#include "scenes/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "scenes/Palette.h"

namespace tw {

namespace {

constexpr int kPieceSize = 128;  // pixels across a piece picture (one cell)
constexpr int kGlowSize = 64;
constexpr float kPi = 3.14159265358979f;

float Smoothstep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

Color Mix(Color a, Color b, float t) { return a + (b - a) * Clamp01(t); }

float Length(Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// --- signed distances in pixels, negative inside ---
float Circle(Vec2 p, float r) { return Length(p) - r; }
float Ring(Vec2 p, float r, float halfWidth) { return std::fabs(Length(p) - r) - halfWidth; }
float Box(Vec2 p, Vec2 half) {
  float dx = std::fabs(p.x) - half.x;
  float dy = std::fabs(p.y) - half.y;
  float outside = Length({std::max(dx, 0.0f), std::max(dy, 0.0f)});
  return outside + std::min(std::max(dx, dy), 0.0f);
}
// A square turned 45 degrees, `r` from its centre to each corner.
float Diamond(Vec2 p, float r) { return (std::fabs(p.x) + std::fabs(p.y) - r) * 0.70710678f; }
// Distance to a closed polygon (even-odd inside test).
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  float d = 1e9f;
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    Vec2 e = v[j] - v[i];
    Vec2 w = p - v[i];
    float t = Clamp01((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y));
    d = std::min(d, Length(w - e * t));
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      inside = !inside;
    }
  }
  return inside ? -d : d;
}
std::vector<Vec2> Star(int points, float outer, float inner) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = (i % 2 == 0) ? outer : inner;
    float a = kPi * 0.5f + static_cast<float>(i) * kPi / static_cast<float>(points);
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

using Shape = std::function<float(Vec2)>;
using Fill = std::function<Color(Vec2)>;

Fill Solid(Color c) {
  return [c](Vec2) { return c; };
}

// A square picture painted in layers, in straight (not premultiplied) alpha. Points are in
// pixels from the picture's centre, y up; each pixel is sampled at its centre and a shape's
// edge is blended over one pixel, which is the anti-aliasing.
class Painter {
 public:
  explicit Painter(int size)
      : size_(size), pixels_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) {
    for (Color& c : pixels_) c = {0, 0, 0, 0};
  }

  void Layer(const Shape& shape, const Fill& fill) {
    float half = static_cast<float>(size_) * 0.5f;
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        Vec2 p{static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half};
        float coverage = Clamp01(0.5f - shape(p));
        if (coverage > 0) Over(At(x, y), fill(p), coverage);
      }
    }
  }
  // Every pixel gets the alpha `alpha(p)` of colour `c` (soft shapes: the glow).
  void Soft(const std::function<float(Vec2)>& alpha, Color c) {
    Layer([](Vec2) { return -1.0f; },
          [&alpha, c](Vec2 p) {
            return Color{c.r, c.g, c.b, c.a * Clamp01(alpha(p))};
          });
  }

  // No pixel comes out exactly opaque white: that is the walls' colour, which the clock
  // looks for in the drawn frame.
  std::shared_ptr<const Texture> ToTexture() const {
    auto tex = std::make_shared<Texture>();
    tex->width = size_;
    tex->height = size_;
    tex->rgba.resize(pixels_.size() * 4);
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        const Color& c = pixels_[Index(x, y)];
        // Texture rows run from the top of the picture.
        std::size_t o = (static_cast<std::size_t>(size_ - 1 - y) * static_cast<std::size_t>(size_) +
                         static_cast<std::size_t>(x)) *
                        4;
        std::uint8_t bytes[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        if (bytes[0] == 255 && bytes[1] == 255 && bytes[2] == 255 && bytes[3] == 255) {
          bytes[2] = 250;
        }
        std::copy(bytes, bytes + 4, tex->rgba.begin() + static_cast<std::ptrdiff_t>(o));
      }
    }
    return tex;
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) +
           static_cast<std::size_t>(x);
  }
  Color& At(int x, int y) { return pixels_[Index(x, y)]; }
  static void Over(Color& dst, Color src, float coverage) {
    float sa = src.a * coverage;
    float oa = sa + dst.a * (1 - sa);
    if (oa <= 0) return;
    float keep = dst.a * (1 - sa);
    dst = {(src.r * sa + dst.r * keep) / oa, (src.g * sa + dst.g * keep) / oa,
           (src.b * sa + dst.b * keep) / oa, oa};
  }
  static std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
  }

  int size_;
  std::vector<Color> pixels_;
};

// A dark outline under a shape keeps every piece readable on the dark board and against
// the white walls.
constexpr float kOutline = 3.0f;

std::shared_ptr<const Sprite> PieceSprite(std::shared_ptr<const Texture> texture) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  sprite->pixelsPerUnit = static_cast<float>(kPieceSize) / kPieceCell;
  sprite->pivot = {0.5f, 0.0f};
  return sprite;
}

float PiecePixels(float units) { return units / kPieceCell * static_cast<float>(kPieceSize); }

std::shared_ptr<const Texture> DrawBall() {
  // A thin dark rim inside the collider's circle, so the ball looks as big as it rolls.
  const float r = PiecePixels(kBallRadius) - 1.5f;
  Painter p(kPieceSize);
  p.Layer([r](Vec2 q) { return Circle(q, r + 1.5f); }, Solid(palette::kBallDark * 0.6f));
  // A lit sphere: diffuse light from the upper left, a tight highlight, a soft rim below.
  const Vec3 light = Vec3{-0.45f, 0.55f, 0.70f} * (1.0f / Vec3{-0.45f, 0.55f, 0.70f}.Magnitude());
  const Vec3 halfway = Vec3{light.x, light.y, light.z + 1} *
                       (1.0f / Vec3{light.x, light.y, light.z + 1}.Magnitude());
  p.Layer([r](Vec2 q) { return Circle(q, r); },
          [r, light, halfway](Vec2 q) {
            Vec3 n{q.x / r, q.y / r, 0};
            n.z = std::sqrt(std::max(0.0f, 1 - n.x * n.x - n.y * n.y));
            float diffuse = std::max(0.0f, Dot(n, light));
            float specular = std::pow(std::max(0.0f, Dot(n, halfway)), 40.0f);
            float rim = Smoothstep(0.75f, 1.0f, -n.y) * 0.25f;
            Color c = Mix(palette::kBallDark, palette::kBall, Smoothstep(0.0f, 0.85f, diffuse));
            c = Mix(c, palette::kBall, rim);
            return Mix(c, palette::kBallLight, specular * 0.95f);
          });
  return p.ToTexture();
}

// The ball's depth, in pictures of their own over and under it (see Pictures.h).
const Vec3 kBallLight =
    Vec3{-0.45f, 0.55f, 0.70f} * (1.0f / Vec3{-0.45f, 0.55f, 0.70f}.Magnitude());

std::shared_ptr<const Texture> DrawBallShine() {
  // Only the light: the highlight and a soft shade towards the lower right, so the spots
  // rolling under it look painted on a sphere.
  const float r = PiecePixels(kBallRadius) - 1.5f;
  const Vec3 halfway = Vec3{kBallLight.x, kBallLight.y, kBallLight.z + 1} *
                       (1.0f / Vec3{kBallLight.x, kBallLight.y, kBallLight.z + 1}.Magnitude());
  Painter p(kPieceSize);
  p.Layer([r](Vec2 q) { return Circle(q, r); },
          [r, halfway](Vec2 q) {
            Vec3 n{q.x / r, q.y / r, 0};
            n.z = std::sqrt(std::max(0.0f, 1 - n.x * n.x - n.y * n.y));
            float specular = std::pow(std::max(0.0f, Dot(n, halfway)), 40.0f);
            float shade = Smoothstep(0.2f, 1.0f, -Dot(n, kBallLight)) * 0.35f;
            if (specular * 0.95f > shade)
              return Color{palette::kBallLight.r, palette::kBallLight.g, palette::kBallLight.b,
                           specular * 0.95f};
            return Color{palette::kBallDark.r * 0.5f, palette::kBallDark.g * 0.5f,
                         palette::kBallDark.b * 0.5f, shade};
          });
  return p.ToTexture();
}

std::shared_ptr<const Texture> DrawSoftDot(int size, Color c, float power) {
  const float r = static_cast<float>(size) * 0.5f - 1;
  Painter p(size);
  p.Soft(
      [r, power](Vec2 q) {
        float d = Clamp01(1 - std::sqrt(q.x * q.x + q.y * q.y) / r);
        return std::pow(Smoothstep(0.0f, 1.0f, d), power);
      },
      c);
  return p.ToTexture();
}

std::shared_ptr<const Sprite> CentredSprite(std::shared_ptr<const Texture> texture,
                                            float worldSize) {
  auto sprite = std::make_shared<Sprite>();
  sprite->pixelsPerUnit = static_cast<float>(texture->width) / worldSize;
  sprite->texture = std::move(texture);
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}

// Each piece's shapes are drawn `kOutline` inside its reach, and the outline around them.
float PieceReach() { return PiecePixels(kPieceRadius) - kOutline; }

std::shared_ptr<const Texture> DrawExit() {
  const float r = PieceReach();
  Painter p(kPieceSize);
  p.Layer([r](Vec2 q) { return Circle(q, r + kOutline); }, Solid(palette::kExitDark));
  // The portal: a vortex of three arms turning into the dark middle.
  p.Layer([r](Vec2 q) { return Circle(q, r - 6); },
          [r](Vec2 q) {
            float d = Length(q) / r;
            float angle = std::atan2(q.y, q.x);
            float arms = 0.5f + 0.5f * std::sin(3 * angle + d * 9.0f);
            Color c = Mix(palette::kExitDark, palette::kExit, arms * Smoothstep(0.1f, 0.9f, d));
            return Mix(c, palette::kExitDark, 1 - Smoothstep(0.0f, 0.35f, d));
          });
  p.Layer([r](Vec2 q) { return Ring(q, r - 3.5f, 4.0f); },
          [r](Vec2 q) { return Mix(palette::kExit, palette::kExitDark, (r - q.y) / (4 * r)); });
  return p.ToTexture();
}

std::shared_ptr<const Texture> DrawTimeBoost() {
  const float r = PieceReach();
  const std::vector<Vec2> outer = Star(5, r, r * 0.45f);
  const std::vector<Vec2> inner = Star(5, r * 0.55f, r * 0.25f);
  Painter p(kPieceSize);
  p.Layer([&outer](Vec2 q) { return Polygon(q, outer) - kOutline; },
          Solid(palette::kTimeBoostDark));
  p.Layer([&outer](Vec2 q) { return Polygon(q, outer); },
          [r](Vec2 q) {
            return Mix(palette::kTimeBoostDark, palette::kTimeBoost, 0.55f + q.y / (2 * r));
          });
  p.Layer([&inner](Vec2 q) { return Polygon(q, inner); }, Solid(palette::kTimeBoostLight));
  return p.ToTexture();
}

std::shared_ptr<const Texture> DrawTeleport() {
  const float r = PieceReach();
  Painter p(kPieceSize);
  p.Layer([r](Vec2 q) { return Diamond(q, r) - kOutline; }, Solid(palette::kTeleportDark));
  p.Layer([r](Vec2 q) { return Diamond(q, r); },
          [r](Vec2 q) {
            return Mix(palette::kTeleportDark, palette::kTeleport, 0.6f + (q.y - q.x) / (2 * r));
          });
  p.Layer([r](Vec2 q) { return std::fabs(Diamond(q, r * 0.55f)) - 2.5f; },
          Solid(palette::kTeleportDark));
  p.Layer([r](Vec2 q) { return Diamond(q, r * 0.22f); }, Solid(palette::kTeleportDark));
  return p.ToTexture();
}

std::shared_ptr<const Texture> DrawTeleportExit() {
  const float r = PieceReach();
  Painter p(kPieceSize);
  auto target = [r](Vec2 q) {
    float outer = Ring(q, r - 4.5f, 4.5f);
    float middle = Ring(q, r * 0.52f, 3.5f);
    float dot = Circle(q, r * 0.16f);
    return std::min(outer, std::min(middle, dot));
  };
  p.Layer([target](Vec2 q) { return target(q) - kOutline; }, Solid(palette::kTeleportExitDark));
  p.Layer(target, Solid(palette::kTeleportExit));
  return p.ToTexture();
}

std::shared_ptr<const Texture> DrawKey() {
  // Bow at the lower left, bit at the upper right: on the diagonal the key can be bolder.
  const float r = PieceReach() / 1.12f;  // the bow's far edge is the farthest point
  const float c = 0.70710678f;           // cos 45 = sin 45
  const Vec2 bow{-r * 0.55f, 0};
  auto key = [r, c, bow](Vec2 p) {
    Vec2 q{p.x * c + p.y * c, -p.x * c + p.y * c};  // turned back onto the key's own axis
    float ring = Ring(q - bow, r * 0.40f, r * 0.17f);
    float shaft = Box(q - Vec2{r * 0.38f, 0}, {r * 0.62f, r * 0.15f});
    float tooth1 = Box(q - Vec2{r * 0.66f, -r * 0.27f}, {r * 0.11f, r * 0.2f});
    float tooth2 = Box(q - Vec2{r * 0.92f, -r * 0.22f}, {r * 0.09f, r * 0.15f});
    return std::min(std::min(ring, shaft), std::min(tooth1, tooth2));
  };
  Painter p(kPieceSize);
  p.Layer([key](Vec2 q) { return key(q) - kOutline; }, Solid(palette::kKeyDark));
  p.Layer(key, [r](Vec2 q) { return Mix(palette::kKeyDark, palette::kKey, 0.8f + q.y / (2 * r)); });
  return p.ToTexture();
}

std::shared_ptr<const Texture> DrawGlow() {
  const float r = static_cast<float>(kGlowSize) * 0.5f - 1;
  Painter p(kGlowSize);
  // Broad and bright in the middle, fading smoothly to nothing at the rim.
  p.Soft(
      [r](Vec2 q) {
        float d = Clamp01(1 - (q.x * q.x + q.y * q.y) / (r * r));
        return d * d;
      },
      palette::kGlow);
  return p.ToTexture();
}

}  // namespace

std::shared_ptr<const Sprite> WallSprite() {
  static const std::shared_ptr<const Sprite> sprite = [] {
    auto tex = std::make_shared<Texture>();
    tex->width = 100;
    tex->height = 100;
    tex->rgba.assign(100 * 100 * 4, 255);
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(tex);
    s->pixelsPerUnit = 100;
    s->pivot = {0.5f, 0.0f};
    return s;
  }();
  return sprite;
}

std::shared_ptr<const Sprite> BallShineSprite() {
  static const std::shared_ptr<const Sprite> sprite = PieceSprite(DrawBallShine());
  return sprite;
}

std::shared_ptr<const Sprite> BallSpotSprite() {
  static const std::shared_ptr<const Sprite> sprite =
      CentredSprite(DrawSoftDot(32, palette::kBallDark, 0.6f), kBallSpotSize);
  return sprite;
}

std::shared_ptr<const Sprite> BallShadowSprite() {
  static const std::shared_ptr<const Sprite> sprite =
      CentredSprite(DrawSoftDot(64, palette::Rgb(0, 0, 0, 190), 1.2f), kBallRadius * 2.4f);
  return sprite;
}

std::shared_ptr<const Sprite> BallSprite() {
  static const std::shared_ptr<const Sprite> sprite = PieceSprite(DrawBall());
  return sprite;
}
std::shared_ptr<const Sprite> ExitSprite() {
  static const std::shared_ptr<const Sprite> sprite = PieceSprite(DrawExit());
  return sprite;
}
std::shared_ptr<const Sprite> TimeBoostSprite() {
  static const std::shared_ptr<const Sprite> sprite = PieceSprite(DrawTimeBoost());
  return sprite;
}
std::shared_ptr<const Sprite> TeleportSprite() {
  static const std::shared_ptr<const Sprite> sprite = PieceSprite(DrawTeleport());
  return sprite;
}
std::shared_ptr<const Sprite> TeleportExitSprite() {
  static const std::shared_ptr<const Sprite> sprite = PieceSprite(DrawTeleportExit());
  return sprite;
}
std::shared_ptr<const Sprite> KeySprite() {
  static const std::shared_ptr<const Sprite> sprite = PieceSprite(DrawKey());
  return sprite;
}

std::shared_ptr<const Sprite> StarSprite() {
  static const std::shared_ptr<const Sprite> sprite = [] {
    constexpr int kSize = 96;
    const std::vector<Vec2> points = Star(5, 44, 19);
    Painter p(kSize);
    // Pulled in by the rounding, so the points stay inside the picture.
    p.Layer([&points](Vec2 q) { return Polygon(q * 1.06f, points) - 2.5f; }, Solid(Color::White()));
    auto s = std::make_shared<Sprite>();
    s->texture = p.ToTexture();
    s->pixelsPerUnit = 100;
    s->pivot = {0.5f, 0.5f};
    return s;
  }();
  return sprite;
}

std::shared_ptr<const Sprite> GlowSprite(float worldSize) {
  static const std::shared_ptr<const Texture> texture = DrawGlow();
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->pixelsPerUnit = static_cast<float>(kGlowSize) / (worldSize > 1e-4f ? worldSize : 1e-4f);
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}

namespace {

std::shared_ptr<const Texture> DrawAppIcon(int size) {
  // Laid out on a 256-pixel square and scaled; walls and outlines keep at least a pixel or
  // two, so the 16-pixel icon still reads as a maze with a ball in it.
  const float k = static_cast<float>(size) / 256.0f;
  const float line = std::max(1.5f, 16.0f * k);
  Painter p(size);
  const float half = 118.0f * k;
  const float corner = 40.0f * k;
  auto tile = [half, corner](Vec2 q) { return Box(q, {half - corner, half - corner}) - corner; };
  p.Layer(tile, [half](Vec2 q) {
    return Mix(palette::kBackground, palette::kPanel, 0.5f + q.y / (2 * half));
  });
  // A small maze: the frame with a gap, two inner walls.
  const float inner = half - 22.0f * k;
  auto walls = [k, line, inner](Vec2 q) {
    float frame = std::fabs(Box(q, {inner, inner})) - line * 0.5f;
    float gap = Box(q - Vec2{inner, 40.0f * k}, {line * 2, 26.0f * k});
    float a = Box(q - Vec2{-20.0f * k, 18.0f * k}, {58.0f * k, line * 0.5f});
    float b = Box(q - Vec2{38.0f * k, -36.0f * k}, {line * 0.5f, 50.0f * k});
    return std::min(std::max(frame, -gap), std::min(a, b));
  };
  p.Layer(walls, Solid(palette::kWall));
  // The exit in the upper right, the ball rolling towards it from the lower left.
  const Vec2 exit{44.0f * k, 56.0f * k};
  const float er = 26.0f * k;
  p.Layer([exit, er](Vec2 q) { return Circle(q - exit, er); }, Solid(palette::kExitDark));
  p.Layer([exit, er, line](Vec2 q) { return Ring(q - exit, er - line * 0.6f, line * 0.6f); },
          Solid(palette::kExit));
  const Vec2 ball{-46.0f * k, -46.0f * k};
  const float br = 34.0f * k;
  p.Layer([ball, br](Vec2 q) { return Circle(q - ball, br); },
          [ball, br](Vec2 q) {
            Vec2 d = (q - ball) * (1.0f / br);
            float lit = Clamp01(0.6f - 0.55f * d.x + 0.55f * d.y);
            float shine = Smoothstep(0.3f, 0.0f, Length(d - Vec2{-0.35f, 0.4f}));
            return Mix(Mix(palette::kBallDark, palette::kBall, lit), palette::kBallLight, shine);
          });
  return p.ToTexture();
}

}  // namespace

std::shared_ptr<const Texture> AppIconPicture(int size) { return DrawAppIcon(size); }

}  // namespace tw
