#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop entry and the AppStream metadata, as a desktop and a software centre read
# them, and the icon they name at the launcher sizes.
#   validate_launcher.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1
id=$2
version=$3
fail() {
  echo "validate_launcher: $*" >&2
  exit 1
}
desktop-file-validate "$build/data/$id.desktop"
# Not even a pedantic note.
report=$(appstreamcli validate --no-net --pedantic "$build/data/$id.metainfo.xml") ||
  fail "the AppStream metadata does not validate: $report"
! grep -E '^[EWIP]: ' <<<"$report" || fail "appstreamcli notes the above"
# The newest release is this version, with its notes (from CHANGELOG.md).
metainfo=$build/data/$id.metainfo.xml
grep -m1 '<release ' "$metainfo" | grep "version=\"$version\"" >/dev/null ||
  fail "the newest release in the metadata is not $version"
sed -n "/<release version=\"$version\"/,/<\/release>/p" "$metainfo" | grep '<li>' >/dev/null ||
  fail "release $version has no notes"
# No placeholder addresses: example.org and its kin are reserved for documentation.
! grep -Eiq '[a-z0-9.-]+\.(example|invalid|test)(\.[a-z]+)?([/">]|$)|example\.(org|com|net)' \
  "$build/data/$id.desktop" "$metainfo" || fail "a placeholder address in the launcher files"
icon=$(sed -n 's/^Icon=//p' "$build/data/$id.desktop")
for size in 16 24 32 48 64 128 256 512; do
  png=$build/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -s "$png" ] || { echo "validate_launcher: no $png" >&2; exit 1; }
  # The PNG header's width and height must be the folder's size.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || {
    echo "validate_launcher: $png is ${w}x${h}" >&2
    exit 1
  }
done
echo "validate_launcher: desktop entry, metadata and icons are valid"
