// SPDX-License-Identifier: MIT
// The board's templates: what each is made of in each mode, the pictures they draw, how
// the pieces sit in their cells on real decoded boards, and the ball and trigger pieces
// under real physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "maps/BoardCamera.h"
#include "maps/MapDecoder.h"
#include "pieces/Ball.h"
#include "pieces/Depth.h"
#include "pieces/Exit.h"
#include "pieces/Key.h"
#include "pieces/Teleport.h"
#include "pieces/TeleportExit.h"
#include "pieces/TimeBoost.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/WallLayer.h"
#include "platform/backend/Box2DPhysics.h"
#include "scenes/BoardLevel.h"
#include "scenes/Pictures.h"
#include "scenes/Sounds.h"
#include "scenes/Templates.h"
#include "support/AsciiMap.h"
#include "tween/Tweener.h"

namespace tw {
namespace {

// --- a decoded board on a screen, as a mode scene builds it ---

struct Board {
  Engine engine;
  // Stays null unless the constructor is asked for physics, which the tests of layout and pictures
  // do without.
  std::unique_ptr<Box2DPhysics> physics;
  BoardTemplates templates;
  SceneObject* level = nullptr;
  MapDecoder* decoder = nullptr;

  // The level is switched on only once the whole map is decoded, and one frame is then run, so a
  // test starts from a board that has already been through its first update.
  Board(Mode mode, const std::vector<std::string>& rows, int width = 540, int height = 960,
        bool withPhysics = false) {
    FitBoardCamera(engine.mainCamera(), width, height);
    if (withPhysics) physics = std::make_unique<Box2DPhysics>(engine);
    templates = CreateBoardTemplates(engine, mode);
    Tweener::Init(engine);
    const BoardLevel board = DecodeBoard(engine, mode, templates, AsciiMap(rows));
    level = &board.root;
    decoder = &board.decoder;
    level->SetActive(true);
    engine.Frame(Engine::kFixedDeltaTime);
  }
  ~Board() { physics.reset(); }  // before the engine

