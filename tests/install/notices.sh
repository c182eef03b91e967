#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every library the browser build compiles in (the sources scripts/web-libs pins) and the
# font it packs has its entry in THIRD-PARTY-NOTICES.txt, at the version built, with a
# licence text after it: a library added or updated without its notice fails here.
#   notices.sh SOURCE_DIR
set -euo pipefail
src=$1
notices=$src/THIRD-PARTY-NOTICES.txt
fail() {
  echo "notices: $*" >&2
  exit 1
}
[ -s "$src/LICENSE" ] || fail "no LICENSE"
grep -q '^MIT License$' "$src/LICENSE" || fail "LICENSE is not the MIT licence"
[ -s "$notices" ] || fail "no $notices"

# Debian's source package names, as scripts/web-libs pins them, and the notices' names.
declare -A title=(
  [zlib]=zlib [freetype]=FreeType [libspng]=libspng [box2d]=Box2D
  [nlohmann-json3]=nlohmann-json [libsdl2]=SDL2 [libsdl2-ttf]=SDL2_ttf
  [libsdl2-mixer]=SDL2_mixer
)
pins=$(sed -n 's/^ *"\([a-z0-9-]*\)=\([^"]*\)"$/\1 \2/p' "$src/scripts/web-libs")
[ -n "$pins" ] || fail "found no pinned sources in scripts/web-libs"
while read -r name version; do
  [ -n "${title[$name]:-}" ] || fail "scripts/web-libs builds $name, which has no notice"
  # 1:1.2.13.dfsg-1 -> 1.2.13; 2.26.5+dfsg-1 -> 2.26.5
  upstream=$(sed -E 's/^[0-9]+://; s/[-+~].*$//; s/\.dfsg$//' <<<"$version")
  heading="${title[$name]} $upstream"
  grep -q "^$heading\( \|$\)" "$notices" || fail "no entry '$heading' for $name $version"
  # The entry's own text up to the next rule must hold a licence: a permission or a named one.
  awk -v h="$heading" 'index($0, h) == 1 { on = 1; next } on && /^====/ && seen { exit }
    on && /^====/ { seen = 1; next } on { print }' "$notices" |
    grep -iE 'permission|redistribution|licen[cs]e:' >/dev/null || fail "the entry '$heading' has no licence text"
done <<<"$pins"

# The font the page packs (scripts/web-font) and the runtime the compiler links in.
grep -q '^DejaVu fonts ' "$notices" || fail "no entry for the DejaVu fonts"
grep -q '^Emscripten ' "$notices" || fail "no entry for Emscripten's runtime"
# FreeType's licence asks for its credit in the documentation.
grep -q 'Portions of this software are copyright (c) [0-9]* The FreeType Project' \
  "$src/README.md" || fail "the README does not credit FreeType"
echo "notices: every library and font the builds ship has its notice"
