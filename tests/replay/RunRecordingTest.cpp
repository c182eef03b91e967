// SPDX-License-Identifier: MIT
#include "replay/RunRecording.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Image.h"

namespace tw {
namespace {

// Shared by the round trip, the refusal table and the cut test. Both balls have three samples, and
// each event's place repeats its ball's sample at that index: the KEY at sample 1 of ball 0 is
// (1.75, 2.25). The second ball ends at (-3, 40), so a negative coordinate and a long leap are
// covered too.
RunRecording TwoBallRun() {
  RunRecording run;
  run.version = "1.2.3";
  run.mapChecksum = 0xdeadbeef;
  run.mode = Mode::TWO;
  run.timeMs = 1234;
  run.balls = {{{1.5f, 2.25f}, {1.75f, 2.25f}, {2.0f, 2.5f}}, {{9, 9}, {9, 8.5f}, {-3, 40}}};
  run.events = {{RunEventKind::KEY, 0, 1, {1.75f, 2.25f}},
                {RunEventKind::TELEPORT, 1, 2, {-3, 40}},
                {RunEventKind::EXIT, 0, 2, {2, 2.5f}}};
  return run;
}

TEST(RunRecording, ComesBackAsItWentInToAQuantumOfACell) {
  RunRecording in = TwoBallRun();
  in.balls[0][1].x += 0.3f / kRunQuantum;  // rounds back to the quantum
  RunRecording out;
  std::string error;
  // An ASSERT, since the checks below are meaningless on a run that did not decode.
  ASSERT_TRUE(DecodeRun(EncodeRun(in), out, error)) << error;
  EXPECT_EQ(out.version, "1.2.3");
  EXPECT_EQ(out.mapChecksum, 0xdeadbeefu);
  EXPECT_EQ(out.mode, Mode::TWO);
  EXPECT_EQ(out.timeMs, 1234);
  EXPECT_EQ(out.periodMs, kRunPeriodMs);
  // The counts are asserted before the loops index into them; a short result would otherwise be
  // read out of bounds.
  ASSERT_EQ(out.balls.size(), 2u);
  for (std::size_t b = 0; b < 2; ++b) {
    ASSERT_EQ(out.balls[b].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      // Half a quantum is the most that rounding to the nearest can lose. The reference is the
      // nudged input, so that x may come back 0.3 of a quantum off and still pass.
      EXPECT_NEAR(out.balls[b][i].x, in.balls[b][i].x, 0.5f / kRunQuantum) << b << "," << i;
      EXPECT_NEAR(out.balls[b][i].y, in.balls[b][i].y, 0.5f / kRunQuantum) << b << "," << i;
    }
  }
  ASSERT_EQ(out.events.size(), 3u);
  EXPECT_EQ(out.events[1].kind, RunEventKind::TELEPORT);
  EXPECT_EQ(out.events[1].ball, 1);
  EXPECT_EQ(out.events[1].sample, 2);
  EXPECT_EQ(out.events[1].at, (Vec2{-3, 40}));
}

TEST(RunRecording, AMinuteOfRollingIsAFewKilobytes) {
  RunRecording run;
  run.balls.resize(1);
  // A ball at a brisk 8 cells a second, turning every second.
  Vec2 p{1, 1};
  // With a sample every 50 ms this makes 1200 samples, and 0.4 cells a sample is 8 cells a second.
  // The direction changes every 20 samples, which is one second.
  for (int i = 0; i < 60 * 1000 / kRunPeriodMs; ++i) {
    const bool across = (i / 20) % 2 == 0;
    p = p + (across ? Vec2{0.4f, 0} : Vec2{0, 0.4f});
    run.balls[0].push_back(p);
  }
  // 5000 bytes over 1200 samples leaves about 4 bytes a place, half of what two raw floats take.
  EXPECT_LT(EncodeRun(run).size(), 5000u);
}

TEST(RunRecording, MapChecksumTellsMapsApart) {
  const Image a = Image::Filled(4, 3, {0, 0, 0, 1});
  Image b = a;
  b.SetPixel(2, 1, {1, 0, 0, 1});
  EXPECT_EQ(MapChecksum(a), MapChecksum(Image::Filled(4, 3, {0, 0, 0, 1})));
  EXPECT_NE(MapChecksum(a), MapChecksum(b));
  // Both images hold twelve equal pixels, so only the width and height can make the checksums
  // differ.
  EXPECT_NE(MapChecksum(a), MapChecksum(Image::Filled(3, 4, {0, 0, 0, 1}))) << "same pixels";
}

// A file written by hand: the fields in their order, then the checksum the decoder wants.
class Bytes {
 public:
  // Appends the bytes with no length before them; a field that needs one gets it from a Varint
  // call first.
  Bytes& Raw(std::string s) {
    out_ += s;
    return *this;
  }
  Bytes& Byte(int b) {
    out_.push_back(static_cast<char>(b));
    return *this;
  }
  Bytes& Varint(std::uint64_t v) {
    // Seven bits a byte, lowest first, with the high bit set while more follow: 5000 becomes 0x88
    // 0x27, and 100 stays the single byte 0x64.
    while (v >= 0x80) {
      Byte(static_cast<int>((v & 0x7f) | 0x80));
      v >>= 7;
    }
    return Byte(static_cast<int>(v));
  }
  Bytes& Word(std::uint32_t v) {
    // Lowest byte first whatever the host's byte order, so Word(7) is 07 00 00 00.
    for (int i = 0; i < 4; ++i) Byte(static_cast<int>((v >> (8 * i)) & 0xff));
    return *this;
  }
  // The header of a one-ball run of `samples` samples, up to its places.
  static Bytes Header(std::uint64_t balls = 1, std::uint64_t samples = 2, int format = kRunFormat) {
    // The defaults give a header the decoder accepts, so a case that changes one argument is
    // refused for that field. The counts are 64 bits wide so that a case can write one above 32
    // bits.
    Bytes b;
    b.Raw("TWRN").Byte(format).Varint(3).Raw("1.0").Word(7).Byte(0).Varint(50).Varint(100);
    b.Varint(balls).Varint(samples);
    return b;
  }
  std::string Sealed() const {
    // 32-bit FNV-1a over everything written so far. Sealing a malformed file gets it past the
    // checksum, so the check meant for its bad field is the one that answers.
    std::uint32_t h = 2166136261u;
    for (char c : out_) {
      // Without the cast, a byte of 0x80 or more could be sign-extended where char is signed and
      // change the upper 24 bits of the hash.
      h ^= static_cast<unsigned char>(c);
      h *= 16777619u;
    }
    // The checksum goes onto a copy, so this object stays unsealed and can still be extended.
    Bytes copy = *this;
    copy.Word(h);
    return copy.out_;
  }
  const std::string& Text() const { return out_; }