  // Looks at the level's direct children only and returns the first match, or null. Both spellings
  // are tried because some pieces carry the "(Clone)" suffix and others, such as the key, keep the
  // bare name. The level goes on owning what is returned.
  SceneObject* Find(const std::string& name) const {
    for (const auto& child : level->Children()) {
      if (child->name == name || child->name == name + "(Clone)") return child.get();
    }
    return nullptr;
  }
  SceneObject& Get(const std::string& name) const {
    SceneObject* obj = Find(name);
    EXPECT_NE(obj, nullptr) << name;
    return *obj;
  }
  // The axes keep their values until the next call, so one call drives the ball through as many
  // frames as the test runs, and Keys(0, 0) lets go. The override makes the engine read the axes;
  // the tilt test turns it off to read the acceleration instead.
  void Keys(float horizontal, float vertical) {
    engine.input().OverrideDesktopDevelopment(true);
    engine.input().SetAxis("Horizontal", horizontal);
    engine.input().SetAxis("Vertical", vertical);
  }
};

class TemplatesTest : public ::testing::TestWithParam<Mode> {};
// Every TEST_P of this suite runs once for each mode. The returned word becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothModes, TemplatesTest, ::testing::Values(Mode::ONE, Mode::TWO),
                         [](const ::testing::TestParamInfo<Mode>& p) {
                           return p.param == Mode::ONE ? "Classic" : "Keys";
                         });

// --- what each template is made of ---

TEST_P(TemplatesTest, EachPieceCarriesItsComponentAndTheBallItsModesSpeed) {
  const Mode M = GetParam();
  Engine engine;
  BoardTemplates t = CreateBoardTemplates(engine, M);
  ASSERT_TRUE(t.wall && t.ball && t.exit && t.timeBoost && t.teleport && t.teleportExit);
  EXPECT_TRUE(t.ball->IsTemplate());

  ASSERT_NE(t.ball->GetComponent<Ball>(), nullptr);
  EXPECT_EQ(t.ball->GetComponent<Ball>()->Speed(), Ball::SpeedOf(M));
  EXPECT_NE(t.exit->GetComponent<Exit>(), nullptr);
  EXPECT_NE(t.timeBoost->GetComponent<TimeBoost>(), nullptr);
  EXPECT_NE(t.teleport->GetComponent<Teleport>(), nullptr);
  EXPECT_NE(t.teleportExit->GetComponent<TeleportExit>(), nullptr);
  // Each piece carries its own kind only.
  for (SceneObject* piece : {t.wall.Get(), t.ball.Get(), t.exit.Get(), t.timeBoost.Get(),
                             t.teleport.Get(), t.teleportExit.Get()}) {
    SCOPED_TRACE(piece->name);
    // Each comparison counts as 0 or 1, so the sum is the number of kinds found on one object. An
    // exit that also carried a Teleport would give 2 and fail; the wall must give 0.
    const int kinds =
        (piece->GetComponent<Ball>() != nullptr) + (piece->GetComponent<Exit>() != nullptr) +
        (piece->GetComponent<TimeBoost>() != nullptr) +
        (piece->GetComponent<Teleport>() != nullptr) +
        (piece->GetComponent<TeleportExit>() != nullptr) + (piece->GetComponent<Key>() != nullptr);
    EXPECT_EQ(kinds, piece == t.wall.Get() ? 0 : 1);
  }
  // Only Mode::TWO has a key template. In Mode::ONE the handle stays empty, so it must be tested
  // before it is followed.
  if (M == Mode::TWO) {
    ASSERT_TRUE(t.keyObj);
    EXPECT_NE(t.keyObj->GetComponent<Key>(), nullptr);
  } else {
    EXPECT_FALSE(t.keyObj);
  }
}

// One row of expectations: the template, and whether it must have a trigger collider, a sound with
// a clip, and a "Glow" child.
struct PieceParts {
  ObjectHandle piece;
  bool trigger;
  bool sound;
  bool glow;
};

TEST_P(TemplatesTest, TriggerPiecesHaveATriggerASoundAndTheirGlow) {
  const Mode M = GetParam();
  Engine engine;
  BoardTemplates t = CreateBoardTemplates(engine, M);
  std::vector<PieceParts> table{{t.exit, true, true, false},
                                {t.timeBoost, true, true, true},
                                {t.teleport, true, true, false},
                                {t.teleportExit, false, false, true}};
  // The key's row joins the table only in the mode that makes a key, since the loop follows every
  // handle without asking whether it is empty.
  if (M == Mode::TWO) table.push_back({t.keyObj, true, true, true});
  for (const PieceParts& e : table) {
    SCOPED_TRACE(e.piece->name);
    auto* collider = e.piece->GetComponent<Collider2D>();
    EXPECT_EQ(collider != nullptr, e.trigger);  // a teleport exit has no collider at all
    if (collider) {
      EXPECT_TRUE(collider->isTrigger);
    }
    auto* sound = e.piece->GetComponent<AudioSource>();
    // A source without a clip counts as silent, so a piece that is meant to sound fails here if
    // only its clip is missing.
    EXPECT_EQ(sound != nullptr && sound->clip != nullptr, e.sound);
    auto* sprite = e.piece->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);  // on the piece itself: the fade and the flash use it
    EXPECT_EQ(sprite->color, Color::White());
    SceneObject* glow = e.piece->FindChild("Glow");
    EXPECT_EQ(glow != nullptr, e.glow);
    if (glow) {
      auto* glowSprite = glow->GetComponent<SpriteRenderer>();
      ASSERT_NE(glowSprite, nullptr);
      EXPECT_EQ(glowSprite->materialColor.a, 1);       // the alpha the burst fades
      EXPECT_EQ(glow->LocalScale(), (Vec3{0, 0, 0}));  // hidden until a burst grows it
      EXPECT_NEAR(glow->LocalPosition().y, kPieceCentreY, 1e-6f);
    }
  }
}

