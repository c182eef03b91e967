/*
 * Splits the scene into two functions handed to the engine: LoadDemoAssets makes plain data, and
 * BuildDemo turns it into walls, a ball and a canvas. The sprites are white and one world unit
 * across, so an object's scale sets its size and the renderer's colour its tint. Once built, the
 * scene is driven by BallPush, which adds a force each physics step, and by the button's callback,
 * which reaches the ball through a handle.
 */
#include "scenes/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SoundSynth.h"
#include "platform/UI.h"

namespace tw {

namespace {

constexpr float kPushForce = 40;
constexpr float kWallThickness = 0.2f;
const Vec3 kBallStart{0, 0.4f, 0};
const Color kBackground{0.08f, 0.09f, 0.16f, 1};
const Color kBallColor{1.0f, 0.72f, 0.22f, 1};

struct DemoAssets {
  std::shared_ptr<const Sprite> wall;
  std::shared_ptr<const Sprite> ball;
  std::shared_ptr<const Sound> click;
};

// Pushes its body along the two axes every physics step; with a tilt sensor in charge,
// along the pull of gravity in the screen's plane instead.
class BallPush : public Behaviour<BallPush> {
 public:
  void FixedUpdate() override {
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    if (!body) return;
    const Input& input = gameObject().engine().input();
    Vec2 push = input.IsDesktopDevelopment()
                    ? Vec2{input.GetAxis("Horizontal"), input.GetAxis("Vertical")}
                    : input.Acceleration().XY();
    // The force follows the size of the input: half of one axis gives 20, and both axes at 1 give
    // about 57 along the diagonal.
    body->AddForce(push * kPushForce);
  }
};

std::shared_ptr<const Sprite> SolidSprite() {
  auto texture = std::make_shared<Texture>();
  texture->width = texture->height = 4;
  texture->rgba.assign(4 * 4 * 4, 255);  // pure white: walls are found by their colour
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->pixelsPerUnit = 4;  // one world unit at scale 1
  return sprite;
}

std::shared_ptr<const Sprite> CircleSprite(int size) {
  auto texture = std::make_shared<Texture>();
  texture->width = texture->height = size;
  texture->rgba.resize(static_cast<std::size_t>(size * size) * 4);
  float radius = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = static_cast<float>(x) + 0.5f - radius;
      float dy = static_cast<float>(y) + 0.5f - radius;
      // One pixel of soft edge, so the ball does not look cut out with scissors.
      float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      std::uint8_t* p = &texture->rgba[static_cast<std::size_t>(y * size + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->pixelsPerUnit = static_cast<float>(size);  // one world unit across at scale 1
  return sprite;
}

// Gets no engine, so it can create no scene objects; those wait for BuildDemo.
SceneAssets LoadDemoAssets(const LoadProgress& progress) {
  auto assets = std::make_shared<DemoAssets>();
  assets->wall = SolidSprite();
  assets->ball = CircleSprite(128);
  progress(0.5f);
  Voice tick;
  tick.wave = Wave::TRIANGLE;
  tick.startHz = 1800;
  tick.endHz = 700;
  tick.seconds = 0.06f;
  tick.volume = 0.6f;
  tick.envelope = {0.002f, 0.02f, 0.4f, 0.03f};
  // Starts as a copy, so the envelope is shared and only the fields set below differ: a lower,
  // longer and quieter voice under the short tick.
  Voice body = tick;
  body.wave = Wave::SINE;
  body.startHz = 420;
  body.endHz = 300;
  body.seconds = 0.09f;
  body.volume = 0.35f;
  assets->click = Synthesize({tick, body});
  progress(1);
  return assets;
}

// The sprite is one unit wide at scale 1, so the wanted size is passed straight in as the scale.
// The collider is given no size of its own.
void AddWall(Engine& engine, const DemoAssets& assets, Vec2 centre, Vec2 size) {
  SceneObject& wall = engine.CreateObject("Wall");
  wall.SetLocalPosition(centre);
  wall.SetLocalScale({size.x, size.y, 1});
  wall.AddComponent<SpriteRenderer>().sprite = assets.wall;
  wall.AddComponent<BoxCollider2D>();
}

// The anchor is a fraction of the parent: {0.5, 1} is its top centre, from where a negative y goes
// down, and {0.5, 0} its bottom centre.
SceneObject& AddUI(Engine& engine, SceneObject& parent, const char* name, Vec2 anchor, Vec2 pos,
                   Vec2 size) {
  SceneObject& obj = engine.CreateObject(name);
  obj.SetParent(&parent, false);
  obj.AddComponent<RectTransform>().Anchor(anchor, pos, size);
  return obj;
}

Text& AddLabel(SceneObject& obj, const char* text, float fontSize) {
  Text& label = obj.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  return label;
}

void BuildDemo(Engine& engine, const SceneAssets& loaded) {
  // Nothing checks this cast. It holds because RegisterDemoScene pairs this builder with
  // LoadDemoAssets, which returns a DemoAssets.
  const auto& assets = *static_cast<const DemoAssets*>(loaded.get());
  Camera& camera = engine.mainCamera();
  camera.backgroundColor = kBackground;
  float halfHeight = camera.orthographicSize;
  // The camera's size is half the height of the view: 5 at an aspect of 0.5 gives a half width of
  // 2.5. It is read once, so the walls keep the shape the screen had at this moment.
  float halfWidth = halfHeight * camera.Aspect();
  float t = kWallThickness;

  // The frame of the screen, then two bars to roll around.
  AddWall(engine, assets, {-halfWidth + t / 2, 0}, {t, 2 * halfHeight});
  // Moved in by half the thickness, so that the outer face lies on the screen's edge: at a half
  // width of 2.5 the centre is 2.4 and the wall spans 2.3 to 2.5.
  AddWall(engine, assets, {halfWidth - t / 2, 0}, {t, 2 * halfHeight});
  AddWall(engine, assets, {0, halfHeight - t / 2}, {2 * halfWidth, t});
  AddWall(engine, assets, {0, -halfHeight + t / 2}, {2 * halfWidth, t});
  // This bar spans -0.9 to 0.2 of the half width and the next one -0.2 to 0.9, so the wide gaps
  // are on opposite sides and the ball has to cross over between them.
  AddWall(engine, assets, {-halfWidth * 0.35f, 1.6f}, {halfWidth * 1.1f, t});
  AddWall(engine, assets, {halfWidth * 0.35f, -1.4f}, {halfWidth * 1.1f, t});

  SceneObject& ball = engine.CreateObject("Ball");
  ball.SetLocalPosition(kBallStart);
  ball.SetLocalScale({0.5f, 0.5f, 1});
  SpriteRenderer& ballSprite = ball.AddComponent<SpriteRenderer>();
  ballSprite.sprite = assets.ball;
  ballSprite.color = kBallColor;
  ballSprite.sortingOrder = 1;
  Rigidbody2D& body = ball.AddComponent<Rigidbody2D>();
  body.linearDrag = 1.5f;
  // Half a unit is the sprite's own radius at scale 1, so the collider matches the drawn circle.
  ball.AddComponent<CircleCollider2D>().radius = 0.5f;
  ball.AddComponent<BallPush>();

  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& title = AddUI(engine, canvas, "Title", {0.5f, 1}, {0, -120}, {1000, 200});
  AddLabel(title, "Tiltwick", 150).bold = true;
  SceneObject& line = AddUI(engine, canvas, "Line", {0.5f, 1}, {0, -330}, {1000, 80});
  AddLabel(line, "nothing to play yet - arrow keys roll the ball", 42).color = {0.75f, 0.78f, 0.9f,
                                                                                1};

  SceneObject& button = AddUI(engine, canvas, "ResetButton", {0.5f, 0}, {0, 140}, {420, 128});
  UIImage& face = button.AddComponent<UIImage>();
  face.color = {0.25f, 0.45f, 0.85f, 1};
  face.cornerRadius = 34;
  AudioSource& click = button.AddComponent<AudioSource>();
  click.clip = assets.click;
  // The callback runs after this function has returned, so it holds a handle and does nothing to a
  // ball that is gone.
  ObjectHandle ballHandle(ball);
  button.AddComponent<Button>().onClick = [ballHandle](SceneObject& self) {
    if (AudioSource* source = self.GetComponent<AudioSource>()) source->Play();
    SceneObject* b = ballHandle.Get();
    if (!b) return;
    b->SetPosition(kBallStart);
    // Cleared as well as the position, or the ball would leave the start at its old speed.
    if (Rigidbody2D* rb = b->GetComponent<Rigidbody2D>()) rb->SetVelocity({0, 0});
  };
  SceneObject& label = engine.CreateObject("Label");
  label.SetParent(&button, false);
  label.AddComponent<RectTransform>().Stretch();
  AddLabel(label, "Reset", 54).bold = true;
}

}  // namespace

// Neither function is called here; the engine only receives them under the build index.
void RegisterDemoScene(Engine& engine, int buildIndex) {
  engine.RegisterScene(buildIndex, SceneDefinition{"Demo", LoadDemoAssets, BuildDemo});
}

}  // namespace tw
