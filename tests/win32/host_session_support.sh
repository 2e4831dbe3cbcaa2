# Shared by the Wine session tests (host_sessions.sh, host_faults.sh), sourced after
# `set -euo pipefail`: the two hosts' folders, one session through each, and the checks on
# what they left behind.
: "${STUDIO:?}" "${STUDIO_EXE:?}" "${WINEPREFIX:?}" "${EXAMPLES:?}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

ide_path='C:\Scrivlet host tests\Bin'
wine_c="$WINEPREFIX/drive_c"
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -rf "$wine_c/Scrivlet host tests" "$wine_c/AddInLog.txt"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# fresh: both hosts' drive C and working folders as new; files given are put in both folders.
fresh() {
  rm -rf "$work/linux" "$work/wine" "$wine_c/Scrivlet host tests" "$wine_c/AddInLog.txt"
  mkdir -p "$work/linux/c" "$work/wine"
  local file
  for file in "$@"; do
    cp "$file" "$work/linux/"
    cp "$file" "$work/wine/"
  done
}

# session ARGS...: runs one command line in each host, from its working folder, each
# bounded by run_limit seconds (a run that outlasts it ends with status 124).
run_limit=120
session() {
  local status
  status=0
  (cd "$work/linux" && timeout "$run_limit" "$STUDIO" --drive-c "$work/linux/c" --ide-path "$ide_path" "$@" \
    >"$work/linux.out" 2>"$work/linux.err") || status=$?
  echo "$status" >"$work/linux.status"
  status=0
  (cd "$work/wine" && timeout "$run_limit" wine "$STUDIO_EXE" --ide-path "$ide_path" "$@" \
    </dev/null >"$work/wine.out" 2>"$work/wine.err") || status=$?
  echo "$status" >"$work/wine.status"
}

same() {
  cmp -s "$1" "$2" || {
    diff -u "$1" "$2" >&2 || true
    fail "$3 differ between studio and studio.exe"
  }
}

tag_file() { echo "$1/Scrivlet host tests/Bin/ScrivletINI.xml"; }

# both_alike [FILE...]: what the two hosts left behind is the same; FILEs are documents.
both_alike() {
  same "$work/linux.status" "$work/wine.status" "exit statuses"
  same "$work/linux.out" "$work/wine.out" "standard outputs"
  same "$work/linux.err" "$work/wine.err" "standard errors"
  local file
  for file in "$@"; do same "$work/linux/$file" "$work/wine/$file" "documents $file"; done
  if [ -e "$work/linux/c/AddInLog.txt" ] || [ -e "$wine_c/AddInLog.txt" ]; then
    same "$work/linux/c/AddInLog.txt" "$wine_c/AddInLog.txt" "trace files"
  fi
  if [ -e "$(tag_file "$work/linux/c")" ] || [ -e "$(tag_file "$wine_c")" ]; then
    same "$(tag_file "$work/linux/c")" "$(tag_file "$wine_c")" "tag files"
  fi
}

status_is() { [ "$(cat "$work/linux.status")" = "$1" ] || fail "exit status $(cat "$work/linux.status"), not $1"; }
err_has() { grep -qxF -- "$1" "$work/linux.err" || fail "standard error lacks: $1"; }
err_lacks() { ! grep -qF -- "$1" "$work/linux.err" || fail "standard error has: $1"; }
trace_has() { grep -qxF -- "$1" <(tr -d '\r' <"$work/linux/c/AddInLog.txt") || fail "trace lacks: $1"; }
trace_lacks() {
  [ ! -e "$work/linux/c/AddInLog.txt" ] || ! grep -qF -- "$1" "$work/linux/c/AddInLog.txt" ||
    fail "trace has: $1"
}

script() { printf '%s\n' "$@" >"$work/session.txt"; }

sample='bool func(int nF, int nS);'
sample_header='// Method Description: 
/*
Parameter: nF - N.A. 
Parameter: nS - N.A. 
Return Value: bool - N.A. 
See also: 
*/'