TEST_P(TemplatesTest, WallIsAWhiteSquareStandingOnItsBottomEdge) {
  Engine engine;
  BoardTemplates t = CreateBoardTemplates(engine, GetParam());
  auto* sprite = t.wall->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sprite && sprite->sprite && sprite->sprite->texture);
  const Texture& tex = *sprite->sprite->texture;
  // 100 pixels at 100 pixels per unit make a square of exactly one unit. With the pivot in the
  // middle of the bottom edge it covers x from -0.5 to 0.5 and y from 0 to 1. The collider, one
  // unit in size and raised by 0.5, covers the same area, so the ball stops where the wall is seen
  // to begin.
  EXPECT_EQ(tex.width, 100);
  EXPECT_EQ(tex.height, 100);
  EXPECT_TRUE(std::all_of(tex.rgba.begin(), tex.rgba.end(), [](auto b) { return b == 255; }));
  EXPECT_EQ(sprite->sprite->pixelsPerUnit, 100);
  EXPECT_EQ(sprite->sprite->pivot, (Vec2{0.5f, 0}));
  EXPECT_EQ(sprite->color, Color::White());
  auto* box = t.wall->GetComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isTrigger);
  EXPECT_EQ(box->size, (Vec2{1, 1}));
  EXPECT_EQ(box->offset, (Vec2{0, 0.5f}));
}

TEST_P(TemplatesTest, BallRollsOnADynamicBodyThatDoesNotTurn) {
  Engine engine;
  BoardTemplates t = CreateBoardTemplates(engine, GetParam());
  auto* body = t.ball->GetComponent<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->bodyType, BodyType::DYNAMIC);
  // The body itself must not turn, because the rolling is shown by the marks that BallRoll moves.
  // A turning body would carry the ball's children round with it, the fixed light among them.
  EXPECT_TRUE(body->fixedRotation);
  EXPECT_GT(body->linearDrag, 0);
  auto* circle = t.ball->GetComponent<CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  EXPECT_FALSE(circle->isTrigger);
  EXPECT_EQ(circle->radius, kBallRadius);
  // The collider is raised to the pieces' common centre height, since the ball's own position is
  // at the bottom edge of its cell and not at its middle.
  EXPECT_EQ(circle->offset, (Vec2{0, kPieceCentreY}));
}

// --- the pictures ---

struct Picture {
  std::string name;
  std::shared_ptr<const Sprite> sprite;
};

// The glow must stay last: the shape comparison drops the final entry to leave only the real
// pieces. The names are used in failure messages, and "glow" is also tested for by name.
std::vector<Picture> PiecePictures() {
  return {{"ball", BallSprite()},
          {"exit", ExitSprite()},
          {"timeBoost", TimeBoostSprite()},
          {"teleport", TeleportSprite()},
          {"teleportExit", TeleportExitSprite()},
          {"key", KeySprite()},
          {"glow", GlowSprite(0.3f)}};
}

TEST(Pictures, NoPiecePixelIsTheWallsPureWhite) {
  for (const Picture& p : PiecePictures()) {
    const Texture& tex = *p.sprite->texture;
    int white = 0;
    // Four bytes make one pixel: red, green, blue, alpha. All four must be 255 to count, so a half
    // transparent white pixel, as on a soft edge, is allowed.
    for (std::size_t i = 0; i + 3 < tex.rgba.size(); i += 4) {
      white += tex.rgba[i] == 255 && tex.rgba[i + 1] == 255 && tex.rgba[i + 2] == 255 &&
               tex.rgba[i + 3] == 255;
    }
    EXPECT_EQ(white, 0) << p.name;
  }
}

TEST(Pictures, EdgesAreAntiAliased) {
  for (const Picture& p : PiecePictures()) {
    const Texture& tex = *p.sprite->texture;
    int opaque = 0;
    int partial = 0;
    // Starting at 3 and stepping by 4 visits only the alpha bytes. Values strictly between 0 and
    // 255 are the soft edge pixels; a picture cut out with hard edges would have none of them.
    for (std::size_t i = 3; i < tex.rgba.size(); i += 4) {
      opaque += tex.rgba[i] == 255;
      partial += tex.rgba[i] > 0 && tex.rgba[i] < 255;
    }
    EXPECT_GT(partial, 50) << p.name;
    // The glow is excused from having a solid area; it only has to show soft pixels.
    if (p.name != "glow") {
      EXPECT_GT(opaque, 1000) << p.name;
    }
  }
}

