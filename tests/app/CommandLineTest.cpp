// SPDX-License-Identifier: MIT
// The executable's options: what each one sets, and the one-line complaint for bad ones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace tw {
namespace {

using ::testing::HasSubstr;

// Feeds ParseCommandLine tables of argument lists and checks both outcomes. For a good list, a
// small function applies the expected changes to a default AppOptions, and the parsed result is
// compared with that field by field, so an option that disturbs an unrelated field fails too. For
// a bad list, the call must return false, give a one-line message containing the listed text, and
// leave the caller's scene value as it was. A last test looks for option names in the help text.
struct GoodCase {
  std::vector<std::string> args;
  std::function<void(AppOptions&)> expect;  // what the args change from the defaults
};

// Each field has its own EXPECT, so one run reports every field that differs, with the command
// line as context. A field added to AppOptions goes unchecked until it gets a line here.
void ExpectSame(const AppOptions& got, const AppOptions& want, const std::string& context) {
  EXPECT_EQ(got.showHelp, want.showHelp) << context;
  EXPECT_EQ(got.showVersion, want.showVersion) << context;
  EXPECT_EQ(got.headless, want.headless) << context;
  EXPECT_EQ(got.windowGiven, want.windowGiven) << context;
  EXPECT_EQ(got.width, want.width) << context;
  EXPECT_EQ(got.height, want.height) << context;
  EXPECT_EQ(got.fullscreen, want.fullscreen) << context;
  EXPECT_EQ(got.tilt, want.tilt) << context;
  EXPECT_EQ(got.mute, want.mute) << context;
  EXPECT_EQ(got.dataDir, want.dataDir) << context;
  EXPECT_EQ(got.screenshot, want.screenshot) << context;
  EXPECT_EQ(got.frames, want.frames) << context;
  EXPECT_EQ(got.framesGiven, want.framesGiven) << context;
  EXPECT_EQ(got.scene, want.scene) << context;
  EXPECT_EQ(got.open, want.open) << context;
}

// Used for failure messages only. The space goes in only once something has been written, so
// {"--window", "720x1280"} gives "--window 720x1280"; arguments that contain spaces are not
// quoted.
std::string Join(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) out += (out.empty() ? "" : " ") + a;
  return out.empty() ? "(no arguments)" : out;
}

TEST(CommandLine, GoodOptionsSetWhatTheySay) {
  std::vector<GoodCase> cases = {
      {{}, [](AppOptions&) {}},
      {{"--help"}, [](AppOptions& o) { o.showHelp = true; }},
      {{"-h"}, [](AppOptions& o) { o.showHelp = true; }},
      {{"--version"}, [](AppOptions& o) { o.showVersion = true; }},
      {{"--window", "720x1280"},
       [](AppOptions& o) {
         o.width = 720;
         o.height = 1280;
         o.windowGiven = true;
       }},
      {{"--window=300X400"},
       [](AppOptions& o) {
         // The size may follow an equals sign as well as a space, and a capital X separates the
         // numbers as x does.
         o.width = 300;
         o.height = 400;
         o.windowGiven = true;
       }},
      {{"--fullscreen", "--tilt", "--mute"},
       [](AppOptions& o) { o.fullscreen = o.tilt = o.mute = true; }},
      {{"--data-dir", "/tmp/saves"}, [](AppOptions& o) { o.dataDir = "/tmp/saves"; }},
      {{"--data-dir=my dir"}, [](AppOptions& o) { o.dataDir = "my dir"; }},
      {{"--headless"},
       [](AppOptions& o) {
         o.headless = true;
         o.width = kHeadlessWidth;  // the design size unless a window size is given
         o.height = kHeadlessHeight;
       }},
      {{"--window", "540x960", "--headless"},
       [](AppOptions& o) {
         // Width and height are not set here, so the row relies on 540 by 960 being the defaults
         // of AppOptions.
         o.headless = true;
         o.windowGiven = true;
       }},
      {{"--screenshot", "shot.png", "--frames", "5"},
       [](AppOptions& o) {
         o.screenshot = "shot.png";
         o.frames = 5;
         // framesGiven tells an explicit --frames from the default count: the next row asks for a
         // screenshot without it and expects the flag to stay unset.
         o.framesGiven = true;
       }},
      {{"--screenshot", "shot.png"}, [](AppOptions& o) { o.screenshot = "shot.png"; }},
      {{"--scene", "2", "--scene=1"}, [](AppOptions& o) { o.scene = 1; }},  // the last wins
      {{"--open", "https://example.org/#level=v1.classic.0.iVBO"},
       [](AppOptions& o) { o.open = "https://example.org/#level=v1.classic.0.iVBO"; }},
      {{"--open=maps/my level.png", "--window", "540x960"},
       [](AppOptions& o) {
         o.open = "maps/my level.png";
         // Set even though the size equals the default, because the flag records that a size was
         // given and not that it changed.
         o.windowGiven = true;
       }},
  };
  for (const GoodCase& c : cases) {
    AppOptions want;
    c.expect(want);
    AppOptions got;
    std::string error;
    // ASSERT ends the test at the first rejected row, since comparing options after a failed parse
    // would only add noise.
    ASSERT_TRUE(ParseCommandLine(c.args, got, error)) << Join(c.args) << ": " << error;
    ExpectSame(got, want, Join(c.args));
  }
}

