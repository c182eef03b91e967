// SPDX-License-Identifier: MIT
// A full headless frame of the largest shipped level (logic, physics, drawing, the ball
// rolling and the clock ticking) against a bare SDL2 program drawing the same picture:
// SDL's software renderer on a surface of the same size, every frame the background, every
// sprite (a flat one as a filled rectangle, the rest as a copy, turned when turned), every
// UI rectangle and picture, and every label from a texture made once per text. It keeps no
// picture between frames - the caching the game does is what is measured.
//
// Reported: game_ms and bare_ms per frame, and ratio = game / bare (goal: at most 0.35).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchLevel.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "platform/WallLayer.h"
#include "platform/backend/FontFinder.h"
#include "platform/backend/Platform.h"
#include "scenes/LevelPack.h"
#include "scenes/ModeScene.h"
#include "scenes/Scenes.h"

namespace tw {
namespace {

// Clamping first keeps a component outside 0 to 1 from wrapping round in the cast; 0.5 gives
// 127.5, which rounds up to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); }

// Owns its surface, renderer, textures and fonts, and only reads the engine's objects. Textures
// and labels are cached from frame to frame, but every pixel is painted anew in each Draw.
class BareFrame {
 public:
  BareFrame(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer paints straight into surface_, so the surface has to outlive it.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // SDL_ttf is shared by the whole process, so it is started here only if nothing has done so
    // yet.
    if (TTF_WasInit() == 0) TTF_Init();
  }
  // Textures belong to their renderer, which frees them when it goes, so they are destroyed first;
  // the surface goes last, after the renderer that draws into it.
  ~BareFrame() {
    for (auto& [tex, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : labels_) SDL_DestroyTexture(t.texture);
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  // Paints back to front: background, then the board's sprites, then the UI over them. It changes
  // nothing in the engine, so it can follow the game's own frame and show the same state.
  void Draw(Engine& engine) {
    const Camera& cam = engine.mainCamera();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(cam.backgroundColor.r), Byte(cam.backgroundColor.g),
                           Byte(cam.backgroundColor.b), 255);
    SDL_RenderClear(renderer_);
    DrawSprites(engine, cam);
    DrawUI(engine);
    // SDL queues render commands. Without the flush part of the drawing would be left for later
    // and fall outside the time measured around Draw.
    SDL_RenderFlush(renderer_);
  }

 private:
  // When flat is set, every pixel equals texel, so a plain rectangle fill can stand in for copying
  // the texture.
  struct Tex {
    SDL_Texture* texture = nullptr;
    bool flat = false;
    SDL_Color texel{};
  };
  struct Label {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };

  // Uploads a texture on first use and finds it by address afterwards, so pixels changed after
  // that are not seen here. The returned reference stays good as the map grows, because an
  // unordered_map never moves its elements.
  const Tex& TextureFor(const Texture& t) {
    auto it = textures_.find(&t);
    if (it != textures_.end()) return it->second;
    Tex made;
    made.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                     t.width, t.height);
    SDL_UpdateTexture(made.texture, nullptr, t.rgba.data(), t.width * 4);
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    made.flat = true;
    // Compares each byte with the same channel of the first pixel, byte 9 with byte 1 for
    // instance, and stops at the first difference. A texture of a single pixel counts as flat.
    for (std::size_t i = 4; i < t.rgba.size() && made.flat; ++i) {
      made.flat = t.rgba[i] == t.rgba[i % 4];
    }
    made.texel = {t.rgba[0], t.rgba[1], t.rgba[2], t.rgba[3]};
    return textures_.emplace(&t, made).first->second;
  }