// Each pixel as transparent, dark or light: the picture's shape and its inner markings.
std::vector<int> Classes(const Texture& tex) {
  std::vector<int> out;
  for (std::size_t i = 0; i + 3 < tex.rgba.size(); i += 4) {
    if (tex.rgba[i + 3] < 128) {
      out.push_back(0);
      continue;
    }
    // The weights add up to one, so brightness runs from 0 for black to 1 for white. Pure red
    // gives 0.3 and counts as dark, pure green gives 0.59 and counts as light. Two hues of like
    // brightness fall into the same class, so a mere change of colour does not pass for a change
    // of shape.
    float luma = (0.3f * tex.rgba[i] + 0.59f * tex.rgba[i + 1] + 0.11f * tex.rgba[i + 2]) / 255;
    out.push_back(luma < 0.4f ? 1 : 2);
  }
  return out;
}

TEST(Pictures, PiecesDifferInShapeNotOnlyInColour) {
  std::vector<Picture> pieces = PiecePictures();
  pieces.pop_back();  // the glow is no piece
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Starting at i + 1 takes each pair once and never compares a picture with itself.
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      std::vector<int> a = Classes(*pieces[i].sprite->texture);
      std::vector<int> b = Classes(*pieces[j].sprite->texture);
      ASSERT_EQ(a.size(), b.size());
      int differ = 0;
      int covered = 0;
      for (std::size_t k = 0; k < a.size(); ++k) {
        // Pixels that are empty in both pictures are left out, or the wide transparent margins
        // would water down the share. If 1000 pixels are covered by at least one of the two, more
        // than 300 must differ in class.
        if (a[k] == 0 && b[k] == 0) continue;
        ++covered;
        differ += a[k] != b[k];
      }
      EXPECT_GT(static_cast<float>(differ) / static_cast<float>(covered), 0.3f)
          << pieces[i].name << " and " << pieces[j].name;
    }
  }
}

// --- the sounds the pieces, the clock and the buttons play ---

TEST(Sounds, EachIsShortAudibleAndUnclipped) {
  struct Clip {
    const char* name;
    std::shared_ptr<const Sound> sound;
  };
  for (const Clip& c : {Clip{"click", ButtonClickSound()}, Clip{"exit", ExitSound()},
                        Clip{"teleport", TeleportSound()}, Clip{"timeBoost", TimeBoostSound()},
                        Clip{"key", KeySound()}, Clip{"alarm", AlarmSound()}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.sound, nullptr);
    EXPECT_GT(c.sound->Seconds(), 0.03f);
    EXPECT_LT(c.sound->Seconds(), 1.5f);
    int peak = 0;
    // The value is widened to int because -32768 has no positive partner in 16 bits. Widened, it
    // becomes 32768 and fails the upper limit below, as a full positive sample of 32767 does too.
    for (std::int16_t v : c.sound->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 3000);   // heard
    EXPECT_LT(peak, 32767);  // not clipped flat
  }
  // This compares the pointers and not the samples: both calls must hand back the very same
  // object.
  EXPECT_EQ(ExitSound(), ExitSound());  // made once and shared
}

// --- pieces in their cells, on real boards ---

// Where a piece's opaque pixels lie in the world: their bounding box, and how far the
// farthest of them is from the box's centre (a diagonal key reaches further than its box).
struct Extent {
  float left, right, bottom, top;
  float reach;
  Vec2 Centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
};

