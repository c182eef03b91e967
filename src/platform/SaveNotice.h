// SPDX-License-Identifier: MIT
// What the player is told when their progress is not being kept: a data file that cannot be
// read or written, a data folder that is read-only or cannot be made, a browser that will
// not store the save. Every such message is said once on standard error and stays on
// screen, in a strip along the bottom, for as long as it holds; a later save that works
// takes its own message away again.
//
// Every sentence about saving the player can read is made here, through the catalogue; outside
// text (file names, the system's or the browser's reasons) comes in already Quoted.
#pragma once

#include <string>
#include <vector>

namespace tw {

class Engine;

namespace save_text {
// The game's words about its saves, each ending without a full stop. `file`, `dir`, `aside`
// and `target` are Quoted by the caller; `reason` is the system's own short reason.
std::string CannotRead(const std::string& file, const std::string& reason);
std::string DanglingLink(const std::string& target);
std::string TooLarge(const std::string& file, unsigned long long size, unsigned long long limit);
// What is wrong with a file that is set aside: Damaged, or TooLarge.
std::string Damaged(const std::string& file);
std::string KeptAside(const std::string& problem, const std::string& aside);
std::string CannotKeepAside(const std::string& problem, const std::string& reason);
std::string CannotSave(const std::string& file, const std::string& reason);
std::string LinkTargetUnwritable(const std::string& file, const std::string& target,
                                 const std::string& reason);
std::string FolderReadOnly(const std::string& dir, const std::string& reason);
std::string CannotMakeFolder(const std::string& dir, const std::string& reason);
std::string FallbackFolder(const std::string& dir);
std::string FallbackFolderOnScreen(const std::string& dir);
std::string BrowserRefused(const std::string& reason);
// The line on standard error that goes with a message (the prefix and what happens next).
std::string NotKeptLine(const std::string& message);
// The screen's sentence for one message.
std::string OnScreen(const std::string& message);
}  // namespace save_text

// A reason saves are not being kept, under a key of the caller's (a file's path, "browser"):
// one at a time per key, the latest one kept. Forget takes the key's message away.
void NoteSaveTrouble(const std::string& key, const std::string& message);
// The same for a whole sentence of its own, for news about the saves that is not a trouble
// (progress kept somewhere the player would not look).
void NoteSaveNews(const std::string& key, const std::string& sentence);
void ForgetSaveTrouble(const std::string& key);
void ForgetAllSaveTrouble();
// Whether a message is in force under `key`.
bool HasSaveTrouble(const std::string& key);
// The key of the browser's refusals: while one is in force nothing reaches its storage.
constexpr const char* kBrowserSaveKey = "browser";
// The sentences in force, oldest first (what the screen shows).
std::vector<std::string> SaveTroubles();

// A folder in which nothing is saved this run (it cannot be written): every DataFile in it
// refuses to save, and its reason is among the troubles. AllowSavesIn lifts it.
void RefuseSavesIn(const std::string& dir, const std::string& message);
void AllowSavesIn(const std::string& dir);
bool SavesRefusedFor(const std::string& file);

// Once a frame: the strip at the bottom of the screen shows the troubles in force (and is
// made again after a scene load took it down); nothing shows while there are none.
void ShowSaveTroubles(Engine& engine);
constexpr const char* kSaveNoticeName = "SaveNotice";
// Told the strip's text whenever it changes ("" once it is gone): the browser page keeps it
// where its tests can see it.
void SetSaveNoticeHook(void (*hook)(const std::string& text));

// What the level-complete panel says of the win it shows, as it says it: the browser page
// keeps the last one where its tests can see it, as it keeps the strip's text.
void TellResultLine(const std::string& line);
void SetResultLineHook(void (*hook)(const std::string& line));

}  // namespace tw
