// SPDX-License-Identifier: MIT
#include "ColourVision.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Turns 8-bit sRGB colours into what each vision sees and measures how far apart the results lie.
// Simulate undoes the sRGB encoding, applies one matrix in linear light and encodes again; ToLab
// takes a colour on to CIELAB, where Ciede2000 compares two. CompareColours and PiecesCloserThan
// chain the three over pairs of named colours, while SimulateFrame runs Simulate alone over a
// whole frame. The functions share only constant tables, so they can be called in any order.
constexpr double kPi = 3.14159265358979323846;

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0, for linear RGB.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The matrices have negative entries and can leave 0..1, so the clamp must come before the cast.
// Pure green under protanopia gives a red of 1.052583, which would encode to 261 and wrap to 5 in
// eight bits; clamped, it is 255.
std::uint8_t Encoded(double linear) {
  const double v = std::clamp(linear, 0.0, 1.0);
  const double c = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(c * 255));
}

double Radians(double degrees) { return degrees * kPi / 180; }
double Degrees(double radians) { return radians * 180 / kPi; }

// The hue angle of (a, b) in degrees, 0..360.
double Hue(double a, double b) {
  // A grey has no hue, so 0 stands in for it; the mean hue in Ciede2000 relies on that 0.
  if (a == 0 && b == 0) return 0;
  const double h = Degrees(std::atan2(b, a));
  // atan2 answers in -180..180: -90 becomes 270.
  return h < 0 ? h + 360 : h;
}

}  // namespace

std::string VisionName(Vision vision) {
  switch (vision) {
    case Vision::NORMAL:
      return "normal";
    case Vision::PROTANOPIA:
      return "protanopia";
    case Vision::DEUTERANOPIA:
      return "deuteranopia";
    case Vision::TRITANOPIA:
      return "tritanopia";
  }
  return {};
}

Rgb8 Simulate(Rgb8 colour, Vision vision) {
  const Matrix* m = vision == Vision::PROTANOPIA     ? &kProtanopia
                    : vision == Vision::DEUTERANOPIA ? &kDeuteranopia
                    : vision == Vision::TRITANOPIA   ? &kTritanopia
                                                     : nullptr;
  // Normal vision has no matrix and skips the round trip through linear light, so the colour comes
  // back exactly as given.
  if (!m) return colour;
  const double in[3] = {Linear(colour.r), Linear(colour.g), Linear(colour.b)};
  double out[3];
  for (std::size_t i = 0; i < 3; ++i) {
    out[i] = (*m)[i][0] * in[0] + (*m)[i][1] * in[1] + (*m)[i][2] * in[2];
  }
  return {Encoded(out[0]), Encoded(out[1]), Encoded(out[2])};
}

Lab ToLab(Rgb8 colour) {
  const double r = Linear(colour.r);
  const double g = Linear(colour.g);
  const double b = Linear(colour.b);
  // sRGB to XYZ, then to CIELAB with the D65 white.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  // A cube root above the threshold and a straight line below it, where the root would be too
  // steep. Black gives 16/116, which makes its lightness exactly 0.
  auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Ciede2000(const Lab& x, const Lab& y) {
  const double c1 = std::hypot(x.a, x.b);
  const double c2 = std::hypot(y.a, y.b);
  const double cMean7 = std::pow((c1 + c2) / 2, 7);
  // Stretches the a axis for colours near grey: g is close to 0.5 at low chroma, about 0.15 at a
  // mean chroma of 25, and fades to 0 for vivid colours.
  const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * x.a;
  const double a2 = (1 + g) * y.a;
  const double c1p = std::hypot(a1, x.b);
  const double c2p = std::hypot(a2, y.b);
  const double h1p = Hue(a1, x.b);
  const double h2p = Hue(a2, y.b);
  const double dL = y.l - x.l;
  const double dC = c2p - c1p;
  double dh = 0;
  // With a grey on either side there is no hue difference, so dh stays 0.
  if (c1p * c2p != 0) {
    dh = h2p - h1p;
    // Takes the short way round the circle: from 350 to 10 the plain difference is -340, which
    // becomes 20.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
  const double lMean = (x.l + y.l) / 2;
  const double cMean = (c1p + c2p) / 2;
  // When one colour is a grey its hue is 0, so the plain sum is already the other colour's hue and
  // must not be halved.
  double hMean = h1p + h2p;
  if (c1p * c2p != 0) {
    if (std::fabs(h1p - h2p) <= 180) {
      hMean = (h1p + h2p) / 2;
    } else {
      // The mean lies on the short arc too: 350 and 10 give 0, not 180, and 300 and 20 give 340.
      hMean = h1p + h2p < 360 ? (h1p + h2p + 360) / 2 : (h1p + h2p - 360) / 2;
    }
  }
  const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                   0.32 * std::cos(Radians(3 * hMean + 6)) -
                   0.20 * std::cos(Radians(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cMeanP7 = std::pow(cMean, 7);
  const double rc = 2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cMean;
  const double sh = 1 + 0.015 * cMean * t;
  // dTheta peaks at 30 for a mean hue of 275 and dies away on both sides, so chroma and hue
  // differences are coupled mainly among the blues.
  const double rt = -std::sin(Radians(2 * dTheta)) * rc;
  const double l = dL / sl;
  const double c = dC / sc;
  const double h = dH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

std::vector<VisionReport> CompareColours(const std::vector<NamedColour>& colours) {
  std::vector<VisionReport> reports;
  for (Vision vision : kVisions) {
    VisionReport report;
    report.vision = vision;
    // Larger than any real distance, so the first pair always replaces it. It remains, with no
    // names, when a set has no such pair.
    report.pieces.distance = report.ground.distance = 1e9;
    std::vector<Lab> seen;
    for (const NamedColour& c : colours) seen.push_back(ToLab(Simulate(c.colour, vision)));
    for (std::size_t i = 0; i < colours.size(); ++i) {
      for (std::size_t j = i + 1; j < colours.size(); ++j) {
        if (!colours[i].piece && !colours[j].piece) continue;  // the floor against the walls
        ClosestPair& closest = colours[i].piece && colours[j].piece ? report.pieces : report.ground;
        const double d = Ciede2000(seen[i], seen[j]);
        // Strictly less, so the earlier pair is kept on a tie.
        if (d < closest.distance) closest = {colours[i].name, colours[j].name, d};
      }
    }
    reports.push_back(report);
  }
  return reports;
}

std::vector<ClosestPair> PiecesCloserThan(const std::vector<NamedColour>& colours, Vision vision,
                                          double distance) {
  std::vector<ClosestPair> close;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    for (std::size_t j = i + 1; j < colours.size(); ++j) {
      if (!colours[i].piece || !colours[j].piece) continue;
      const double d = Ciede2000(ToLab(Simulate(colours[i].colour, vision)),
                                 ToLab(Simulate(colours[j].colour, vision)));
      if (d < distance) close.push_back({colours[i].name, colours[j].name, d});
    }
  }
  return close;
}

void SimulateFrame(std::vector<std::uint8_t>& rgba, Vision vision) {
  // The i + 3 test leaves an incomplete last pixel alone and, unlike size() - 3, cannot wrap round
  // on an empty frame.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const Rgb8 seen = Simulate({rgba[i], rgba[i + 1], rgba[i + 2]}, vision);
    rgba[i] = seen.r;
    rgba[i + 1] = seen.g;
    rgba[i + 2] = seen.b;
  }
}

}  // namespace tw
