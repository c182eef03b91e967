// SPDX-License-Identifier: MIT
// The seams where backends plug into the frame loop, and the one struct (Systems) that holds
// an engine's backends. The engine core runs without any of them (headless logic tests);
// the SDL and Box2D backends implement them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/TextFit.h"

namespace tw {

class Component;
class Engine;
class MobileServices;
class Rigidbody2D;
class SceneObject;
class SharingSystem;
struct Sound;

// Rows count from the bottom edge; pixels are 8-bit RGBA.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  Color At(int px, int py) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(px)) *
                                  4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
  }
};

class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;
  // One fixed step: push code-moved transforms to bodies, step the world, write bodies
  // back to transforms, then deliver the trigger entries collected during the step
  // (through Engine::DeliverTriggerEnter), then the new touches of solid colliders with
  // their closing speed (Engine::DeliverCollisionEnter), never from inside the solver's
  // callbacks.
  virtual void Step(float dt) = 0;
  // A Rigidbody2D or Collider2D became active or inactive in the hierarchy.
  virtual void ComponentEnabled(Component& comp, bool enabled) = 0;
  // ... is being destroyed: forget it now, its memory goes at the end of the frame.
  virtual void ComponentDestroyed(Component& comp) = 0;
  // Body type or velocity set by code.
  virtual void BodyChanged(Rigidbody2D& body) = 0;
  // Around the engine's teardown of a batch of objects: the ComponentDestroyed calls of the
  // batch come between the two, and the backend may free the bodies it loses together at
  // the end rather than one by one. Pairs may nest (a hook that unloads a scene).
  virtual void TeardownBegins() {}
  virtual void TeardownEnds() {}
};

class RenderSystem {
 public:
  virtual ~RenderSystem() = default;
  // Draws the world sprites, then the UI, into the current target. A backend may skip a
  // frame identical to the one its target holds: that frame is still there to read.
  virtual void Render() = 0;
  // Called before Render() when this frame will be read back (an end-of-frame task, a
  // screenshot), for a backend that draws the frame it reads apart from the one it shows.
  virtual void ExpectReadBack() {}
  // After Render: a rectangle of the drawn frame. Returns false when nothing was drawn.
  virtual bool ReadPixels(int x, int y, int width, int height, PixelRect& out) = 0;
  virtual void Present() = 0;
  // A window must be drawn every frame; a headless target only when someone reads it.
  virtual bool IsWindowed() const = 0;
  // The size in pixels `text` takes drawn as a label at `pixels` (its font size where it is
  // drawn), lines split at '\n'; false when there is no text to measure with (no font, or a
  // backend that draws no text).
  virtual bool MeasureText(std::string_view /*text*/, int /*pixels*/, bool /*bold*/, int& /*width*/,
                           int& /*height*/) {
    return false;
  }
  // How a label's `text` is drawn in a `width` x `height` pixel rectangle between `sizes`
  // (TextFit.h): the very fit the renderer draws it by. False when it draws no text.
  virtual bool FitLabel(std::string_view /*text*/, TextSizes /*sizes*/, float /*width*/,
                        float /*height*/, bool /*bold*/, TextFit& /*out*/) {
    return false;
  }
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Polls events into engine.input(); returns false when the player closed the window.
  virtual bool Poll(Engine& engine, float dt) = 0;
};

// Vibration: a gamepad's rumble, a phone's vibration. Best effort; a device without any
// ignores it.
class HapticsSystem {
 public:
  virtual ~HapticsSystem() = default;
  // strength 0..1, for `seconds`; a new rumble replaces one still running.
  virtual void Rumble(float strength, float seconds) = 0;
};

class AudioSystem {
 public:
  virtual ~AudioSystem() = default;
  // Fire and forget: the sound keeps playing when its object is hidden or destroyed.
  virtual void Play(std::shared_ptr<const Sound> sound, float volume) = 0;
  // A sound that repeats until stopped, at a volume that may change every frame (the
  // rolling ball). Returns an id for the calls below, or -1 when it cannot play; the
  // default backend has no loops.
  virtual int StartLoop(std::shared_ptr<const Sound> /*sound*/) { return -1; }
  virtual void SetLoopVolume(int /*id*/, float /*volume*/) {}
  // Ends the loop with a short fade; the id is free for the backend to reuse.
  virtual void StopLoop(int /*id*/) {}
};

// The UI's per-frame hook: pointer presses (and menu navigation) reach buttons in phase 4.
class UISystem {
 public:
  virtual ~UISystem() = default;
  virtual void DeliverPointer(Engine& engine) = 0;
  // The button showing menu focus (gamepad or keys), drawn with a ring; nullptr for none.
  virtual const SceneObject* FocusedButton() const { return nullptr; }
};

// An engine's backends (Engine::systems()), each nullptr until one is plugged in: a backend
// sets its own pointer when it is made and clears it, if it is still its own, when it goes.
// The engine never owns them.
struct Systems {
  PhysicsSystem* physics = nullptr;
  RenderSystem* renderer = nullptr;    // drawing, read-back, presenting (the video backend)
  InputBackend* input = nullptr;       // polled in phase 1
  AudioSystem* audio = nullptr;        // nullptr: silence
  HapticsSystem* haptics = nullptr;    // nullptr: no vibration
  UISystem* ui = nullptr;              // pointer presses, phase 4
  MobileServices* services = nullptr;  // nullptr: the engine's offline services
  SharingSystem* sharing = nullptr;    // nullptr: nothing can be handed out
};

}  // namespace tw