Extent OpaqueExtent(const SceneObject& piece) {
  const Sprite& sprite = *piece.GetComponent<SpriteRenderer>()->sprite;
  const Texture& tex = *sprite.texture;
  // World units per texture pixel. The x scale serves for both axes and no rotation is applied, so
  // the result holds for pieces that are scaled evenly and stand upright.
  const float scale = piece.LossyScale().x / sprite.pixelsPerUnit;
  const Vec3 at = piece.Position();
  const float px = sprite.pivot.x * static_cast<float>(tex.width);
  const float py = sprite.pivot.y * static_cast<float>(tex.height);
  std::vector<Vec2> points;
  for (int row = 0; row < tex.height; ++row) {
    for (int x = 0; x < tex.width; ++x) {
      std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(tex.width) +
                       static_cast<std::size_t>(x)) *
                      4;
      if (tex.rgba[i + 3] < 128) continue;
      // The pivot is measured from the bottom, so the row has to be turned over. In a picture 100
      // pixels high, row 0 lies at 99.5 and row 99 at 0.5, the half being the pixel's middle.
      float y = static_cast<float>(tex.height - row) - 0.5f;  // rows run from the top
      points.push_back(
          {at.x + (static_cast<float>(x) + 0.5f - px) * scale, at.y + (y - py) * scale});
    }
  }
  // The box starts inside out, so the first point replaces all four sides. At least one opaque
  // pixel is needed for the result to mean anything.
  Extent e{1e9f, -1e9f, 1e9f, -1e9f, 0};
  for (Vec2 p : points) {
    e.left = std::min(e.left, p.x);
    e.right = std::max(e.right, p.x);
    e.bottom = std::min(e.bottom, p.y);
    e.top = std::max(e.top, p.y);
  }
  // This needs a second pass, because the box's centre is not settled until every point has been
  // seen.
  for (Vec2 p : points) e.reach = std::max(e.reach, (p - e.Centre()).Magnitude());
  return e;
}

// The map's size is in cells and the screen's in pixels. The name becomes the test's suffix, so it
// may hold only letters, digits and underscores.
struct Layout {
  std::string name;
  int mapWidth;
  int mapHeight;
  int screenWidth;
  int screenHeight;
};

std::vector<std::string> PiecesMap(int width, int height) {
  std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(width, '.'));
  // The six letters fill columns 1 to 6 of row 2: ball, exit, time boost, teleport, teleport exit,
  // key. The map must therefore be at least 7 cells wide and 3 high; the narrowest layout below
  // has 8 columns.
  rows[2].replace(1, 6, "BETPXK");
  return rows;
}

class PiecePlacementTest : public ::testing::TestWithParam<Layout> {};

TEST_P(PiecePlacementTest, PiecesSitCentredInTheirCellsAndFillMostOfThem) {
  const Layout l = GetParam();
  // Mode::TWO, because the map holds a key and only that mode has a template for it.
  Board board(Mode::TWO, PiecesMap(l.mapWidth, l.mapHeight), l.screenWidth, l.screenHeight);
  const float cell = board.decoder->UnitSize();
  for (const char* name : {"Ball", "Exit", "TimeBoost", "Teleport", "TeleportExit", "Key"}) {
    SCOPED_TRACE(name);
    SceneObject& piece = board.Get(name);
    Vec3 at = piece.Position();  // the middle of the cell's bottom edge
    Extent e = OpaqueExtent(piece);
    EXPECT_NEAR(e.Centre().x, at.x, 0.03f * cell);
    EXPECT_NEAR(e.Centre().y, at.y + cell / 2, 0.1f * cell);
    // The reach is a radius, so it is doubled to give the distance across. In a cell one unit wide
    // a piece must measure between 0.6 and 0.9 whichever way it lies.
    EXPECT_GE(2 * e.reach, 0.6f * cell);
    EXPECT_LE(2 * e.reach, 0.9f * cell);
    EXPECT_GT(e.bottom, at.y);  // inside its own cell
    EXPECT_LT(e.top, at.y + cell);
  }
  // The ball's collider matches its picture and leaves room in a corridor one cell wide.
  SceneObject& ball = board.Get("Ball");
  // The collider's radius is in the ball's own units, so it is multiplied by the world scale
  // before it is compared with the picture. At no more than 0.8 of a cell it leaves at least a
  // tenth of a cell free on either side in a corridor.
  float diameter = 2 * kBallRadius * ball.LossyScale().x;
  Extent e = OpaqueExtent(ball);
  EXPECT_NEAR(diameter, e.right - e.left, 0.05f * cell);
  EXPECT_GE(diameter, 0.6f * cell);
  EXPECT_LE(diameter, 0.8f * cell);
}

