#!/usr/bin/env bash
# The Customize Doc Tags dialog through both hosts: `studio` at its headless window and
# `wine studio.exe` at the real window of Scrivlet.dll (on the display that
# dialog_on_display.sh gives it), clicking and typing as a user does. Both must leave the
# same exit status, standard output (the previews), standard error, trace file and tag
# file; each case then checks what the session must have done.
#   dialog_sessions.sh CASE
# Environment: STUDIO, STUDIO_EXE, DLL (Scrivlet.dll, registered here), WINEPREFIX.
set -euo pipefail

: "${STUDIO:?}" "${STUDIO_EXE:?}" "${DLL:?}" "${WINEPREFIX:?}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

ide_folder='Scrivlet dialog tests'
ide_path="C:\\$ide_folder\\Bin"
wine_c="$WINEPREFIX/drive_c"
work=$(mktemp -d)
trap 'rm -rf "$work" "$wine_c/$ide_folder" "$wine_c/AddInLog.txt"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

wine regsvr32 /s "Z:${DLL//\//\\}" || fail "cannot register $DLL"

fresh() {
  rm -rf "$work/linux" "$work/wine" "$wine_c/$ide_folder" "$wine_c/AddInLog.txt"
  mkdir -p "$work/linux/c" "$work/wine"
}

# session ARGS...: the same command line in each host, from its own folder.
session() {
  local status=0
  (cd "$work/linux" && "$STUDIO" --drive-c "$work/linux/c" --ide-path "$ide_path" "$@" \
    >"$work/linux.out" 2>"$work/linux.err") || status=$?
  echo "$status" >"$work/linux.status"
  status=0
  (cd "$work/wine" && wine "$STUDIO_EXE" --ide-path "$ide_path" "$@" \
    >"$work/wine.out" 2>"$work/wine.err") || status=$?
  echo "$status" >"$work/wine.status"
}

# script LINE...: a session script in both hosts' folders.
script() {
  printf '%s\n' "$@" >"$work/linux/session.txt"
  cp "$work/linux/session.txt" "$work/wine/session.txt"
}

same() {
  [ -e "$1" ] || [ -e "$2" ] || return 0
  cmp -s "$1" "$2" || {
    diff -u "$1" "$2" >&2 || true
    fail "$3 differ between studio and studio.exe"
  }
}

tag_file() { echo "$1/$ide_folder/Bin/ScrivletINI.xml"; }

both_alike() {
  same "$work/linux.status" "$work/wine.status" "exit statuses"
  same "$work/linux.out" "$work/wine.out" "standard outputs (the previews)"
  same "$work/linux.err" "$work/wine.err" "standard errors"
  same "$work/linux/c/AddInLog.txt" "$wine_c/AddInLog.txt" "trace files"
  same "$(tag_file "$work/linux/c")" "$(tag_file "$wine_c")" "tag files"
}

status_is() { [ "$(cat "$work/wine.status")" = "$1" ] || fail "exit status $(cat "$work/wine.status"), not $1"; }
out_is() { cmp -s <(printf '%s' "$1") "$work/wine.out" || fail "standard output is not: $1"; }
err_has() { grep -qxF -- "$1" "$work/wine.err" || fail "standard error lacks: $1"; }
trace_has() { grep -qxF -- "$1" <(tr -d '\r' <"$wine_c/AddInLog.txt") || fail "trace lacks: $1"; }
tag_is() {
  grep -qF "<Tag Name=\"$1\" Val=\"$2\"/>" "$(tag_file "$wine_c")" || {
    cat "$(tag_file "$wine_c")" >&2
    fail "the tag file lacks $1 = '$2'"
  }
}

crlf=$'\r\n'
tab=$'\t'
declaration='bool func(int nF, int nS);'

