// SPDX-License-Identifier: MIT
#include "platform/SaveNotice.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/TextFit.h"
#include "platform/UI.h"

namespace tw {

namespace fs = std::filesystem;

namespace save_text {

// Builds the sentences about saving, keeps the ones in force in a keyed list, and draws that list
// as a strip on screen. Noting or forgetting a message changes the shared State and raises its
// version; ShowSaveTroubles compares that version with the one it last drew and rebuilds the strip
// only when they differ or the strip is gone. Refused folders sit in the same State, and each
// refusal also posts a message under a "folder:" key. Nothing here locks, so all calls belong on
// one thread.
std::string CannotRead(const std::string& file, const std::string& reason) {
  return Tr("cannot read {1} ({2})", file, reason);
}
std::string DanglingLink(const std::string& target) {
  return Tr("a link to {1}, which is not there", target);
}
std::string TooLarge(const std::string& file, unsigned long long size, unsigned long long limit) {
  return Tr("{1} is {2} bytes, larger than the {3}-byte limit for a data file", file, size, limit);
}
std::string Damaged(const std::string& file) { return Tr("{1} could not be read", file); }
// `problem` is a finished phrase from Damaged or TooLarge, so the two nest: "a could not be read;
// kept it as b and started afresh".
std::string KeptAside(const std::string& problem, const std::string& aside) {
  return Tr("{1}; kept it as {2} and started afresh", problem, aside);
}
std::string CannotKeepAside(const std::string& problem, const std::string& reason) {
  return Tr("{1}, and could not be kept aside ({2})", problem, reason);
}
std::string CannotSave(const std::string& file, const std::string& reason) {
  return Tr("could not save {1} ({2})", file, reason);
}
std::string LinkTargetUnwritable(const std::string& file, const std::string& target,
                                 const std::string& reason) {
  return Tr("could not save {1}: it is a link to {2}, whose folder cannot be written ({3})", file,
            target, reason);
}
std::string FolderReadOnly(const std::string& dir, const std::string& reason) {
  return Tr("the data folder {1} cannot be written ({2})", dir, reason);
}
std::string CannotMakeFolder(const std::string& dir, const std::string& reason) {
  return Tr("cannot make the data folder {1} ({2})", dir, reason);
}
std::string FallbackFolder(const std::string& dir) {
  return Tr(
      "this system has no per-user data folder; progress is kept in {1} in the folder the game "
      "was started from",
      dir);
}
// Already a whole sentence with its full stop, so it suits NoteSaveNews; NoteSaveTrouble would
// wrap it in a second sentence.
std::string FallbackFolderOnScreen(const std::string& dir) {
  return Tr(
      "Progress is kept in {1} in the folder the game was started from: this system has no "
      "per-user data folder.",
      dir);
}
std::string BrowserRefused(const std::string& reason) {
  return Tr("the browser's storage refused it ({1})", reason);
}
std::string NotKeptLine(const std::string& message) {
  return Tr("{1}; progress is not being kept in this run", message);
}
std::string OnScreen(const std::string& message) {
  return Tr("Progress is not being kept here: {1}.", message);
}

}  // namespace save_text

namespace {

// The version counts changes to `troubles`, not their number, so a message swapped for another is
// noticed too.
struct State {
  std::vector<std::pair<std::string, std::string>> troubles;  // key, message
  std::vector<std::string> refusedDirs;
  unsigned version = 0;
  void (*hook)(const std::string&) = nullptr;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
State& Now() {
  static State state;
  return state;
}

// One spelling per folder, so "data/./" and "data" compare equal. The work is on the text alone:
// links are not followed, and a relative path does not match its absolute form.
std::string DirKey(const std::string& dir) {
  std::string key = fs::path(dir).lexically_normal().string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  // The loop above stops at one character, which keeps the root "/" from becoming an empty key.
  return key;
}

}  // namespace

// The wrapped sentence is what gets stored, so `message` must come without a full stop of its own.
void NoteSaveTrouble(const std::string& key, const std::string& message) {
  NoteSaveNews(key, save_text::OnScreen(message));
}

void NoteSaveNews(const std::string& key, const std::string& message) {
  State& s = Now();
  for (auto& [k, m] : s.troubles) {
    if (k != key) continue;
    // Repeating the same message leaves the version alone, so a save that fails again and again
    // does not rebuild the strip. A changed message keeps its old place in the order.
    if (m != message) {
      m = message;
      ++s.version;
    }
    return;
  }
  s.troubles.emplace_back(key, message);
  ++s.version;
}

void ForgetSaveTrouble(const std::string& key) {
  State& s = Now();
  auto it = std::find_if(s.troubles.begin(), s.troubles.end(),
                         [&key](const auto& t) { return t.first == key; });
  // A key with no message changes nothing, so this can be called after every successful save
  // without causing a redraw.
  if (it == s.troubles.end()) return;
  s.troubles.erase(it);
  ++s.version;
}

// Lifts the folder refusals as well as the messages, but leaves the hook installed.
void ForgetAllSaveTrouble() {
  State& s = Now();
  s.troubles.clear();
  s.refusedDirs.clear();
  ++s.version;
}

bool HasSaveTrouble(const std::string& key) {
  const State& s = Now();
  return std::any_of(s.troubles.begin(), s.troubles.end(),
                     [&key](const auto& t) { return t.first == key; });
}

std::vector<std::string> SaveTroubles() {
  std::vector<std::string> out;
  for (const auto& t : Now().troubles) out.push_back(t.second);
  return out;
}

void RefuseSavesIn(const std::string& dir, const std::string& message) {
  State& s = Now();
  std::string key = DirKey(dir);
  if (std::find(s.refusedDirs.begin(), s.refusedDirs.end(), key) == s.refusedDirs.end())
    s.refusedDirs.push_back(key);
  // The prefix keeps a folder's message apart from one noted under the bare path. Refusing the
  // folder again only replaces this text.
  NoteSaveTrouble("folder:" + key, message);
}

void AllowSavesIn(const std::string& dir) {
  State& s = Now();
  std::string key = DirKey(dir);
  s.refusedDirs.erase(std::remove(s.refusedDirs.begin(), s.refusedDirs.end(), key),
                      s.refusedDirs.end());
  ForgetSaveTrouble("folder:" + key);
}

bool SavesRefusedFor(const std::string& file) {
  const State& s = Now();
  if (s.refusedDirs.empty()) return false;
  // Only the file's immediate folder is compared: refusing "data" covers "data/a" but not
  // "data/sub/a".
  std::string dir = DirKey(fs::path(file).parent_path().string());
  return std::find(s.refusedDirs.begin(), s.refusedDirs.end(), dir) != s.refusedDirs.end();
}

// Setting a hook does not replay the current text; it hears the next change.
void SetSaveNoticeHook(void (*hook)(const std::string& text)) { Now().hook = hook; }

namespace {
void (*g_resultLineHook)(const std::string&) = nullptr;
}  // namespace

void TellResultLine(const std::string& line) {
  if (g_resultLineHook) g_resultLineHook(line);
}

void SetResultLineHook(void (*hook)(const std::string& line)) { g_resultLineHook = hook; }

namespace {

// --- the strip's look, in canvas units of a 1080 x 1920 design ---
constexpr int kSortingOrder = 2000;        // over the game and its overlays
constexpr float kFontSize = kMinTextSize;  // the smallest a phone's reader is given
constexpr float kLineHeight = 48;
constexpr float kMargin = 14;
constexpr std::size_t kLineChars = 46;  // what fits across at kFontSize
constexpr std::size_t kMaxLines = 6;
const Color kStrip{0.45f, 0.1f, 0.1f, 0.92f};

// The text cut into lines that fit, at spaces where it can be; the last line says when more
// was left out.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size() && lines.size() < kMaxLines) {
    // Each pass takes at most 46 characters, so six lines hold no more than 276 and a longer text
    // ends in the dots.
    std::size_t end = std::min(text.size(), at + kLineChars);
    if (end < text.size()) {
      // The search includes position `end` itself, so a word that exactly fills the line is not
      // pushed to the next one.
      std::size_t space = text.rfind(' ', end);
      // A space is used only past the line's middle, at offset 24 or later. A long path without
      // spaces is cut at 46 instead of leaving a nearly empty line, and `end` stays beyond `at`,
      // so the loop advances.
      if (space != std::string::npos && space > at + kLineChars / 2) end = space;
    }
    lines.push_back(text.substr(at, end - at));
    // Skipping the spaces starts the next line on a word, and trailing spaces alone do not count
    // as text left out.
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  if (at < text.size() && !lines.empty()) lines.back() += " ...";
  return lines;
}

struct View {
  ObjectHandle strip;
  // Differs from the State's starting version of 0, so the first call does not take the strip for
  // up to date.
  unsigned shownVersion = ~0u;
  std::string shownText;
};

View& TheView() {
  static View view;
  return view;
}

}  // namespace

void ShowSaveTroubles(Engine& engine) {
  State& s = Now();
  View& v = TheView();
  SceneObject* strip = v.strip.Get();
  // An object waiting for destruction can still be reached through the handle until the frame
  // ends; it counts as gone, so a new strip is made.
  if (strip && strip->IsDestroyPending()) strip = nullptr;
  if (strip && v.shownVersion == s.version) return;
  // Without troubles there is no strip to find, and this keeps quiet frames from going further.
  if (!strip && s.troubles.empty() && v.shownVersion == s.version) return;
  if (strip) Destroy(*strip);
  // Cleared now because the function may return below without making a new strip.
  v.strip = ObjectHandle();
  v.shownVersion = s.version;

  std::string text;
  for (const auto& t : s.troubles) text += (text.empty() ? "" : " ") + t.second;
  // A strip remade after a scene load has the same text, so the hook is not called again. This
  // stands before the return for empty text so that the hook also hears "".
  if (text != v.shownText) {
    v.shownText = text;
    if (s.hook) s.hook(text);
  }
  if (text.empty()) return;

  std::vector<std::string> lines = Lines(text);
  // Three lines give 48 x 3 + 2 x 14 = 172 units.
  float height = kLineHeight * static_cast<float>(lines.size()) + 2 * kMargin;
  SceneObject& root = engine.CreateObject(kSaveNoticeName);
  root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
  SceneObject& band = engine.CreateObject("Strip");
  band.SetParent(&root, false);
  band.AddComponent<RectTransform>().Anchor({0.5f, 0}, {0, 0}, {1080, height});
  UIImage& paint = band.AddComponent<UIImage>();
  paint.color = kStrip;
  paint.blocksPointer = false;  // the game under it stays playable
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SceneObject& line = engine.CreateObject("Text");
    line.SetParent(&band, false);
    // Offsets run downwards from the strip's top edge: -14, -62, -110 and so on.
    float y = -kMargin - kLineHeight * static_cast<float>(i);
    line.AddComponent<RectTransform>().Anchor({0.5f, 1}, {0, y}, {1040, kLineHeight});
    Text& label = line.AddComponent<Text>();
    label.text = lines[i];
    label.fontSize = kFontSize;
    label.alignment = TextAlign::LEFT;
    label.color = Color::White();
  }
  // The handle holds the root, so destroying it later takes the band and its lines too.
  v.strip = ObjectHandle(root);
}

}  // namespace tw
