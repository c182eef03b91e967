// SPDX-License-Identifier: MIT
#include "replay/RunRecording.h"

#include <cmath>

#include "platform/Image.h"

namespace tw {

namespace {

constexpr char kMark[4] = {'T', 'W', 'R', 'N'};
// No board is this many cells across; a place beyond it is not one the game wrote.
constexpr std::int32_t kMaxPlaceUnits = 4096 * kRunQuantum;
constexpr std::uint32_t kFnvBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

// Passing an earlier result as `h` carries the hash on, so MapChecksum can feed its pixels in one
// at a time and get the hash of the whole sequence.
std::uint32_t Fnv(std::string_view bytes, std::uint32_t h = kFnvBasis) {
  for (char c : bytes) {
    // Through unsigned char, since a negative char would sign-extend and flip the upper 24 bits as
    // well.
    h ^= static_cast<unsigned char>(c);
    h *= kFnvPrime;
  }
  return h;
}

// 1.3 cells is 83.2 units, kept as 83 and read back as 1.296875. The clamp keeps whatever is
// written within the range the decoder accepts.
std::int32_t Units(float cells) {
  const double u = std::round(static_cast<double>(cells) * kRunQuantum);
  if (!(u > -kMaxPlaceUnits)) return -kMaxPlaceUnits;  // NaN too
  if (u > kMaxPlaceUnits) return kMaxPlaceUnits;
  return static_cast<std::int32_t>(u);
}

float Cells(std::int32_t units) { return static_cast<float>(units) / kRunQuantum; }

class Writer {
 public:
  void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02.
  void Varint(std::uint32_t v) {
    while (v >= 0x80) {
      Byte(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<std::uint8_t>(v));
  }
  // Zigzag folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and a difference
  // from -64 to 63 takes one byte.
  void Signed(std::int32_t v) {
    Varint((static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31));
  }
  // Lowest byte first whatever the host's order, and four bytes whatever the value, so the decoder
  // can find the closing checksum by counting back from the end.
  void Word(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Bytes(std::string_view s) { out_.append(s.data(), s.size()); }
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

// Holds a view, not a copy: the bytes must outlive it. A failed read may already have consumed
// some bytes, so decoding cannot go on after one.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool Byte(std::uint8_t& b) {
    if (pos_ >= in_.size()) return false;
    b = static_cast<std::uint8_t>(in_[pos_++]);
    return true;
  }
  bool Varint(std::uint32_t& v) {
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      std::uint8_t b = 0;
      if (!Byte(b)) return false;
      // A fifth byte may carry only the top four bits of a 32-bit number.
      if (shift == 28 && (b & 0xf0) != 0) return false;
      v |= static_cast<std::uint32_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
  bool Signed(std::int32_t& v) {
    std::uint32_t z = 0;
    if (!Varint(z)) return false;
    // Undoes the zigzag: 3 gives 1 ^ -1, which is -2.
    v = static_cast<std::int32_t>(z >> 1) ^ -static_cast<std::int32_t>(z & 1);
    return true;
  }
  bool Word(std::uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b = 0;
      if (!Byte(b)) return false;
      v |= static_cast<std::uint32_t>(b) << (8 * i);
    }
    return true;
  }
  bool Bytes(std::size_t n, std::string& s) {
    // Compared with what is left rather than as pos_ + n, which could wrap for a huge n.
    if (n > Left()) return false;
    s.assign(in_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  std::size_t Left() const { return in_.size() - pos_; }
  std::size_t Pos() const { return pos_; }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
};

bool Place(Reader& r, std::int32_t& units) {
  return r.Signed(units) && units >= -kMaxPlaceUnits && units <= kMaxPlaceUnits;
}

bool Fail(std::string& error, const char* why) {
  error = why;
  return false;
}

}  // namespace

std::uint32_t MapChecksum(const Image& map) {
  std::string head;
  // The size goes in first, so the same pixels laid out 2 by 6 and 3 by 4 give the hash different
  // input.
  for (int v : {map.width(), map.height()}) {
    for (int i = 0; i < 4; ++i) head.push_back(static_cast<char>(v >> (8 * i)));
  }
  std::uint32_t h = Fnv(head);
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) {
      const Color c = map.GetPixel(x, y);
      char px[4];
      int i = 0;
      for (float channel : {c.r, c.g, c.b, c.a}) {
        px[i++] = static_cast<char>(std::lround(std::fmin(1.0f, std::fmax(0.0f, channel)) * 255));
      }
      h = Fnv(std::string_view(px, 4), h);
    }
  }
  return h;
}

std::string EncodeRun(const RunRecording& run) {
  Writer w;
  w.Bytes(std::string_view(kMark, 4));
  w.Byte(kRunFormat);
  const std::string_view version =
      std::string_view(run.version).substr(0, std::min(run.version.size(), kMaxRunVersionBytes));
  w.Varint(static_cast<std::uint32_t>(version.size()));
  w.Bytes(version);
  w.Word(run.mapChecksum);
  w.Byte(run.mode == Mode::ONE ? 0 : 1);
  w.Varint(static_cast<std::uint32_t>(run.periodMs));
  w.Varint(static_cast<std::uint32_t>(run.timeMs));
  w.Varint(static_cast<std::uint32_t>(run.balls.size()));
  // The first ball's track sets the count for all; a shorter track is filled up with its last
  // place and a longer one is cut.
  const int samples = run.SampleCount();
  w.Varint(static_cast<std::uint32_t>(samples));
  for (const std::vector<Vec2>& track : run.balls) {
    std::int32_t lastX = 0, lastY = 0;
    for (int i = 0; i < samples; ++i) {
      const Vec2 p = i < static_cast<int>(track.size()) ? track[static_cast<std::size_t>(i)]
                                                        : (track.empty() ? Vec2{} : track.back());
      // Differences are taken between rounded units, not between floats, so rounding errors do not
      // add up along the track: 1.0 then 1.1 cells is written as 64, then 6.
      const std::int32_t x = Units(p.x), y = Units(p.y);
      w.Signed(x - lastX);
      w.Signed(y - lastY);
      lastX = x;
      lastY = y;
    }
  }
  w.Varint(static_cast<std::uint32_t>(run.events.size()));
  int lastSample = 0;
  for (const RunEvent& e : run.events) {
    w.Byte(static_cast<std::uint8_t>(e.kind));
    w.Byte(static_cast<std::uint8_t>(e.ball));
    // Events must be in sample order: a step back would turn into a huge unsigned number, which
    // the decoder refuses as out of time.
    w.Varint(static_cast<std::uint32_t>(e.sample - lastSample));
    lastSample = e.sample;
    w.Signed(Units(e.at.x));
    w.Signed(Units(e.at.y));
  }
  w.Word(Fnv(w.Out()));
  return std::move(w.Out());
}

namespace {
bool DecodeInto(std::string_view bytes, RunRecording& out, std::string& error);
}  // namespace

bool DecodeRun(std::string_view bytes, RunRecording& out, std::string& error) {
  // Into a run of its own: a refused file leaves nothing half-read behind.
  RunRecording run;
  const bool ok = DecodeInto(bytes, run, error);
  // A refusal also clears what the caller had in `out`.
  out = ok ? std::move(run) : RunRecording{};
  return ok;
}

namespace {
bool DecodeInto(std::string_view bytes, RunRecording& out, std::string& error) {
  if (bytes.size() > kMaxRunBytes) return Fail(error, "it is larger than any run the game keeps");
  // The checksum first: a file damaged anywhere is told as damaged, not by the first odd
  // field the damage happens to make.
  if (bytes.size() < 4 + 1 + 4) return Fail(error, "it is cut off");
  if (bytes.substr(0, 4) != std::string_view(kMark, 4)) return Fail(error, "it is not a run");
  Reader tail(bytes.substr(bytes.size() - 4));
  std::uint32_t stored = 0;
  tail.Word(stored);
  std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader r(body);
  std::string mark;
  r.Bytes(4, mark);
  std::uint8_t format = 0;
  if (!r.Byte(format)) return Fail(error, "it is cut off");
  // Tested before the checksum is compared, so a run in another format is reported as that and not
  // as damaged.
  if (format != kRunFormat) return Fail(error, "it was written in another run format");
  if (stored != Fnv(body)) return Fail(error, "it is damaged or cut off (checksum)");

  std::uint32_t versionBytes = 0, period = 0, timeMs = 0, ballCount = 0, samples = 0;
  std::uint8_t mode = 0;
  if (!r.Varint(versionBytes) || versionBytes > kMaxRunVersionBytes ||
      !r.Bytes(versionBytes, out.version)) {
    return Fail(error, "its version is not readable");
  }
  if (!r.Word(out.mapChecksum) || !r.Byte(mode) || mode > 1) {
    return Fail(error, "its mode is not readable");
  }
  out.mode = mode == 0 ? Mode::ONE : Mode::TWO;
  // The lower bound also keeps RunPlaceAt, which divides by the period, from dividing by zero.
  if (!r.Varint(period) || period < 10 || period > 1000) {
    return Fail(error, "its sample period is out of range");
  }
  out.periodMs = static_cast<int>(period);
  if (!r.Varint(timeMs) || timeMs > static_cast<std::uint32_t>(kMaxRunSeconds) * 1000) {
    return Fail(error, "its time is out of range");
  }
  out.timeMs = static_cast<int>(timeMs);
  if (!r.Varint(ballCount) || ballCount < 1 || ballCount > kMaxRunBalls) {
    return Fail(error, "its ball count is out of range");
  }
  if (!r.Varint(samples) || samples < 1 || samples > static_cast<std::uint32_t>(kMaxRunSamples)) {
    return Fail(error, "its sample count is out of range");
  }
  // Every place takes at least two bytes: a count the file cannot hold is refused before
  // anything is reserved for it.
  if (static_cast<std::size_t>(samples) * ballCount * 2 > r.Left()) {
    return Fail(error, "it holds fewer places than it says");
  }
  out.balls.assign(ballCount, {});
  for (std::vector<Vec2>& track : out.balls) {
    track.reserve(samples);
    std::int32_t x = 0, y = 0;
    for (std::uint32_t i = 0; i < samples; ++i) {
      std::int32_t dx = 0, dy = 0;
      if (!r.Signed(dx) || !r.Signed(dy)) return Fail(error, "its places are cut off");
      // Summed in 64 bits because a difference can be any 32-bit number, and adding it to x could
      // overflow before the range is checked.
      const std::int64_t nx = static_cast<std::int64_t>(x) + dx;
      const std::int64_t ny = static_cast<std::int64_t>(y) + dy;
      if (nx < -kMaxPlaceUnits || nx > kMaxPlaceUnits || ny < -kMaxPlaceUnits ||
          ny > kMaxPlaceUnits) {
        return Fail(error, "a place is off any board");
      }
      x = static_cast<std::int32_t>(nx);
      y = static_cast<std::int32_t>(ny);
      track.push_back({Cells(x), Cells(y)});
    }
  }
  std::uint32_t eventCount = 0;
  // Five bytes is the least an event takes: kind, ball, step and two coordinates at one byte each.
  if (!r.Varint(eventCount) || eventCount > kMaxRunEvents || eventCount * 5ull > r.Left()) {
    return Fail(error, "its event count is out of range");
  }
  out.events.reserve(eventCount);
  std::uint32_t sample = 0;
  for (std::uint32_t i = 0; i < eventCount; ++i) {
    std::uint8_t kind = 0, ball = 0;
    std::uint32_t step = 0;
    std::int32_t x = 0, y = 0;
    if (!r.Byte(kind) || !r.Byte(ball) || !r.Varint(step) || !Place(r, x) || !Place(r, y)) {
      return Fail(error, "its events are cut off");
    }
    if (kind >= kRunEventKinds || ball >= ballCount) return Fail(error, "an event is unknown");
    // The step is tested alone first so that the sum cannot wrap: at sample 5 of 100, a step of
    // 0xFFFFFFFF would add up to 4 and pass the second test.
    if (step >= samples || sample + step >= samples) return Fail(error, "an event is out of time");
    sample += step;
    out.events.push_back(
        {static_cast<RunEventKind>(kind), ball, static_cast<int>(sample), {Cells(x), Cells(y)}});
  }
  // The checksum is not part of `body`, so nothing may remain after the last event.
  if (r.Left() != 0) return Fail(error, "it has bytes after its end");
  return true;
}
}  // namespace

}  // namespace tw
