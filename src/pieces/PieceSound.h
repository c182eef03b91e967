// SPDX-License-Identifier: MIT
// Which AudioSource a piece (or the clock) plays. A handle authored on a template would
// still name the template's own source after cloning, since cloning copies handles as they
// are; so the usual authoring leaves the handle empty and the component plays the
// AudioSource on its own object. A handle set to a source elsewhere in the scene wins.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace tw {

inline void PlayPieceSound(const ComponentHandle<AudioSource>& authored, const Component& owner) {
  AudioSource* source = authored ? authored.Get() : owner.GetComponent<AudioSource>();
  // Playing is fire and forget: a source on an object that was just hidden still sounds.
  if (source) source->Play();
}

}  // namespace tw
