# Shared by the editor tests (neovim_lsp.sh, eglot_lsp.sh, ...), sourced after
# `set -euo pipefail`: a work folder, and the checks on what the editor's driver reported.
# The driver writes its report to $work/report, the editor's own output goes to
# $work/editor.out; both are shown when a check fails.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$work/report" ]; then cat "$work/report" >&2; fi
  if [ -f "$work/editor.out" ]; then cat "$work/editor.out" >&2; fi
  exit 1
}
reported() { grep -qxF -- "$1" "$work/report" || fail "the editor's report lacks: $1"; }
# The trace TRACE must end with the tag set's save, the last line the shutdown writes.
#   trace_ends_with_the_save "$work/c/AddInLog.txt" "the server did not save at the hang-up"
trace_ends_with_the_save() {
  local last
  last=$(tail -n 1 "$1" | tr -d '\r')
  [ "$last" = "Method: getTagsAsXML()     Message: Children Number: 6" ] || fail "$2; the trace ends with: $last"
}
# The server's process PID must end within a minute of EDITOR's going.
#   server_ends_after 4242 Emacs
server_ends_after() {
  for _ in $(seq 1 600); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "the server $1 outlived $2 by a minute"
}
tags='Program Files/Microsoft Visual Studio/Common/MSDev98/Bin/ScrivletINI.xml'