// The boards run from 8 to 16 columns and from 10 to 30 rows, on two screens of the same 9:16
// shape, so the limits are tried with quite different cell sizes.
INSTANTIATE_TEST_SUITE_P(Boards, PiecePlacementTest,
                         ::testing::Values(Layout{"Tall16On540x960", 9, 16, 540, 960},
                                           Layout{"Narrow20On540x960", 10, 20, 540, 960},
                                           Layout{"Wide12On540x960", 12, 16, 540, 960},
                                           Layout{"Big30On1080x1920", 16, 30, 1080, 1920},
                                           Layout{"Small10On1080x1920", 8, 10, 1080, 1920}),
                         [](const ::testing::TestParamInfo<Layout>& p) { return p.param.name; });

// --- the ball and the trigger pieces under real physics ---

std::vector<std::string> OpenBoard() {
  std::vector<std::string> rows(20, std::string(20, '.'));
  // Column 2 of 20 leaves the ball a long free run to the right, so a speed can be measured before
  // any wall is met.
  rows[10][2] = 'B';
  return rows;
}

TEST(BallPhysics, KeyboardTopSpeedIsBriskAndReachedQuickly) {
  Board board(Mode::ONE, OpenBoard(), 540, 960, true);
  auto* body = board.Get("Ball").GetComponent<Rigidbody2D>();
  board.Keys(1, 0);
  board.engine.RunFrames(15);  // 0.3 s
  float early = body->Velocity().x;
  board.engine.RunFrames(10);  // still short of the far wall
  float top = body->Velocity().x;
  // The keys' push against the body's drag and the ball's own extra drag for the keys:
  // about 11 cells a second on this board.
  EXPECT_NEAR(top, 5.5f, 0.8f);
  // The speed at 0.3 s must already be above 95% of the speed at 0.5 s. With a top speed of 5.5
  // that means more than 5.225.
  EXPECT_GT(early, 0.95f * top);
  EXPECT_NEAR(body->Velocity().y, 0, 1e-3f);
}

TEST(BallPhysics, FullTiltIsFastAndTheWallsHoldIt) {
  Board board(Mode::TWO, OpenBoard(), 540, 960, true);
  SceneObject& ball = board.Get("Ball");
  board.engine.input().OverrideDesktopDevelopment(false);
  // The reading has a length of about one (0.25 + 0.25 + 0.49 = 0.99), and its equal x and y parts
  // push the ball along the diagonal. That is why the speed below is a magnitude and not one
  // component.
  board.engine.input().SetAcceleration({0.5f, 0.5f, -0.7f});
  board.engine.RunFrames(10);
  float speed = ball.GetComponent<Rigidbody2D>()->Velocity().Magnitude();
  EXPECT_GT(speed, 5.0f);  // faster after 0.2 s than the keyboard ever goes
  board.engine.RunFrames(200);
  // Held in the top-right corner of the board, inside the border walls.
  Vec3 at = ball.Position();
  const float u = board.decoder->UnitSize();
  const float halfWidth = board.decoder->Offset().x;
  const float top = board.decoder->MapSize().y * u - board.decoder->Offset().y;
  EXPECT_LT(at.x, halfWidth);
  EXPECT_LT(at.y, top);
  EXPECT_GT(at.x, halfWidth - 2 * u);
  // A piece's position is the middle of its cell's bottom edge, so a ball resting against the top
  // wall has its y well below that wall. The slack here is three cells, against two sideways.
  EXPECT_GT(at.y, top - 3 * u);
}

