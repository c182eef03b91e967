// A stand-in scene that exercises every backend end to end: white walls with colliders, a
// ball rolled by the axes (or the tilt) through Box2D, a UI canvas with text and a button
// that plays a synthesized click and puts the ball back. The app starts it when the game
// has registered no scene at build index 0.
#pragma once

namespace tw {

class Engine;

void RegisterDemoScene(Engine& engine, int buildIndex);

}  // namespace tw
