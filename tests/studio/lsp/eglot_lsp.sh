#!/usr/bin/env bash
# Emacs with Eglot (Debian's elpa-eglot), in batch, documents a method of examples/clamp.cpp
# through `studio lsp` as a person would (eglot_driver.el): the file Emacs saves must be
# byte for byte what `studio document` makes of the same line.
#   eglot_lsp.sh STUDIO DRIVER EXAMPLES EMACS
set -euo pipefail
studio=$1 driver=$2 examples=$3 emacs=$4
. "$(dirname "$0")/editor_support.sh"

mkdir -p "$work/editor" "$work/reference"
cp "$examples/clamp.cpp" "$work/editor/clamp.cpp"
cp "$examples/clamp.cpp" "$work/reference/clamp.cpp"
"$studio" -q --drive-c "$work/reference/c" document "$work/reference/clamp.cpp" --line 6

status=0
(cd "$work/editor" && STUDIO=$studio DRIVE_C=$work/editor/c FILE=$work/editor/clamp.cpp LINE=6 \
  REPORT=$work/report timeout 120 "$emacs" --batch -q -l "$driver" </dev/null >"$work/editor.out" 2>&1) ||
  status=$?
[ "$status" = 0 ] || fail "Emacs ended with status $status"
cmp "$work/reference/clamp.cpp" "$work/editor/clamp.cpp" || fail "clamp.cpp differs from what studio document gives"
grep -qxF 'Parameter: nHigh - N.A. ' "$work/editor/clamp.cpp" || fail "no header for clamp"
reported "offered: Document method (Scrivlet)"
reported "done: yes"
cmp "$work/reference/c/$tags" "$work/editor/c/$tags" || fail "the tag files differ"
echo "Emacs with Eglot documented clamp.cpp:6 as studio document does"
