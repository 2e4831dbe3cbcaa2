# Shared by the Wine session tests (host_sessions.sh, host_faults.sh, host_neovim.sh,
# dialog_sessions.sh), sourced after `set -euo pipefail`: the two hosts' folders, one session
# through each, and the checks on what they left behind. The IDE's folder on drive C is
# $ide_folder when the test names one before sourcing this.
: "${STUDIO:?}" "${STUDIO_EXE:?}" "${WINEPREFIX:?}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

ide_folder=${ide_folder:-Scrivlet host tests}
ide_path="C:\\$ide_folder\\Bin"
wine_c="$WINEPREFIX/drive_c"
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -rf "$wine_c/$ide_folder" "$wine_c/AddInLog.txt"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# fresh: both hosts' drive C and working folders as new; files given are put in both folders.
fresh() {
  rm -rf "$work/linux" "$work/wine" "$wine_c/$ide_folder" "$wine_c/AddInLog.txt"
  mkdir -p "$work/linux/c" "$work/wine"
  local file
  for file in "$@"; do
    cp "$file" "$work/linux/"
    cp "$file" "$work/wine/"
  done
}

# session ARGS...: runs one command line in each host, from its working folder, each
# bounded by run_limit seconds (a run that outlasts it ends with status 124). Both hosts
# read the file $session_input as standard input (none when it is not set).
run_limit=120
session() {
  local status input=${session_input:-/dev/null}
  status=0
  (cd "$work/linux" && timeout "$run_limit" "$STUDIO" --drive-c "$work/linux/c" --ide-path "$ide_path" "$@" \
    <"$input" >"$work/linux.out" 2>"$work/linux.err") || status=$?
  echo "$status" >"$work/linux.status"
  status=0
  (cd "$work/wine" && timeout "$run_limit" wine "$STUDIO_EXE" --ide-path "$ide_path" "$@" \
    <"$input" >"$work/wine.out" 2>"$work/wine.err") || status=$?
  echo "$status" >"$work/wine.status"
}

same() {
  cmp -s "$1" "$2" || {
    diff -u "$1" "$2" >&2 || true
    fail "$3 differ between studio and studio.exe"
  }
}

tag_file() { echo "$1/$ide_folder/Bin/ScrivletINI.xml"; }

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

# framed_messages <<'PY' ... PY: runs the Python given, which writes an editor's messages to
# the language server with tests/support/lsp_frames.py, and gives their bytes.
framed_messages() {
  PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")/../support" python3 -
}

# script LINE...: a session script, session.txt in both hosts' working folders.
script() {
  printf '%s\n' "$@" >"$work/session.txt"
  cp "$work/session.txt" "$work/linux/"
  cp "$work/session.txt" "$work/wine/"
}

# only_the_header_added ORIGINAL DOCUMENTED LINE: DOCUMENTED is ORIGINAL with lines put in
# above line LINE, each starting with that line's indentation and ending in its break (the
# break above when it has none), and not one other byte changed.
only_the_header_added() {
  python3 - "$@" <<'EOF'
import re, sys
original, documented = (open(name, "rb").read() for name in sys.argv[1:3])
line = int(sys.argv[3])
utf16 = original[:2] in (b"\xff\xfe", b"\xfe\xff")
# A UTF-16 file's last byte that makes no pair stays last.
odd = original[-1:] if utf16 and len(original) % 2 else b""
if odd:
    if documented[-1:] != odd or len(documented) % 2 == 0:
        sys.exit("the odd last byte did not stay last")
    original, documented = original[:-1], documented[:-1]
codec = "utf-16" if utf16 else "latin-1"  # latin-1: one character a byte, breaks as they are
lines = lambda data: data.decode(codec).splitlines(keepends=True)
before, after = lines(original), lines(documented)
added = len(after) - len(before)
signature = before[line - 1]
indentation = re.match(r"[ \t]*", signature).group(0)
brk = re.search(r"\r?\n$", signature) or re.search(r"\r?\n$", before[line - 2])
ok = (added > 0 and after[:line - 1] + after[line - 1 + added:] == before and
      after[line - 1 + added] == signature and
      all(l.startswith(indentation) and l.endswith(brk.group(0)) and not l[len(indentation)].isspace()
          for l in after[line - 1:line - 1 + added]))
sys.exit(0 if ok else "header lines: %r" % after[line - 1:line - 1 + added])
EOF
}

sample='bool func(int nF, int nS);'
sample_header='// Method Description: 
/*
Parameter: nF - N.A. 
Parameter: nS - N.A. 
Return Value: bool - N.A. 
See also: 
*/'
