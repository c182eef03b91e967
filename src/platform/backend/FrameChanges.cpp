// SPDX-License-Identifier: MIT
#include "platform/backend/FrameChanges.h"

#include <cstddef>

namespace tw::video {

namespace {

// Joins overlapping areas until none overlap.
void MergeOverlapping(std::vector<SDL_Rect>& areas) {
  // Starts over after each join, because the grown rectangle may now reach one already passed:
  // (20,0,10,30) joined with (5,20,20,10) spans (5,0,25,30) and meets an earlier (0,0,10,10). Each
  // join removes an entry, so this ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < areas.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        if (!Overlaps(areas[i], areas[j])) continue;
        areas[i] = Union(areas[i], areas[j]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
}

}  // namespace

bool SameFrame(const FrameKey& last, const FrameKey& now) {
  return last.valid && last.background == now.background && last.sprites == now.sprites &&
         last.ui == now.ui && last.text == now.text;
}

bool FindChangedAreas(const FrameKey& last, const FrameKey& now, int width, int height,
                      std::vector<SDL_Rect>& dirty) {
  dirty.clear();
  if (!last.valid || !(last.background == now.background) ||
      last.sprites.size() != now.sprites.size() || last.ui.size() != now.ui.size()) {
    return false;
  }
  // Clipping keeps off-screen parts out of the area sum below.
  const SDL_Rect whole{0, 0, width, height};
  auto add = [&](const SDL_Rect& r) {
    SDL_Rect clipped;
    if (r.w > 0 && r.h > 0 && SDL_IntersectRect(&r, &whole, &clipped)) dirty.push_back(clipped);
  };
  for (std::size_t i = 0; i < now.sprites.size(); ++i) {
    if (last.sprites[i] == now.sprites[i]) continue;
    // The old place is redrawn to erase the sprite, the new one to show it.
    add(last.bounds[i]);
    add(now.bounds[i]);
  }
  for (std::size_t i = 0; i < now.ui.size(); ++i) {
    const UiCommand& was = last.ui[i];
    const UiCommand& is = now.ui[i];
    // Equal commands can still show different words, since the text is looked up in each frame's
    // own key.
    if (was == is && TextOf(last, was) == TextOf(now, is)) continue;
    add(was.box);
    add(is.box);
  }
  // Joined before summing, so shared pixels count once.
  MergeOverlapping(dirty);
  long long area = 0;
  for (const SDL_Rect& r : dirty) area += static_cast<long long>(r.w) * r.h;
  // Past half the target, one plain pass is cheaper than many clipped ones.
  if (dirty.empty() || 2 * area > static_cast<long long>(width) * height) {
    // At 1080 x 1920 exactly 1080 x 960 changed pixels still pass; one more means a full draw. So
    // does a change that left no visible area.
    dirty.clear();
    return false;
  }
  return true;
}

}  // namespace tw::video
