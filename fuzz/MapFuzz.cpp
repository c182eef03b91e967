// SPDX-License-Identifier: MIT
// Map bytes as a level author (or anyone) may hand them over: the PNG reader, both modes'
// decoders, the inspector and the validator. A crash, a sanitizer report, a leak or a hang
// is a finding; a refusal with a message is the right answer to junk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Inspect.h"
#include "maps/MapLimits.h"
#include "platform/Engine.h"
#include "platform/PngFile.h"
#include "scenes/BoardDecoder.h"
#include "scenes/Templates.h"
#include "solver/BoardReader.h"
#include "solver/Validate.h"

namespace {

void Play(const tw::Image& map, tw::Mode mode) {
  tw::Engine engine;
  tw::SetBoardCamera(engine, tw::ScreenSize{});
  const tw::BoardTemplates templates = tw::CreateBoardTemplates(engine, mode);
  const tw::Inspection inspection = tw::InspectMap(engine, map, mode, tw::ScreenSize{}, templates);
  (void)tw::InspectionJson(inspection);
  (void)tw::InspectionSummary(inspection, "fuzz.png");
  const tw::BoardDecoder decoder(engine, mode);
  const tw::ValidationReport report = tw::ValidateMap(decoder, map);
  for (const tw::Finding& f : report.findings) (void)tw::FormatFinding("fuzz.png", f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > tw::kMaxMapFileBytes) return 0;  // the reader refuses these unread
  std::vector<std::uint8_t> bytes(data, data + size);
  tw::Image map;
  std::string error;
  // Small maps keep each run quick; the side limit itself is the reader's own business and
  // is checked from the header before any pixel is decoded.
  if (!tw::DecodePng(bytes, "fuzz.png", map, error, 64)) return 0;
  if (!tw::CheckPieceLimit(map, "fuzz.png", error)) return 0;  // as the game and the tools do
  Play(map, tw::Mode::ONE);
  Play(map, tw::Mode::TWO);
  return 0;
}
