#!/usr/bin/env bash
# Emacs with Eglot (Debian's elpa-eglot), in batch, documents a method of examples/clamp.cpp
# through `studio lsp` as a person would (eglot_driver.el): the file Emacs saves must be
# byte for byte what `studio document` makes of the same line.
#   eglot_lsp.sh STUDIO DRIVER EXAMPLES EMACS
set -euo pipefail
studio=$1 driver=$2 examples=$3 emacs=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$work/report" ]; then cat "$work/report" >&2; fi
  if [ -f "$work/emacs.out" ]; then cat "$work/emacs.out" >&2; fi
  exit 1
}
reported() { grep -qxF -- "$1" "$work/report" || fail "Emacs's report lacks: $1"; }

mkdir -p "$work/editor" "$work/reference"
cp "$examples/clamp.cpp" "$work/editor/clamp.cpp"
cp "$examples/clamp.cpp" "$work/reference/clamp.cpp"
"$studio" -q --drive-c "$work/reference/c" document "$work/reference/clamp.cpp" --line 6

status=0
(cd "$work/editor" && STUDIO=$studio DRIVE_C=$work/editor/c FILE=$work/editor/clamp.cpp LINE=6 \
  REPORT=$work/report timeout 120 "$emacs" --batch -q -l "$driver" </dev/null >"$work/emacs.out" 2>&1) ||
  status=$?
[ "$status" = 0 ] || fail "Emacs ended with status $status"
cmp "$work/reference/clamp.cpp" "$work/editor/clamp.cpp" || fail "clamp.cpp differs from what studio document gives"
grep -qxF 'Parameter: nHigh - N.A. ' "$work/editor/clamp.cpp" || fail "no header for clamp"
reported "offered: Document method (Scrivlet)"
reported "done: yes"
tags='Program Files/Microsoft Visual Studio/Common/MSDev98/Bin/ScrivletINI.xml'
cmp "$work/reference/c/$tags" "$work/editor/c/$tags" || fail "the tag files differ"
echo "Emacs with Eglot documented clamp.cpp:6 as studio document does"