TEST(CommandLine, BadOptionsGetOneLineSayingWhatIsWrong) {
  struct BadCase {
    std::vector<std::string> args;
    const char* message;
  };
  // A following option is not taken as a value, so --data-dir before --mute reports a missing
  // directory, while -1 after --scene is taken and then refused. An empty value after an equals
  // sign counts as a bad value, not a missing one. The clash of --open with the level choices is
  // reported whichever comes first.
  std::vector<BadCase> cases = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--mute", "level.png"}, "unexpected argument \"level.png\""},
      {{"--window"}, "--window needs a size"},
      {{"--window", "720"}, "bad value \"720\" for --window"},
      {{"--window", "0x100"}, "bad value \"0x100\""},
      {{"--window", "100x-5"}, "bad value \"100x-5\""},
      {{"--window", "100x200x3"}, "bad value \"100x200x3\""},
      {{"--window", "99999x100"}, "bad value \"99999x100\""},
      {{"--frames", "0"}, "bad value \"0\" for --frames"},
      {{"--frames", "ten"}, "bad value \"ten\" for --frames"},
      {{"--frames", "2.5"}, "bad value \"2.5\" for --frames"},
      {{"--frames", "99999999999"}, "bad value \"99999999999\""},
      {{"--scene", "-1"}, "bad value \"-1\" for --scene"},
      {{"--scene"}, "--scene needs a scene number"},
      {{"--data-dir", "--mute"}, "--data-dir needs a directory"},
      {{"--data-dir="}, "bad value \"\" for --data-dir"},
      {{"--screenshot="}, "bad value \"\" for --screenshot"},
      {{"--mute=yes"}, "--mute takes no value"},
      {{"--open"}, "--open needs a level link or a PNG file"},
      {{"--open="}, "bad value \"\" for --open"},
      {{"--open", "a.png", "--open", "b.png"}, "--open takes one level"},
      {{"--open", "a.png", "--scene", "1"}, "does not go with --scene"},
      {{"--level", "3", "--open", "a.png"}, "does not go with --scene, --level"},
      {{"--open", "a.png", "--autoplay"}, "--autoplay"},
  };
  for (const BadCase& c : cases) {
    AppOptions options;
    // No row passes 42, so a stray write shows. In the row with --open and --scene 1, the scene is
    // valid by itself and the list is refused for the combination, so 42 must survive that as
    // well.
    options.scene = 42;  // untouched on failure
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, options, error)) << Join(c.args);
    EXPECT_THAT(error, HasSubstr(c.message)) << Join(c.args);
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_EQ(options.scene, 42) << Join(c.args);
  }
}

TEST(CommandLine, TheHelpNamesEveryOption) {
  std::string help = UsageText();
  // This list is kept by hand: a new option is checked only once its name is added here.
  for (const char* option :
       {"--help", "--version", "--window", "--fullscreen", "--tilt", "--mute", "--data-dir",
        "--headless", "--screenshot", "--frames", "--scene", "--open"}) {
    EXPECT_THAT(help, HasSubstr(option));
  }
}

}  // namespace
}  // namespace tw