TEST(BallPhysics, RollsThroughACorridorOneCellWide) {
  std::vector<std::string> rows(9, std::string(14, '.'));
  // Walls fill the rows on both sides across the whole board, so the only way to the exit is
  // straight along row 4.
  rows[3] = "##############";
  rows[4] = "..B........E..";
  rows[5] = "##############";
  Board board(Mode::ONE, rows, 540, 960, true);
  int entries = 0;
  struct Count {
    int* n;
    void On(SceneObject&, SceneObject&) { ++*n; }
  } counter{&entries};
  board.Get("Exit").GetComponent<Exit>()->OnTrigger.Subscribe(&counter, &Count::On);
  board.Keys(1, 0);
  board.engine.RunFrames(150);
  // Exactly one entry: none would mean that the ball stuck in the corridor, and more that the exit
  // fired again while the ball was on it.
  EXPECT_EQ(entries, 1);
}

// Gathers events from several pieces in one list, so a test can check their order as well as their
// number. There are two handlers because the exit and the teleport report the ball as well, while
// the time boost and the key report only themselves.
struct Listener {
  std::vector<std::string> heard;
  void OnPieceAndBall(SceneObject& piece, SceneObject& ball) {
    heard.push_back(piece.name + "+" + ball.name);
  }
  void OnPiece(SceneObject& piece) { heard.push_back(piece.name); }
};

TEST(TriggerPhysics, RollingOverThePiecesRaisesEachOnce) {
  // The ball rolls right along one row: time boost, teleport exit (nothing), exit.
  std::vector<std::string> rows(9, std::string(14, '.'));
  rows[4] = ".B..T..X...E..";
  Board board(Mode::ONE, rows, 540, 960, true);
  Listener listener;
  board.Get("TimeBoost")
      .GetComponent<TimeBoost>()
      ->OnTrigger.Subscribe(&listener, &Listener::OnPiece);
  board.Get("Exit").GetComponent<Exit>()->OnTrigger.Subscribe(&listener, &Listener::OnPieceAndBall);
  board.Keys(1, 0);
  board.engine.RunFrames(200);
  // Comparing the whole list checks three things at once: the order, that neither piece fired
  // twice, and that the ball rolled on over the teleport exit between them.
  EXPECT_EQ(listener.heard,
            (std::vector<std::string>{"TimeBoost(Clone)", "Exit(Clone)+Ball(Clone)"}));
  EXPECT_EQ(board.Get("TimeBoost").GetComponent<AudioSource>()->playCount(), 1);
}

TEST(TriggerPhysics, TheKeyHidesItselfWhenTheBallRollsIn) {
  std::vector<std::string> rows(9, std::string(14, '.'));
  rows[4] = ".B....K.......";
  Board board(Mode::TWO, rows, 540, 960, true);
  // This reference is used again after the ball has arrived. The key only switches itself off, so
  // its state and its sound's play count can still be read.
  SceneObject& key = board.Get("Key");
  Listener listener;
  key.GetComponent<Key>()->OnTrigger.Subscribe(&listener, &Listener::OnPiece);
  board.Keys(1, 0);
  board.engine.RunFrames(120);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"Key"}));
  EXPECT_FALSE(key.ActiveSelf());
  EXPECT_EQ(key.GetComponent<AudioSource>()->playCount(), 1);
}