  void DrawSprites(Engine& engine, const Camera& cam) {
    engine.CollectActiveComponents(components_);
    sprites_.clear();
    for (Component* c : components_) {
      auto* sr = dynamic_cast<SpriteRenderer*>(c);
      if (sr && sr->sprite && sr->sprite->texture) sprites_.push_back(sr);
      auto* layer = dynamic_cast<WallLayer*>(c);
      if (layer && layer->sprite && layer->sprite->texture) sprites_.push_back(layer);
    }
    // Stable, so that renderers with the same sortingOrder keep the order in which they were
    // collected and overlap the same way every frame.
    std::stable_sort(sprites_.begin(), sprites_.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    // orthographicSize is half the height of the view in world units: with 1920 pixels and a size
    // of 5, one unit is 192 pixels.
    float unitsToPixels = static_cast<float>(height_) / (2 * cam.orthographicSize);
    for (Renderer* r : sprites_) {
      if (auto* layer = dynamic_cast<WallLayer*>(r)) {
        DrawWalls(*layer, cam, unitsToPixels);
        continue;
      }
      auto* sr = static_cast<SpriteRenderer*>(r);
      const Sprite& sprite = *sr->sprite;
      const Texture& t = *sprite.texture;
      Color colour = sr->color * sr->materialColor;
      if (colour.a <= 0) continue;
      Vec3 scale = sr->gameObject().LossyScale();
      // Texture pixels over pixelsPerUnit give world units: 100 pixels at 100 per unit, scaled by
      // 2, at 192 pixels a unit make 384. A mirrored sprite has a negative scale, hence the
      // absolute value.
      float w =
          static_cast<float>(t.width) / sprite.pixelsPerUnit * std::fabs(scale.x) * unitsToPixels;
      float h =
          static_cast<float>(t.height) / sprite.pixelsPerUnit * std::fabs(scale.y) * unitsToPixels;
      Vec3 p = cam.WorldToScreenPoint(sr->gameObject().Position());
      // Screen points count y upwards from the bottom and SDL counts it downwards from the top.
      // The pivot is a fraction from the lower left corner, so the top edge lies (1 - pivot.y) * h
      // above it: for p.y 960 of 1920, a centred pivot and h 100, the top is at 910.
      SDL_FRect dst{p.x - sprite.pivot.x * w,
                    static_cast<float>(height_) - p.y - (1 - sprite.pivot.y) * h, w, h};
      const Tex& tex = TextureFor(t);
      // SDL turns clockwise for a positive angle, the engine the other way.
      float angle = -sr->gameObject().WorldRotationZ();
      if (tex.flat && angle == 0) {
        // An opaque fill overwrites what is below, which spares the renderer reading it back to
        // blend.
        SDL_SetRenderDrawBlendMode(renderer_,
                                   colour.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, static_cast<std::uint8_t>(tex.texel.r * colour.r),
                               static_cast<std::uint8_t>(tex.texel.g * colour.g),
                               static_cast<std::uint8_t>(tex.texel.b * colour.b), Byte(colour.a));
        SDL_RenderFillRectF(renderer_, &dst);
        continue;
      }
      // The tint is state of the cached texture, which several sprites may share, so it is set
      // before each copy; otherwise the last sprite's colour would carry over.
      SDL_SetTextureColorMod(tex.texture, Byte(colour.r), Byte(colour.g), Byte(colour.b));
      SDL_SetTextureAlphaMod(tex.texture, Byte(colour.a));
      SDL_RenderCopyExF(renderer_, tex.texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
    }
  }

  // A board's walls as a bare program draws them: a filled rectangle per run, every frame.
  void DrawWalls(const WallLayer& layer, const Camera& cam, float unitsToPixels) {
    // All runs of a layer share one sprite and one colour, so the draw state is set once before
    // the loop and only place and size change per run. The fill takes the texture's first pixel as
    // its colour.
    const Sprite& sprite = *layer.sprite;
    const Texture& t = *sprite.texture;
    Color colour = layer.color * layer.materialColor;
    if (colour.a <= 0) return;
    const Tex& tex = TextureFor(t);
    SDL_SetRenderDrawBlendMode(renderer_, colour.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, static_cast<std::uint8_t>(tex.texel.r * colour.r),
                           static_cast<std::uint8_t>(tex.texel.g * colour.g),
                           static_cast<std::uint8_t>(tex.texel.b * colour.b), Byte(colour.a));
    for (std::size_t i = 0; i < layer.RunCount(); ++i) {
      Vec3 scale = layer.RunScale(i);
      float w =
          static_cast<float>(t.width) / sprite.pixelsPerUnit * std::fabs(scale.x) * unitsToPixels;
      float h =
          static_cast<float>(t.height) / sprite.pixelsPerUnit * std::fabs(scale.y) * unitsToPixels;
      Vec3 p = cam.WorldToScreenPoint(layer.RunPosition(i));
      SDL_FRect dst{p.x - sprite.pivot.x * w,
                    static_cast<float>(height_) - p.y - (1 - sprite.pivot.y) * h, w, h};
      SDL_RenderFillRectF(renderer_, &dst);
    }
  }

  // A font is opened at a fixed pixel size, so each size has its own. A failed open is kept as
  // null and not tried again on every frame.
  TTF_Font* Font(int px) {
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    const FontFace& face = SansSerifFont(false);
    TTF_Font* f = face.path.empty() ? nullptr : TTF_OpenFont(face.path.c_str(), px);
    fonts_[px] = f;
    return f;
  }

  // Elements are painted in the order LayoutUI gives them, and within one element the image comes
  // first, then the slider, then the text on top.
  void DrawUI(Engine& engine) {
    LayoutUI(engine, width_, height_, elements_);
    const float vh = static_cast<float>(height_);
    for (const UIElement& el : elements_) {
      const ScreenRect& r = el.rect;
      // Turns the rectangle from bottom-up to top-down coordinates: y 100 and height 50 on a
      // screen 1920 high put the top at 1770.
      SDL_FRect box{r.x, vh - (r.y + r.height), r.width, r.height};
      if (const UIImage* image = el.object->GetComponent<UIImage>()) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, Byte(image->color.r), Byte(image->color.g),
                               Byte(image->color.b), Byte(image->color.a));
        if (image->sprite && image->sprite->texture) {
          const Tex& tex = TextureFor(*image->sprite->texture);
          SDL_RenderCopyF(renderer_, tex.texture, nullptr, &box);
        } else if (image->color.a > 0) {
          SDL_RenderFillRectF(renderer_, &box);
        }
      }
      if (const Slider* slider = el.object->GetComponent<Slider>()) {
        SDL_SetRenderDrawColor(renderer_, Byte(slider->fillColor.r), Byte(slider->fillColor.g),
                               Byte(slider->fillColor.b), 255);
        SDL_RenderFillRectF(renderer_, &box);
      }
      const Text* text = el.object->GetComponent<Text>();
      if (!text || !text->shown || text->text.empty()) continue;
      // At least one pixel, since a small scale could round the size down to 0.
      int px = std::max(1, static_cast<int>(std::lround(text->fontSize * el.scale)));
      // The separator keeps size and text apart: without it size 1 with "2x" and size 12 with "x"
      // would share a key.
      std::string key = std::to_string(px) + '\x1f' + text->text;
      auto it = labels_.find(key);
      if (it == labels_.end()) {
        Label made;
        if (TTF_Font* font = Font(px)) {
          // Rendered in white so that the colour set before the copy tints it, and one texture
          // serves the same text in any colour. A wrap width of 0 breaks lines only at newlines.
          SDL_Surface* s =
              TTF_RenderUTF8_Blended_Wrapped(font, text->text.c_str(), {255, 255, 255, 255}, 0);
          if (s) {
            made.texture = SDL_CreateTextureFromSurface(renderer_, s);
            made.w = s->w;
            made.h = s->h;
            SDL_FreeSurface(s);
          }
        }
        // Stored even when no font or surface could be had, so a failing label is skipped from
        // then on rather than rendered again each frame.
        it = labels_.emplace(key, made).first;
      }
      if (!it->second.texture) continue;
      SDL_SetTextureColorMod(it->second.texture, Byte(text->color.r), Byte(text->color.g),
                             Byte(text->color.b));
      SDL_SetTextureAlphaMod(it->second.texture, Byte(text->color.a));
      // Centred on the element at the label's own size: a label 200 wide in a box of 300 starts 50
      // in, and a wider one sticks out equally on both sides.
      SDL_FRect dst{box.x + (box.w - static_cast<float>(it->second.w)) / 2,
                    box.y + (box.h - static_cast<float>(it->second.h)) / 2,
                    static_cast<float>(it->second.w), static_cast<float>(it->second.h)};
      SDL_RenderCopyF(renderer_, it->second.texture, nullptr, &dst);
    }
  }