 private:
  std::string out_;
};

// Two places of one ball at (0,0), and `events`.
std::string OneBall(const std::function<void(Bytes&)>& events) {
  Bytes b = Bytes::Header();
  // An x and a y for each of the two samples. The callback must go on with the event count, which
  // comes next in the file.
  b.Varint(0).Varint(0).Varint(0).Varint(0);
  events(b);
  return b.Sealed();
}

// The control for the table below: with zero events the hand-built layout decodes, so the refusals
// there come from what each case changes.
TEST(RunRecording, ReadsTheHandWrittenFileItself) {
  RunRecording run;
  std::string error;
  ASSERT_TRUE(DecodeRun(OneBall([](Bytes& b) { b.Varint(0); }), run, error)) << error;
  EXPECT_EQ(run.SampleCount(), 2);
}

TEST(RunRecording, HostileFilesAreRefusedInOneLine) {
  const std::string good = EncodeRun(TwoBallRun());
  std::string flipped = good;
  // One bit flipped in the middle keeps the length the same, leaving the checksum to notice.
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  // The expected words also pin the order of the checks. Oversized junk is called "larger", not
  // "not a run", and unsealed JSON is "not a run", not a checksum error: size first, then the
  // mark, then the checksum.
  const Case cases[] = {
      {"empty", "", "cut off"},
      {"only the mark", "TWRN", "cut off"},
      {"cut short", good.substr(0, good.size() - 7), "checksum"},
      {"a byte changed", flipped, "checksum"},
      {"bytes after the end", Bytes().Raw(good.substr(0, good.size() - 4)).Raw("x").Sealed(),
       "after its end"},
      {"JSON instead", R"({"level": 3, "runs": [1, 2]})", "not a run"},
      {"a PNG instead", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'), "not a run"},
      {"another format", Bytes::Header(1, 2, kRunFormat + 1).Sealed(), "another run format"},
      {"no balls", Bytes::Header(0, 2).Sealed(), "ball count"},
      {"a billion balls", Bytes::Header(1000000000, 2).Sealed(), "ball count"},
      {"more samples than ten minutes", Bytes::Header(1, kMaxRunSamples + 1).Sealed(),
       "sample count"},
      {"a sample count above 32 bits", Bytes::Header(1, 1ull << 40).Sealed(), "sample count"},
      {"more samples than bytes", Bytes::Header(1, 5000).Varint(0).Varint(0).Sealed(),
       "fewer places"},
      {"a place off every board", Bytes::Header(1, 1).Varint(1u << 30).Varint(0).Varint(0).Sealed(),
       "off any board"},
      {"a million events", OneBall([](Bytes& b) { b.Varint(1000000); }), "event count"},
      {"an unknown event",
       OneBall([](Bytes& b) { b.Varint(1).Byte(9).Byte(0).Varint(0).Varint(0).Varint(0); }),
       "unknown"},
      {"an event of a ball not there",
       OneBall([](Bytes& b) { b.Varint(1).Byte(0).Byte(1).Varint(0).Varint(0).Varint(0); }),
       "unknown"},
      {"an event after the end",
       OneBall([](Bytes& b) { b.Varint(1).Byte(0).Byte(0).Varint(2).Varint(0).Varint(0); }),
       "out of time"},
      {"a version longer than any",
       Bytes().Raw("TWRN").Byte(kRunFormat).Varint(100000).Raw(std::string(100, 'v')).Sealed(),
       "version"},
      {"a mode that is neither",
       Bytes().Raw("TWRN").Byte(kRunFormat).Varint(0).Word(7).Byte(5).Sealed(), "mode"},
      {"larger than any run", std::string(kMaxRunBytes + 1, 'x'), "larger"},
  };
  for (const Case& c : cases) {
    RunRecording run;
    run.timeMs = 99;
    std::string error;
    EXPECT_FALSE(DecodeRun(c.bytes, run, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    EXPECT_TRUE(run.balls.empty()) << c.what << ": nothing half-read is handed back";
  }
}

TEST(RunRecording, EveryCutOfARealRunIsRefused) {
  const std::string good = EncodeRun(TwoBallRun());
  // Stops one byte short of the full length, which is the only prefix that must decode.
  for (std::size_t n = 0; n < good.size(); ++n) {
    RunRecording run;
    std::string error;
    EXPECT_FALSE(DecodeRun(good.substr(0, n), run, error)) << n;
  }
}

}  // namespace
}  // namespace tw