TEST(TriggerPhysics, TheTeleportFlashesItsOwnSprite) {
  std::vector<std::string> rows(9, std::string(14, '.'));
  rows[4] = ".B...P........";
  Board board(Mode::ONE, rows, 540, 960, true);
  SceneObject& teleport = board.Get("Teleport");
  Listener listener;
  teleport.GetComponent<Teleport>()->OnTrigger.Subscribe(&listener, &Listener::OnPieceAndBall);
  auto* sprite = teleport.GetComponent<SpriteRenderer>();
  board.Keys(1, 0);
  // The run has to stop as soon as the event is heard. The flash changes with time, so a fixed
  // number of frames could find the sprite at some later colour. It starts out white, with blue at
  // 1, so a blue below 0.1 can only come from the flash.
  ASSERT_TRUE(board.engine.RunUntil([&] { return !listener.heard.empty(); }, 3));
  EXPECT_LT(sprite->color.b, 0.1f);  // orange: the flash has only just begun
  EXPECT_EQ(teleport.GetComponent<AudioSource>()->playCount(), 1);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// --- depth: shadows and a rolling ball, in pictures apart from the white walls ---

TEST(Depth, EveryWallCastsADarkShadowUnderEverythingWithoutAnObjectOfItsOwn) {
  std::vector<std::string> rows(9, std::string(14, '.'));
  rows[6] = "..##########..";  // a long run
  rows[3] = "......#.......";  // a single cell
  Board board(Mode::ONE, rows);
  const WallLayer* layer = nullptr;
  for (const auto& child : board.level->Children()) {
    EXPECT_EQ(child->GetComponent<BoxCollider2D>(), nullptr) << "no wall is an object of its own";
    // Exactly one child may carry the layer. A second would trip the check inside, and none at all
    // is caught by the assertion after the loop.
    if (auto* found = child->GetComponent<WallLayer>()) {
      EXPECT_EQ(layer, nullptr) << "one layer a board";
      layer = found;
      EXPECT_EQ(child->ChildCount(), 0u);
    }
  }
  ASSERT_NE(layer, nullptr);
  // The single cell in row 3 is not counted as a run; if it were, the number would be 6.
  EXPECT_EQ(layer->RunCount(), 5u) << "four borders and the long run";
  EXPECT_EQ(layer->sprite, WallSprite()) << "the wall itself stays the white square";
  const SpriteRenderer::Shadow& shadow = layer->shadow;
  EXPECT_GT(shadow.color.a, 0);
  // The three channels together must stay below 1, where white would give 3.
  EXPECT_LT(shadow.color.r + shadow.color.g + shadow.color.b, 1) << "a dark ink, never white";
  EXPECT_LT(shadow.sortingOrder, layer->sortingOrder);
  EXPECT_GT(shadow.offset.x, 0) << "to the right";
  EXPECT_LT(shadow.offset.y, 0) << "and down: the light is at the upper left";
}

TEST(Depth, TheBallsMarksTurnTheWayItRollsWhileItsLightStays) {
  std::vector<std::string> rows(9, std::string(14, '.'));
  rows[4] = ".B............";
  Board board(Mode::ONE, rows, 540, 960, true);
  SceneObject& ball = board.Get("Ball");
  auto* roll = ball.GetComponent<BallRoll>();
  ASSERT_NE(roll, nullptr);
  // Spot(0) is where the first mark points from the ball's centre, with z towards the player. At
  // rest it is straight ahead, so any roll must lower z.
  Vec3 front = roll->Spot(0);
  ASSERT_NEAR(front.z, 1, 1e-4f) << "the first mark faces the player";
  Vec3 shine = ball.FindChild("Shine")->LocalPosition();
  board.Keys(1, 0);
  // Only a few frames, so that the mark is still on its way from the front to the right. After a
  // longer roll it would pass round the back, and the signs checked below would no longer hold.
  board.engine.RunFrames(6);
  Vec3 turned = roll->Spot(0);
  EXPECT_GT(turned.x, 0.05f) << "rolling right carries the top of the ball to the right";
  EXPECT_NEAR(turned.y, 0, 1e-3f);
  EXPECT_LT(turned.z, front.z);
  EXPECT_EQ(ball.FindChild("Shine")->LocalPosition(), shine) << "the light stays put";
  // A teleport's jump is not a roll.
  board.Keys(0, 0);
  // With the keys let go and the body static, physics adds no motion of its own in the next frame.
  // The jump of 2 right and 1 up is then the only change of place, and the mark must not answer it
  // at all.
  ball.GetComponent<Rigidbody2D>()->SetBodyType(BodyType::STATIC);
  Vec3 before = roll->Spot(0);
  ball.SetPosition(ball.Position() + Vec3{2, 1, 0});
  board.engine.RunFrames(1);
  EXPECT_EQ(roll->Spot(0), before);
}

}  // namespace
}  // namespace tw
