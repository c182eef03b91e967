#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, moves the whole tree elsewhere, and plays the
# moved copy: the game and the level tool must find their data from where they are, with
# no variable set and nothing taken from the source tree.
#   installed_game.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tiltwick-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
unset TILTWICK_LEVELS_DIR TILTWICK_DATA_DIR

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved

fail() {
  echo "installed_game: $*" >&2
  exit 1
}
for f in bin/tiltwick bin/tiltwick-level share/tiltwick/levels/classic/pack.json \
  share/tiltwick/levels/keys/pack.json share/doc/tiltwick/README.md \
  share/doc/tiltwick/docs/levels.md share/icons/hicolor/48x48/apps/tiltwick.png \
  share/icons/hicolor/256x256/apps/tiltwick.png; do
  [ -s "$prefix/$f" ] || fail "missing $f"
done
ls "$prefix"/share/applications/*.desktop >/dev/null || fail "no desktop entry"
ls "$prefix"/share/metainfo/*.metainfo.xml >/dev/null || fail "no AppStream metadata"

# A level of each mode, headless, from the moved tree: it fails ("no level 1") if the packs
# are not found beside the program.
cd "$work"
for scene in 1 2; do
  "$prefix/bin/tiltwick" --headless --data-dir "$work/data" --scene $scene --level 1 \
    --frames 5 --screenshot "$work/shot$scene.png"
  [ "$(head -c 8 "$work/shot$scene.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "screenshot of scene $scene is not a PNG"
done
# Both programs say the project's one version.
for program in tiltwick tiltwick-level; do
  said=$("$prefix/bin/$program" --version) || fail "$program --version failed"
  [ "$said" = "$program $version" ] || fail "$program --version says '$said', not $version"
done

map=$prefix/share/tiltwick/levels/classic/01.png
"$prefix/bin/tiltwick-level" validate "$map" >/dev/null
"$prefix/bin/tiltwick-level" render "$map" --out "$work/board.png" >/dev/null
[ -s "$work/board.png" ] || fail "render wrote nothing"
echo "installed_game: the moved installation plays"