  int width_;
  int height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<const Texture*, Tex> textures_;
  std::unordered_map<std::string, Label> labels_;
  std::map<int, TTF_Font*> fonts_;
  // Working lists of a single Draw, kept as members so that their capacity is reused. Their
  // pointers are not to be used after it, as the scene may change between frames.
  std::vector<Component*> components_;
  std::vector<Renderer*> sprites_;
  std::vector<UIElement> elements_;
};

// Times the game and the bare program in turn within each iteration, on the same state of the
// level, so that both draw the same picture and a slow spell of the machine tends to touch both.
void FrameOfTheLargestLevelVsBareSdl(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  PlatformOptions options;
  options.window.width = width;
  options.window.height = height;
  const int level = LargestLevel();
  // Scene 1 goes with LargestLevel's default, the classic pack; the level number is an index into
  // that pack.
  auto platform = GameAtLevel(state, 1, level, options);
  if (!platform) return;
  Engine& engine = platform->engine();
  engine.RunFrames(30);
  // Declared after platform, so it is destroyed before it.
  BareFrame bare(width, height);
  using Clock = std::chrono::steady_clock;
  Clock::duration game{};
  Clock::duration reference{};
  int frame = 0;
  for (auto _ : state) {
    // The ball rolls in a slow circle, so it keeps moving through the maze.
    float a = static_cast<float>(frame++) * 0.03f;
    // The axes turn by 0.03 radians a frame, a full circle in about 209 frames. They are set
    // before the first clock reading, so this is not counted.
    engine.input().SetAxis("Horizontal", std::cos(a));
    engine.input().SetAxis("Vertical", std::sin(a));
    auto t0 = Clock::now();
    // The request belongs to the game's time: it asks for a drawn frame, not one of logic and
    // physics alone.
    engine.RequestRender();
    engine.Frame(Engine::kFixedDeltaTime);
    auto t1 = Clock::now();
    bare.Draw(engine);
    auto t2 = Clock::now();
    game += t1 - t0;
    reference += t2 - t1;
  }
  // Average per iteration; the floor of 1 keeps the division defined if no iteration ran.
  auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() /
           static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  };
  state.counters["game_ms"] = ms(game);
  state.counters["bare_ms"] = ms(reference);
  // For example 2 ms against 8 ms gives 0.25; 0 means that there was no reference time to divide
  // by.
  state.counters["ratio"] = ms(reference) > 0 ? ms(game) / ms(reference) : 0;
  state.SetLabel("classic level " + std::to_string(level + 1));
}
// The second size halves both sides, a quarter of the pixels, which shows how each side's cost
// follows the area drawn.
BENCHMARK(FrameOfTheLargestLevelVsBareSdl)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