case "$1" in
  customize-ok)
    # Each setting clicks its item and types its value over the value box; OK.
    fresh
    session customize --set Param=@param --set 'retval=@return'
    both_alike
    status_is 0
    out_is "/*${crlf}@param nF ${crlf}${crlf}@param nS ${crlf}${crlf}@return bool ${crlf}${crlf}*/${crlf}${declaration}${crlf}"
    tag_is Param @param
    tag_is RetVal @return
    tag_is General ''
    ;;

  customize-cancel-close)
    # Cancel and the close box keep what was typed; the next session starts from it.
    fresh
    session customize --set 'DocStart=/**' --cancel
    both_alike
    status_is 0
    out_is "/**${crlf}${crlf}*/${crlf}${declaration}${crlf}"
    tag_is DocStart '/**'
    session customize --set 'DocEnd= */' --close
    both_alike
    status_is 0
    out_is "/**${crlf}${crlf} */${crlf}${declaration}${crlf}"
    tag_is DocStart '/**'
    tag_is DocEnd ' */'
    ;;

  run-script)
    # Typing behind a value, over it and into the preview, deleting a value, and typing with
    # no item selected (the value is not stored: valChanged traces its failure).
    fresh
    script connect 'command CustomizeDoc' 'dialog preview' 'dialog click param' 'dialog type @p' \
      'dialog type "aram "' 'dialog type-preview typed over' 'dialog preview' \
      'dialog click General' 'dialog type Gen' 'dialog replace' 'dialog click SEEALSO' \
      'dialog replace "@see"' 'dialog click-blank' 'dialog type x' 'dialog preview' \
      'dialog cancel' shutdown disconnect
    session run session.txt
    both_alike
    status_is 0
    first="/*${crlf}*/${crlf}${declaration}${crlf}"
    param="/*${crlf}@param  nF ${crlf}${crlf}@param  nS ${crlf}${crlf}"
    out_is "${first}${param}*/${crlf}${declaration}${crlf}${param}@see func2(), func3() ${crlf}${crlf}*/${crlf}${declaration}${crlf}"
    trace_has 'Method: valChanged()     Message: Error: Object variable or With block variable not set'
    tag_is Param '@param '
    tag_is General ''
    tag_is SeeAlso '@see'
    ;;

  customize-control-characters)
    # A tab and a line break, which no key types into a one-line box, arrive as pasted.
    fresh
    session customize --set "General=a${tab}b" --set "DocStart=/**${crlf} *"
    both_alike
    status_is 0
    out_is "a${tab}b${crlf}${crlf}/**${crlf} *${crlf}${crlf}*/${crlf}${declaration}${crlf}"
    grep -qF 'Val="a&#9;b"' "$(tag_file "$wine_c")" || grep -qF "Val=\"a${tab}b\"" "$(tag_file "$wine_c")" ||
      fail "the tab did not reach the tag file"
    ;;

  missing-tag-file)
    # The IDE's folder without the tag file: its message box at connection, then the
    # dialog's own box, and the dialog closes before it can be used.
    fresh
    mkdir -p "$work/linux/c/$ide_folder/Bin" "$wine_c/$ide_folder/Bin"
    session customize --set Param=x
    both_alike
    status_is 2
    err_has 'Message box: Scrivlet'
    err_has 'Message box (critical stop): Error Reading xml file'
    err_has 'studio: customize: the Customize Doc Tags dialog closed before it could be used'
    ;;

  long-value)
    # A General of 100,000 characters: the window opens with it, the value box holds it whole
    # and takes a key behind it, and the tag file gets the whole value with the key.
    fresh
    long=$(python3 -c 'import sys; sys.stdout.write(("word%d " * 20000 % tuple(range(20000)))[:100000])')
    for c in "$work/linux/c" "$wine_c"; do
      mkdir -p "$c/$ide_folder/Bin"
      printf '<Tags><Tag Name="General" Val="%s"/><Tag Name="DocStart" Val=""/><Tag Name="Param" Val=""/><Tag Name="RetVal" Val=""/><Tag Name="SeeAlso" Val=""/><Tag Name="DocEnd" Val=""/></Tags>\n' \
        "$long" >"$(tag_file "$c")"
    done
    script connect 'command CustomizeDoc' 'dialog click General' 'dialog type k' 'dialog ok' shutdown \
      disconnect
    session run session.txt
    both_alike
    status_is 0
    tag_is General "${long}k"
    ;;

  *)
    fail "no case $1"
    ;;
esac
echo "ok: $1"
