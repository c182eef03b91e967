#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual pages are written by hand; this holds them to the programs: every option of
# `tiltwick --help` in tiltwick(6)'s OPTIONS, every command of tiltwick-level in its
# SYNOPSIS and COMMANDS and each command's options in its SYNOPSIS and OPTIONS, and both
# pages set without a warning from man (as lintian reads them).
#   man_pages.sh BUILD_DIR
set -euo pipefail
build=$1
fail() {
  echo "man_pages: $*" >&2
  exit 1
}
# The roff source with its escaped hyphens plain, and one section of it.
plain() { sed 's/\\-/-/g' "$build/man/$1.6"; }
section() { plain "$1" | awk -v s=".SH $2" '$0 == s { on = 1; next } /^\.SH / { on = 0 } on'; }
options() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }

for page in tiltwick tiltwick-level; do
  [ -s "$build/man/$page.6" ] || fail "no $page.6"
  for s in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO"; do
    plain "$page" | grep -x ".SH $s" >/dev/null || fail "$page.6 has no $s section"
  done
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
      "$build/man/$page.6" 2>&1 >/dev/null) || fail "man cannot set $page.6"
    [ -z "$warnings" ] || fail "man warns of $page.6: $warnings"
  fi
done

for option in $("$build/tiltwick" --help | options); do
  section tiltwick OPTIONS | grep -- "$option\b" >/dev/null ||
    fail "tiltwick.6 does not explain $option"
done

level=$build/tiltwick-level
commands=$("$level" --help | awk '/^  [a-z]/ { print $1 }')
[ -n "$commands" ] || fail "tiltwick-level --help lists no commands"
for option in $("$level" --help | options); do
  section tiltwick-level OPTIONS | grep -- "$option\b" >/dev/null ||
    fail "tiltwick-level.6 does not explain $option"
done
for command in $commands; do
  section tiltwick-level SYNOPSIS | grep -x ".B tiltwick-level $command" >/dev/null ||
    fail "tiltwick-level.6's SYNOPSIS has no $command"
  section tiltwick-level COMMANDS | grep -x ".B $command" >/dev/null ||
    fail "tiltwick-level.6's COMMANDS has no $command"
  usage=$("$level" "$command" --help) || fail "tiltwick-level $command --help failed"
  for option in $(options <<<"$usage"); do
    [ "$option" = --help ] && continue
    section tiltwick-level OPTIONS | grep -- "$option\b" >/dev/null ||
      fail "tiltwick-level.6 does not explain $command's $option"
    section tiltwick-level SYNOPSIS | grep -- "$option\b" >/dev/null ||
      fail "tiltwick-level.6's SYNOPSIS lacks $command's $option"
  done
done
echo "man_pages: both pages say every command and option the programs know"
