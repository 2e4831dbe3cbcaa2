#!/usr/bin/env bash
# A client made of VS Code's own protocol libraries (protocol_client/client.js), which ends
# lines at CR LF, LF and a lone CR as the protocol does, documents methods through
# `studio lsp`; the server it meets is studio of the version `studio --version` says; each
# file it writes is judged byte by byte:
# - below a lone CR, the method of the line picked is documented: the header is the one
#   `studio document` types above that method, and the line above keeps its bytes;
# - in a Windows-1252 (latin1) file a tag value the file can hold is typed as `studio
#   document` types it, and one it cannot hold is refused as `studio document` refuses it:
#   no edit, the reason shown, the file as it was.
#   protocol_client_lsp.sh STUDIO CLIENT_JS NODE_MODULES NODE
set -euo pipefail
studio=$1 client=$2 modules=$3 node=$4
. "$(dirname "$0")/editor_support.sh"
edit() {  # FILE LINE ENCODING [TAG=VALUE]
  local status=0
  rm -f "$work/report"
  NODE_PATH=$modules timeout 60 "$node" "$client" "$studio" "$work/editor/c" "$1" "$2" "$3" "$work/report" ${4:+"$4"} \
    >"$work/editor.out" 2>&1 || status=$?
  [ "$status" = 0 ] || fail "the client ended with status $status"
  reported "server exit status: 0"
}
mkdir -p "$work/editor" "$work/reference"

# Below a lone CR.
printf 'int a; // x\rint f(int a);\nint g(int b);\n' >"$work/editor/cr.cpp"
printf 'int f(int a);\nint g(int b);\n' >"$work/reference/f.cpp"
"$studio" -q --drive-c "$work/reference/c" document "$work/reference/f.cpp" --line 1
{ printf 'int a; // x\r'; cat "$work/reference/f.cpp"; } >"$work/reference/cr.cpp"
edit "$work/editor/cr.cpp" 1 utf8
reported "offered: Document method (Scrivlet)"
reported "server: studio $("$studio" --version | sed -n '1s/^studio (Scrivlet) \([^ ]*\).*/\1/p')"
cmp "$work/reference/cr.cpp" "$work/editor/cr.cpp" || fail "the header below the lone CR is not f's as studio document types it"
grep -q '^log messages: [1-9]' "$work/report" || fail "no Output window line reached the client's log"

# A latin1 file: a value it holds, then one it cannot hold.
printf '// caf\xE9\nint f(int a);\n' >"$work/editor/held.cpp"
cp "$work/editor/held.cpp" "$work/reference/held.cpp"
"$studio" -q --drive-c "$work/reference/c" customize --set 'Param=Paramètre' >/dev/null
"$studio" -q --drive-c "$work/reference/c" document "$work/reference/held.cpp" --line 2
edit "$work/editor/held.cpp" 1 latin1 'Param=Paramètre'
cmp "$work/reference/held.cpp" "$work/editor/held.cpp" || fail "the latin1 file is not what studio document writes"
grep -qx 'Paramètre a - N.A. ' <(iconv -f latin1 -t utf-8 "$work/editor/held.cpp") || fail "the value was not typed"

printf '// caf\xE9\nint f(int a);\n' >"$work/editor/refused.cpp"
cp "$work/editor/refused.cpp" "$work/reference/refused.cpp"
cp "$work/editor/refused.cpp" "$work/original.cpp"
"$studio" -q --drive-c "$work/reference/c" customize --set 'Param=参数' >/dev/null
status=0
"$studio" -q --drive-c "$work/reference/c" document "$work/reference/refused.cpp" --line 2 2>"$work/reference/err" || status=$?
[ "$status" != 0 ] || fail "studio document typed what the file cannot hold"
reason=$(sed -n 's/^studio: cannot write [^:]*: //p' "$work/reference/err")
[ -n "$reason" ] || fail "studio document gave no reason: $(cat "$work/reference/err")"
edit "$work/editor/refused.cpp" 1 latin1 'Param=参数'
reported "showMessage: 1 cannot write '$work/editor/refused.cpp': $reason"
! grep -q '^edit:' "$work/report" || fail "an edit was sent for what the file cannot hold"
cmp "$work/original.cpp" "$work/editor/refused.cpp" || fail "the latin1 file changed"
echo "the method below a lone CR documented; latin1 typed as studio document types it, refused as it refuses ($reason)"
