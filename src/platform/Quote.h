// SPDX-License-Identifier: MIT
// Outside text in a message (a file name, a field of a level pack, a piece of JSON) is shown
// through Quoted, on standard error and on screen alike, so that text cannot pass itself off
// as the game's own words: a newline cannot start a second, made-up message, and a terminal
// escape sequence cannot recolour, move or clear what the player sees.
#pragma once

#include <string>
#include <string_view>

namespace tw {

// `text` in double quotes, with every character that could change how a message reads
// written as an escape: \n, \r, \t, \" and \\, other C0 and C1 controls and DEL as \xNN,
// bytes that are not UTF-8 as \xNN, and the Unicode marks that reorder or hide text
// (bidirectional overrides and isolates, line and paragraph separators) as \u{NNNN}.
// Printable text, including any other UTF-8, is kept as it is.
std::string Quoted(std::string_view text);

}  // namespace tw
