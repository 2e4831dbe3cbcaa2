#!/usr/bin/env bash
# Emacs with Eglot (Debian's elpa-eglot), in batch, sets the tag Param through `studio lsp'
# (scrivlet.customize) and leaves as C-x C-c does: the server gets SIGHUP and no shutdown
# (eglot_hangup.el). The server must end as on shutdown: its trace ends with the save of
# the tags, the tag file holds the value, and it ends with status 129, which Emacs does not
# wait for: the test waits for the server's process to go.
#   eglot_hangup.sh STUDIO DRIVER EXAMPLES EMACS
set -euo pipefail
studio=$1 driver=$2 examples=$3 emacs=$4
. "$(dirname "$0")/editor_support.sh"

mkdir -p "$work/editor"
cp "$examples/clamp.cpp" "$work/editor/clamp.cpp"
value='@param from Emacs'
status=0
(cd "$work/editor" && STUDIO=$studio DRIVE_C=$work/editor/c FILE=$work/editor/clamp.cpp VALUE=$value \
  REPORT=$work/report timeout 120 "$emacs" --batch -q -l "$driver" </dev/null >"$work/editor.out" 2>&1) ||
  status=$?
[ "$status" = 0 ] || fail "Emacs ended with status $status"
reported "done: yes"
server=$(sed -n 's/^server: //p' "$work/report")
server_ends_after "$server" Emacs
grep -qF "Val=\"$value\"" "$work/editor/c/$tags" || fail "the tag file lacks Param's value"
trace_ends_with_the_save "$work/editor/c/AddInLog.txt" "the server did not save at the hang-up"
echo "Emacs's hang-up ended studio lsp as a shutdown: the tags saved"
