#!/usr/bin/env bash
# Faults through both hosts, `studio` and `wine studio.exe` (the real Scrivlet.dll, its
# MSXML Loomtree and the Scripting Runtime): tag files that are missing, broken, hostile,
# huge, special, linked, read-only, that a save would make too large, or with a killed
# save's leftovers beside them, and trace
# files that cannot be written or are special. Each session must leave the same bytes behind in
# both hosts, and each case checks what the add-in must have done about the fault.
#   host_faults.sh CASE
# Environment: as host_sessions.sh.
set -euo pipefail

. "$(dirname "$0")/host_session_support.sh"

box='Message box: Scrivlet
Faile to read xml file, 
please make sure that the file: 
ScrivletINI.xml
is in your ..\Microsoft Visual Studio\Common\MSDev98\Bin
[OK]'
dialog_box='Message box (critical stop): Error Reading xml file
Failed to read [ScrivletINI.xml] file, 
please make sure that the file is in your
[..\Microsoft Visual Studio\Common\MSDev98\Bin] directory
[OK]'
installed_tags="$(dirname "$0")/../../resources/ScrivletINI.xml"

# not_saved_box CAUSE, not_saved CAUSE: the box of a save that failed for CAUSE, and the
# failure the add-in returns with it (after "BeforeApplicationShutDown failed: error N from
# Scrivlet: ").
not_saved_box() {
  printf 'Message box: Scrivlet\nThe tags were not saved to %s\\ScrivletINI.xml:\n%s\n[OK]' "$ide_path" "$1"
}
not_saved() { printf 'The tags were not saved to %s\\ScrivletINI.xml: %s' "$ide_path" "$1"; }

# put_tag_file FILE: both hosts' IDE folders exist and hold FILE as their tag file, so that
# neither host installs one.
put_tag_file() {
  local c
  for c in "$work/linux/c" "$wine_c"; do
    mkdir -p "$(dirname "$(tag_file "$c")")"
    cp "$1" "$(tag_file "$c")"
  done
}

# document_kept FILE: each host's copy of the document still holds FILE's bytes.
document_kept() {
  local host
  for host in linux wine; do
    cmp -s "$1" "$work/$host/$(basename "$1")" || fail "$host: the document changed"
  done
}

# Each piece is found in the Linux host's standard error after the one before it (the
# hosts' standard errors are compared first).
err_in_order() {
  python3 - "$work/linux.err" "$@" <<'EOF' || fail "standard error lacks, or out of order: see above"
import sys
text, at = open(sys.argv[1], encoding="utf-8").read(), 0
for piece in sys.argv[2:]:
    found = text.find(piece, at)
    if found < 0:
        sys.exit("missing, or out of order: [%s] in\n%s" % (piece, text))
    at = found + len(piece)
EOF
}

# outputs_alike: the two hosts' statuses, standard outputs and standard errors are the same
# (for sessions whose files cannot be compared by reading them).
outputs_alike() {
  same "$work/linux.status" "$work/wine.status" "exit statuses"
  same "$work/linux.out" "$work/wine.out" "standard outputs"
  same "$work/linux.err" "$work/wine.err" "standard errors"
}

# tag_file_kept FILE WHAT: each host's tag file still holds FILE's bytes.
tag_file_kept() {
  local c
  for c in "$work/linux/c" "$wine_c"; do
    cmp -s "$1" "$(tag_file "$c")" || fail "$2: the tag file in $c changed"
  done
}

case "$1" in
  tag-file-missing)
    # The IDE folder without its tag file: the box, an empty tag set, and no tag file made by
    # the shutdown's save.
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    mkdir -p "$(dirname "$(tag_file "$work/linux/c")")" "$(dirname "$(tag_file "$wine_c")")"
    session document doc.cpp --line 1
    both_alike doc.cpp
    status_is 3  # nothing typed
    err_in_order "$box"
    trace_has "Method: save()     Message: tag file not loaded whole, keeping it"
    [ ! -e "$(tag_file "$work/linux/c")" ] || fail "the shutdown made a tag file"
    ;;

  tag-file-broken)
    # Files that do not load whole: the box, and the shutdown keeps the file as it is. A
    # document type is refused by both Loomtrees (MSXML's does not read one at all), so its
    # entities and its external DTD never reach a value; the secret's text shows nowhere.
    secret="the-secret-of-$(basename "$work")"
    printf '%s' "$secret" >"$work/secret.txt"
    printf 'General=\nDocStart=/*\n' >"$work/not-xml.xml"
    head -c 120 "$installed_tags" >"$work/cut-short.xml"
    {
      printf '<?xml version="1.0"?>\n<!DOCTYPE Tags [\n<!ENTITY a "lollollollollollollollollollol">\n'
      previous=a
      for entity in b c d e f g h i; do
        printf '<!ENTITY %s "%s">\n' "$entity" "$(printf "&$previous;%.0s" $(seq 10))"
        previous=$entity
      done
      printf ']>\n<Tags><Tag Name="General" Val="&i;"/></Tags>\n'
    } >"$work/entity-bomb.xml"
    printf '<?xml version="1.0"?>\n<!DOCTYPE Tags [<!ENTITY x SYSTEM "file://%s">]>\n<Tags><Tag Name="General" Val="&x;"/></Tags>\n' \
      "$work/secret.txt" >"$work/external-entity.xml"
    printf '<?xml version="1.0"?>\n<!DOCTYPE Tags SYSTEM "file://%s">\n<Tags><Tag Name="General" Val=""/></Tags>\n' \
      "$work/secret.txt" >"$work/external-dtd.xml"
    # One element of 200,000 values: minutes of an XML library's time, refused before one
    # sees it.
    python3 -c 'import sys; sys.stdout.write("<Tags><Tag Name=\"General\"%s/></Tags>\n" % "".join(
      " v%d=\"\"" % i for i in range(200000)))' >"$work/many-values.xml"
    printf '%s\n' "$sample" >"$work/doc.cpp"
    for row in not-xml cut-short entity-bomb external-entity external-dtd many-values; do
      echo "row: $row"
      fresh "$work/doc.cpp"
      put_tag_file "$work/$row.xml"
      session document doc.cpp --line 1
      both_alike doc.cpp
      status_is 3  # nothing typed
      err_in_order "$box"
      trace_has "Method: save()     Message: tag file not loaded whole, keeping it"
      tag_file_kept "$work/$row.xml" "$row"
      for left in "$work/linux.out" "$work/linux.err" "$work/linux/c/AddInLog.txt" "$work/linux/doc.cpp" \
                  "$work/wine.out" "$work/wine.err" "$wine_c/AddInLog.txt" "$work/wine/doc.cpp"; do
        ! grep -qF -- "$secret" "$left" || fail "$row: the secret shows in $left"
      done
    done
    ;;

  tag-file-duplicate)
    # "Param" and "param" are one key: one "Error: " line of initTags, no box, and the
    # shutdown keeps the file.
    printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<Tags>' '  <Tag Name="General" Val=""/>' \
      '  <Tag Name="Param" Val="a"/>' '  <Tag Name="param" Val="b"/>' '  <Tag Name="DocEnd" Val=""/>' \
      '</Tags>' >"$work/duplicate.xml"
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    put_tag_file "$work/duplicate.xml"
    session document doc.cpp --line 1
    both_alike doc.cpp
    status_is 3  # no DocStart: not one line of the header typed
    document_kept "$work/doc.cpp"
    err_lacks "Message box"
    [ "$(grep -c '^Method: initTags()     Message: Error: ' "$work/linux.err")" = 1 ] ||
      fail "not one Error line of initTags"
    err_has "Method: initTags()     Message: Error: This key is already associated with an element of this collection"
    trace_has "Method: save()     Message: tag file not loaded whole, keeping it"
    tag_file_kept "$work/duplicate.xml" duplicate
    ;;

  tag-file-mistyped)
    # Six tags that load whole, one of them named "ReturnValue": the header needs "RetVal",
    # so none of it is typed, and the file stays as it was, byte for byte.
    sed 's/Name="RetVal"/Name="ReturnValue"/' "$installed_tags" >"$work/mistyped.xml"
    printf 'int a;\r\n  %s\r\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    put_tag_file "$work/mistyped.xml"
    session document doc.cpp --line 2
    both_alike doc.cpp
    status_is 3
    document_kept "$work/doc.cpp"
    [ "$(tail -n 1 "$work/linux.err")" = "studio: no header typed at line 2: no tag set is loaded, or it lacks a tag the header needs (is ScrivletINI.xml in the IDE's folder?): Invalid procedure call or argument" ] ||
      fail "not the reason as the last line"
    trace_lacks "Method: documentCurrentMethod()     Message: Method End"
    ;;

  document-input-bound)
    # Input beyond the bound, lowered to a MiB for the test, with a late byte that is not
    # UTF-8: status 2 in both hosts, nothing started, and a filter's input given back byte
    # for byte, from a file and through a pipe.
    head -c $((3 << 20)) /dev/zero | tr '\0' x >"$work/over.cpp"
    printf '\377\n' >>"$work/over.cpp"
    fresh "$work/over.cpp"
    SCRIVLET_MOST_INPUT_BYTES=1048576 session_input="$work/over.cpp" session -q document - --line 1
    both_alike over.cpp
    status_is 2
    err_has "studio: cannot read standard input: larger than 1 MiB"
    cmp -s "$work/linux.out" "$work/over.cpp" || fail "standard input was not given back"
    (cd "$work/wine" && cat over.cpp | SCRIVLET_MOST_INPUT_BYTES=1048576 timeout "$run_limit" wine "$STUDIO_EXE" \
      --ide-path "$ide_path" -q document - --line 1 >"$work/piped.out" 2>"$work/piped.err") && fail "status 0"
    cmp -s "$work/piped.out" "$work/over.cpp" || fail "the pipe's input was not given back"
    [ "$(cat "$work/piped.err")" = "studio: cannot read standard input: larger than 1 MiB" ] || fail "$(cat "$work/piped.err")"
    # A pipe within the bound, whose size is not told, in studio.exe: 120 MiB of ordinary
    # lines, and of bare line breaks (each given a CR, the text a 32-bit process holds is
    # at its largest), are read whole, the header typed as studio types it, the breaks
    # given back as they came.
    head -c $((120 << 20)) <(yes 'int f(int a);') >"$work/lines.cpp"
    head -c $((120 << 20)) /dev/zero | tr '\0' '\n' >"$work/breaks.cpp"
    for piped in lines breaks; do
      status=0
      (cd "$work/wine" && cat "$work/$piped.cpp" | timeout "$run_limit" wine "$STUDIO_EXE" --ide-path "$ide_path" \
        -q document - --line 1 >"$work/piped.out" 2>"$work/piped.err") || status=$?
      case "$piped:$status:$(tail -n 1 "$work/piped.err")" in
        "lines:0:" | "breaks:3:studio: no header typed at line 1: "*) ;;
        *) fail "$piped: status $status: $(cat "$work/piped.err")" ;;
      esac
      status=0
      (cd "$work/linux" && cat "$work/$piped.cpp" | "$STUDIO" --drive-c "$work/linux/c" --ide-path "$ide_path" \
        -q document - --line 1 >"$work/linux-piped.out" 2>/dev/null) || status=$?
      cmp -s "$work/piped.out" "$work/linux-piped.out" || fail "$piped: studio.exe wrote what studio did not"
    done
    cmp -s "$work/piped.out" "$work/breaks.cpp" || fail "the breaks were not given back"
    rm -f "$work/lines.cpp" "$work/breaks.cpp" "$work/piped.out" "$work/linux-piped.out" "$work/linux/c/AddInLog.txt" \
      "$wine_c/AddInLog.txt"
    # The hosts' own bounds, once, on a file of holes a byte beyond a GiB: refused before a
    # byte of it is read (studio.exe's is 128 MiB: a 32-bit process must hold the text).
    truncate -s $(((1 << 30) + 1)) "$work/linux/big.cpp" "$work/wine/big.cpp"
    session document big.cpp --line 1
    for host in linux wine; do
      [ "$(cat "$work/$host.status")" = 2 ] || fail "$host: exit status $(cat "$work/$host.status"), not 2"
      [ ! -s "$work/$host.out" ] || fail "$host: something was written to standard output"
    done
    [ "$(cat "$work/linux.err")" = "studio: cannot read 'big.cpp': larger than 1 GiB" ] || fail "$(cat "$work/linux.err")"
    [ "$(cat "$work/wine.err")" = "studio: cannot read 'big.cpp': larger than 128 MiB" ] || fail "$(cat "$work/wine.err")"
    [ ! -e "$work/linux/c/AddInLog.txt" ] && [ ! -e "$wine_c/AddInLog.txt" ] || fail "a session started"
    ;;

  lsp-big-message)
    # A message within the language server's bound: a document of 60 MiB, opened and
    # documented, answered alike in both hosts (studio.exe a 32-bit process), the tags typed
    # before it saved at the shutdown.
    fresh
    framed_messages >"$work/session.lsp" <<'PYTHON'
import sys
from lsp_frames import notification, request
uri = "file:///big.cpp"
text = "int f(int a);\n" + "int member; // a line of a large file\n" * ((60 << 20) // 38)
for message in [
        request(1, "initialize", {"capabilities": {}}),
        request(2, "workspace/executeCommand", {"command": "scrivlet.customize", "arguments": [{"Param": "@big"}]}),
        notification("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": "cpp", "version": 1,
                                                               "text": text}}),
        request(3, "workspace/executeCommand", {"command": "scrivlet.document", "arguments": [uri, 0]}),
        request(4, "shutdown"),
        notification("exit")]:
    sys.stdout.buffer.write(message)
PYTHON
    session_input=$work/session.lsp session -q lsp
    both_alike
    status_is 0
    grep -qF '"newText":"// Method Description: \n/*\n@big a - N.A. ' "$work/linux.out" || fail "no header sent"
    grep -qF '"id":4,"result":null' "$work/linux.out" || fail "no answer to the shutdown"
    grep -qF 'Val="@big"' "$(tag_file "$work/linux/c")" || fail "the tags were not saved"
    ;;

  trace-file-long)
    # A trace file past its bound (16 MiB) is moved aside to AddInLog.old.txt before the
    # session starts, by both hosts: the run's lines go to a new one, the old one stays whole.
    printf 'int f(int a);\n' >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    for c in "$work/linux/c" "$wine_c"; do
      printf 'Method: an earlier run     Message: its line\r\n' >"$c/AddInLog.txt"
      truncate -s $(((16 << 20) + 1)) "$c/AddInLog.txt"
    done
    session -q document doc.cpp --line 1
    both_alike doc.cpp
    status_is 0
    for c in "$work/linux/c" "$wine_c"; do
      [ "$(stat -c %s "$c/AddInLog.old.txt")" = $(((16 << 20) + 1)) ] || fail "$c: the old trace was not kept whole"
      head -c 13 "$c/AddInLog.txt" | grep -qx 'Method: init(' || fail "$c: the new trace does not start with the run's line"
    done
    # Within the bound it stays, and the run appends to it.
    rm "$work/linux/c/AddInLog.old.txt" "$wine_c/AddInLog.old.txt"
    for c in "$work/linux/c" "$wine_c"; do truncate -s $((16 << 20)) "$c/AddInLog.txt"; done
    session -q document doc.cpp --line 1
    both_alike doc.cpp
    for c in "$work/linux/c" "$wine_c"; do
      [ ! -e "$c/AddInLog.old.txt" ] && [ "$(stat -c %s "$c/AddInLog.txt")" -gt $((16 << 20)) ] || fail "$c: moved within the bound"
    done
    ;;

  trace-file-shared)
    # 50 runs at once, each on a file of its own, in each host: they share the trace file,
    # each line an open, an append and a close, so every run types its header and every
    # line of every run lands whole.
    fresh
    printf 'int f(int a);\n' >"$work/one.cpp"
    for host in linux wine; do cp "$work/one.cpp" "$work/$host/first.cpp"; done
    session -q document first.cpp --line 1  # installs the add-in, and tells a run's lines
    status_is 0
    per_run=$(wc -l <"$work/linux/c/AddInLog.txt")
    whole_per_run=$(grep -c $'^Method: .*\r$' "$work/linux/c/AddInLog.txt")
    for i in $(seq 50); do
      cp "$work/one.cpp" "$work/linux/f$i.cpp"
      cp "$work/one.cpp" "$work/wine/f$i.cpp"
    done
    for i in $(seq 50); do
      (cd "$work/linux" && status=0 && timeout "$run_limit" "$STUDIO" --drive-c "$work/linux/c" --ide-path "$ide_path" \
        -q document "f$i.cpp" --line 1 >/dev/null 2>"$work/linux/f$i.err" || status=$?; echo $status >"$work/linux/f$i.status") &
      (cd "$work/wine" && status=0 && timeout "$run_limit" wine "$STUDIO_EXE" --ide-path "$ide_path" \
        -q document "f$i.cpp" --line 1 >/dev/null 2>"$work/wine/f$i.err" || status=$?; echo $status >"$work/wine/f$i.status") &
    done
    wait
    for host in linux wine; do
      for i in $(seq 50); do
        [ "$(cat "$work/$host/f$i.status")" = 0 ] || fail "$host: run $i: status $(cat "$work/$host/f$i.status"): $(cat "$work/$host/f$i.err")"
        cmp -s "$work/$host/f$i.cpp" "$work/linux/first.cpp" || fail "$host: run $i: not the header of a run alone"
      done
    done
    for trace in "$work/linux/c/AddInLog.txt" "$wine_c/AddInLog.txt"; do
      [ "$(wc -l <"$trace")" = $((51 * per_run)) ] || fail "$trace: $(wc -l <"$trace") lines, not $((51 * per_run))"
      [ "$(grep -c $'^Method: .*\r$' "$trace")" = $((51 * whole_per_run)) ] || fail "$trace: a line is not whole"
    done
    ;;

  document-at-once)
    # Two runs on one file at once, in each host: they take turns, so both headers land
    # (the first line's and the last line's, whichever runs first).
    for i in $(seq 12); do printf 'void f();\n'; done >"$work/doc.cpp"
    for round in 1 2 3; do
      echo "round: $round"
      fresh "$work/doc.cpp"
      put_tag_file "$installed_tags"
      (cd "$work/linux" && timeout "$run_limit" "$STUDIO" --drive-c "$work/linux/c" --ide-path "$ide_path" -q \
        document doc.cpp --line 1 2>"$work/linux.1.err") & first=$!
      (cd "$work/linux" && timeout "$run_limit" "$STUDIO" --drive-c "$work/linux/c" --ide-path "$ide_path" -q \
        document doc.cpp --line 12 2>"$work/linux.2.err") & second=$!
      wait "$first" && wait "$second" || fail "a studio run failed: $(cat "$work"/linux.*.err)"
      (cd "$work/wine" && timeout "$run_limit" wine "$STUDIO_EXE" --ide-path "$ide_path" -q \
        document doc.cpp --line 1 2>"$work/wine.1.err") & first=$!
      (cd "$work/wine" && timeout "$run_limit" wine "$STUDIO_EXE" --ide-path "$ide_path" -q \
        document doc.cpp --line 12 2>"$work/wine.2.err") & second=$!
      wait "$first" && wait "$second" || fail "a studio.exe run failed: $(cat "$work"/wine.*.err)"
      for host in linux wine; do
        [ "$(grep -c '^\*/$' "$work/$host/doc.cpp")" = 2 ] || fail "$host: not both headers: $(cat "$work/$host/doc.cpp")"
      done
    done
    ;;

  document-folder-refused)
    # A folder that lets no new file be made in it (immutable, which holds for root too) is
    # named as the person wrote it, in both hosts, and the file stays as it was.
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh
    for host in linux wine; do
      mkdir "$work/$host/ro"
      cp "$work/doc.cpp" "$work/$host/ro/doc.cpp"
      chattr +i "$work/$host/ro" 2>/dev/null || { echo "skipped: this file system keeps no folder immutable"; exit 0; }
    done
    trap 'chattr -i "$work/linux/ro" "$work/wine/ro" 2>/dev/null; rm -rf "$work"; rm -rf "$wine_c/$ide_folder" "$wine_c/AddInLog.txt"' EXIT
    session -q document ro/doc.cpp --line 1
    status_is 2
    for host in linux wine; do
      same "$work/linux.status" "$work/$host.status" "exit statuses"
      grep -qF "studio: cannot write 'ro/doc.cpp': the folder 'ro' lets no new file be made in it: " "$work/$host.err" ||
        fail "$host: the folder is not named as written: $(cat "$work/$host.err")"
      cmp -s "$work/doc.cpp" "$work/$host/ro/doc.cpp" || fail "$host: the document changed"
    done
    ;;

  document-size-limit)
    # A file-size limit (ulimit -f) that the new file would pass: in words, status 2, in
    # both hosts (studio.exe would be killed by the system at the write that passes it), FILE
    # as it was and nothing left beside it. Under Wine the limit that counts is the Wine
    # server's, which a person's `ulimit -f` before the session's first wine gives it: here
    # given to the running server for the case, and taken back after it.
    python3 -c 'import sys; sys.stdout.write("int f(int a);\n" * 3000)' >"$work/big.cpp"
    fresh "$work/big.cpp"
    put_tag_file "$installed_tags"
    wine cmd /c exit 2>/dev/null  # the server runs
    server=""
    for pid in $(pgrep "^wineserver"); do
      tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && server=$pid
    done
    [ -n "$server" ] || fail "no Wine server of this prefix runs"
    prlimit --pid "$server" --fsize=20480:
    (ulimit -f 40 && session -q document big.cpp --line 1) || true
    prlimit --pid "$server" --fsize=unlimited:
    for host in linux wine; do
      [ "$(cat "$work/$host.status")" = 2 ] || fail "$host: status $(cat "$work/$host.status"): $(cat "$work/$host.err")"
      grep -qxF "studio: cannot write 'big.cpp': File too large" <(tr -d '\r' <"$work/$host.err") ||
        fail "$host: $(cat "$work/$host.err")"
      cmp -s "$work/big.cpp" "$work/$host/big.cpp" || fail "$host: big.cpp changed"
      [ -z "$(ls -A "$work/$host" | grep -vx -e big.cpp -e c)" ] || fail "$host: left beside it: $(ls -A "$work/$host")"
    done
    ;;

  document-two-names)
    # One file reached by two names at once: under Wine its C: name beside its Z: and \\?\
    # names, and studio.exe beside studio, started once studio.exe has read the file and
    # begun its trace. They take turns on the file's own lock, so both headers land every
    # time, whichever runs first.
    { for i in $(seq 12); do printf 'void f();\n'; done; seq -f '// %g' 200000; } >"$work/doc.cpp"
    shared="$wine_c/two names"
    trap 'rm -rf "$work" "$shared"; rm -rf "$wine_c/$ide_folder" "$wine_c/AddInLog.txt"' EXIT
    z_name="Z:$(printf '%s' "$shared/doc.cpp" | tr / '\\')"
    # run_by KIND LINE: one run on the shared file by a name of that kind.
    run_by() {
      case "$1" in
        native) timeout "$run_limit" "$STUDIO" --drive-c "$work/linux/c" --ide-path "$ide_path" -q \
                  document "$shared/doc.cpp" --line "$2" ;;
        c) timeout "$run_limit" wine "$STUDIO_EXE" --ide-path "$ide_path" -q document 'C:\two names\doc.cpp' --line "$2" ;;
        z) timeout "$run_limit" wine "$STUDIO_EXE" --ide-path "$ide_path" -q document "$z_name" --line "$2" ;;
        long) timeout "$run_limit" wine "$STUDIO_EXE" --ide-path "$ide_path" -q document "\\\\?\\$z_name" --line "$2" ;;
      esac
    }
    for row in "c z" "c long" "z native"; do
      set -- $row
      for round in 1 2 3; do
        echo "row: $row, round $round"
        fresh
        put_tag_file "$installed_tags"
        mkdir -p "$shared"
        cp "$work/doc.cpp" "$shared/doc.cpp"
        run_by "$1" 1 2>"$work/first.err" & first=$!
        if [ "$2" = native ]; then
          for i in $(seq 2000); do [ -s "$wine_c/AddInLog.txt" ] && break; sleep 0.005; done
        fi
        run_by "$2" 12 2>"$work/second.err" & second=$!
        wait "$first" || fail "$row: the first run failed: $(cat "$work/first.err")"
        wait "$second" || fail "$row: the second run failed: $(cat "$work/second.err")"
        [ "$(grep -c '^\*/\r\?$' "$shared/doc.cpp")" = 2 ] || fail "$row: not both headers: $(cat "$shared/doc.cpp")"
      done
    done
    ;;

  document-lock-held)
    # A program that holds FILE's lock as studio takes it (one byte at 2^62, an open file
    # description's lock) keeps studio.exe off it too: after 10 seconds status 2, a message
    # that says what to do, FILE as it was.
    printf 'void f();\n' >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    python3 -c '
import fcntl, os, struct, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.fcntl(fd, 37, struct.pack("hhqqi", fcntl.F_WRLCK, 0, 1 << 62, 1, 0))  # F_OFD_SETLK
open(sys.argv[2], "w").close()
time.sleep(60)' "$work/wine/doc.cpp" "$work/locked" & holder=$!
    for i in $(seq 100); do [ -e "$work/locked" ] && break; sleep 0.05; done
    status=0
    (cd "$work/wine" && timeout "$run_limit" wine "$STUDIO_EXE" --ide-path "$ide_path" -q document doc.cpp --line 1 \
      2>"$work/wine.err") || status=$?
    kill "$holder"
    [ "$status" = 2 ] || fail "status $status, not 2: $(cat "$work/wine.err")"
    grep -qxF "studio: cannot lock 'doc.cpp': another program has held it for 10 seconds (a run of studio or studio.exe on this file, by any of its names); try again once it has ended" \
      <(tr -d '\r' <"$work/wine.err") || fail "the message: $(cat "$work/wine.err")"
    cmp -s "$work/doc.cpp" "$work/wine/doc.cpp" || fail "the document changed"
    ;;

  document-link-swap)
    # Root documents another user's file in a sticky folder that everyone may write. Once the
    # run has read it, that user renames a link over it: to a root-only file, or dangling
    # into a root-only folder. Each host refuses with status 2, and the root-only file and
    # folder are as they were.
    [ "$(id -u)" = 0 ] || { echo "skipped: the attack is on root's runs: run as root"; exit 77; }
    shared=$(mktemp -d /tmp/scrivlet-shared.XXXXXX)
    trap 'rm -rf "$work" "$shared"; rm -rf "$wine_c/$ide_folder" "$wine_c/AddInLog.txt"' EXIT
    chmod 1777 "$shared"
    mkdir -m 700 "$work/root-only"
    python3 -c 'import sys; sys.stdout.write("void f();\n" * 3000000)' >"$work/big.cpp"
    for host in native wine; do
      for row in secret dangling; do
        echo "host: $host, row: $row"
        fresh
        put_tag_file "$installed_tags"
        printf 'root:secret\n' >"$work/root-only/shadow"
        chmod 640 "$work/root-only/shadow"
        rm -f "$work/root-only/made" "$shared"/*
        cp "$work/big.cpp" "$shared/doc.cpp"
        chown 40011:40011 "$shared/doc.cpp"
        target="$work/root-only/shadow"
        [ "$row" = dangling ] && target="$work/root-only/made"
        if [ "$host" = native ]; then
          "$STUDIO" --drive-c "$work/linux/c" --ide-path "$ide_path" -q document "$shared/doc.cpp" --line 1 \
            2>"$work/run.err" & run=$!
        else
          wine "$STUDIO_EXE" --ide-path "$ide_path" -q document "Z:$(printf '%s' "$shared/doc.cpp" | tr / '\\')" \
            --line 1 2>"$work/run.err" & run=$!
        fi
        # Once the run has read the file and connected the add-in (its trace file begins),
        # the other user's rename.
        trace="$work/linux/c/AddInLog.txt"
        [ "$host" = wine ] && trace="$wine_c/AddInLog.txt"
        for i in $(seq 2000); do [ -s "$trace" ] && break; sleep 0.005; done
        setpriv --reuid=40011 --regid=40011 --clear-groups sh -c 'ln -s "$1" "$2/l" && mv -T "$2/l" "$2/doc.cpp"' \
          - "$target" "$shared"
        status=0
        wait "$run" || status=$?
        echo "status $status: $(cat "$work/run.err")"
        [ "$status" = 2 ] || fail "$host, $row: status $status, not 2: $(cat "$work/run.err")"
        grep -qF "it changed since it was read" "$work/run.err" || fail "$host, $row: $(cat "$work/run.err")"
        [ "$(cat "$work/root-only/shadow")" = root:secret ] || fail "$host, $row: the root-only file was written"
        [ "$(stat -c %a "$work/root-only/shadow")" = 640 ] || fail "$host, $row: the root-only file's mode changed"
        [ ! -e "$work/root-only/made" ] || fail "$host, $row: a file was made in the root-only folder"
        [ -L "$shared/doc.cpp" ] || fail "$host, $row: the link was replaced"
      done
    done
    ;;

  document-folder-swap)
    # Once studio.exe has read FILE, the folder it is in is renamed away and another folder,
    # or a link to one, put in its place. The header lands in the folder that was read, or
    # the run is refused (status 2); what now has the folder's name is as it was, and
    # nothing is left beside FILE.
    python3 -c 'import sys; sys.stdout.write("void f();\n" * 3000000)' >"$work/big.cpp"
    mkdir "$work/elsewhere"
    for row in folder link; do
      echo "row: $row"
      fresh
      put_tag_file "$installed_tags"
      rm -rf "$work/wine/proj" "$work/wine/proj-read" "$work/elsewhere"/* "$work/placed"
      mkdir "$work/wine/proj"
      cp "$work/big.cpp" "$work/wine/proj/doc.cpp"
      printf 'void g();\n' >"$work/elsewhere/doc.cpp"
      (cd "$work/wine" && wine "$STUDIO_EXE" --ide-path "$ide_path" -q document 'proj\doc.cpp' --line 1 \
        2>"$work/run.err") & run=$!
      for i in $(seq 2000); do [ -s "$wine_c/AddInLog.txt" ] && break; sleep 0.005; done
      [ -s "$wine_c/AddInLog.txt" ] || fail "$row: the run never connected the add-in"
      mv "$work/wine/proj" "$work/wine/proj-read"
      if [ "$row" = link ]; then
        ln -s "$work/elsewhere" "$work/wine/proj"
      else
        cp -a "$work/elsewhere" "$work/wine/proj"
      fi
      cp -a "$work/elsewhere" "$work/placed"
      status=0
      wait "$run" || status=$?
      echo "status $status: $(cat "$work/run.err")"
      diff -r "$work/placed" "$work/wine/proj" || fail "$row: what took the folder's name changed"
      diff -r "$work/placed" "$work/elsewhere" || fail "$row: the folder linked to changed"
      [ "$(ls "$work/wine/proj-read")" = doc.cpp ] || fail "$row: left in the folder read: $(ls "$work/wine/proj-read")"
      case "$status" in
        0) [ "$(head -c 2 "$work/wine/proj-read/doc.cpp")" = '/*' ] || fail "$row: status 0, no header in the folder read" ;;
        2) grep -qF "it changed since it was read" "$work/run.err" || fail "$row: $(cat "$work/run.err")"
           cmp -s "$work/big.cpp" "$work/wine/proj-read/doc.cpp" || fail "$row: refused, yet the document changed" ;;
        *) fail "$row: status $status: $(cat "$work/run.err")" ;;
      esac
    done
    ;;

  trace-file-unwritable)
    # A folder named AddInLog.txt in drive C fails every write of the trace: at connection
    # the tag file's box and an empty set; in CustomizeDoc the first line, then the dialog's
    # box, and the dialog closes; at shutdown "Start" and "Error: " and a failed event. The
    # tag file, laid out as no save lays it out, keeps its bytes.
    printf '%s\n' "<?xml version='1.0' encoding='UTF-8'?>" '<!-- laid out by hand -->' \
      "<Tags><Tag Val='' Name='General'/><Tag Val='' Name='DocStart'/><Tag Val='' Name='Param'/><Tag Val='' Name='RetVal'/><Tag Val='' Name='SeeAlso'/><Tag Val='' Name='DocEnd'/></Tags>" \
      >"$work/by-hand.xml"
    fresh
    put_tag_file "$work/by-hand.xml"
    mkdir "$work/linux/c/AddInLog.txt" "$wine_c/AddInLog.txt"
    script "connect" "command CustomizeDoc" "shutdown" "disconnect"
    session run session.txt
    # The trace file is a folder in both drive Cs: what else the hosts leave is compared.
    same "$work/linux.status" "$work/wine.status" "exit statuses"
    same "$work/linux.out" "$work/wine.out" "standard outputs"
    same "$work/linux.err" "$work/wine.err" "standard errors"
    status_is 1
    err_in_order "Method: init()     Message: xmlfile: $ide_path\\ScrivletINI.xml
$box
Method: initTagsList()     Message: Method Start
$dialog_box
Method: save()     Message: Start
Method: save()     Message: Error: Permission denied
$(not_saved_box "Permission denied")
studio: session.txt:3: BeforeApplicationShutDown failed: error 70 from Scrivlet: $(not_saved "Permission denied")"
    err_lacks "Method End"
    tag_file_kept "$work/by-hand.xml" "the unwritable trace"
    [ -z "$(ls -A "$work/linux/c/AddInLog.txt")" ] && [ -z "$(ls -A "$wine_c/AddInLog.txt")" ] ||
      fail "something was written in the trace file's place"
    ;;

  trace-file-full)
    # A full disk under the trace file (C:\AddInLog.txt a link to a file on a full tmpfs of
    # the test's own): at connection the tag file's box as it stands, then each host names
    # the trace file and the cause; the tag file keeps its bytes.
    [ "$(id -u)" = 0 ] || { echo "skipped: mounting the full disk takes root"; exit 77; }
    fresh
    put_tag_file "$installed_tags"
    mkdir "$work/full"
    mount -t tmpfs -o size=64k tmpfs "$work/full"
    trap 'umount "$work/full"; rm -rf "$work" "$wine_c/$ide_folder" "$wine_c/AddInLog.txt"' EXIT
    # An earlier line that fills its page: the next line needs a page the disk has not.
    { head -c 4094 /dev/zero | tr '\0' x; printf '\r\n'; } >"$work/full/AddInLog.txt"
    cp "$work/full/AddInLog.txt" "$work/earlier.txt"
    head -c $((1 << 20)) /dev/zero >"$work/full/filler" 2>/dev/null || true
    ln -s "$work/full/AddInLog.txt" "$work/linux/c/AddInLog.txt"
    ln -s "$work/full/AddInLog.txt" "$wine_c/AddInLog.txt"
    script "connect"
    session run session.txt
    for host in linux wine; do
      [ "$(cat "$work/$host.status")" = 0 ] || fail "$host: status $(cat "$work/$host.status"): $(cat "$work/$host.err")"
      expected="Method: init()     Message: xmlfile: $ide_path\\ScrivletINI.xml
$box"
      [ "$(head -n 7 "$work/$host.err")" = "$expected" ] || fail "$host: $(cat "$work/$host.err")"
      told=$(tail -n +8 "$work/$host.err")
      case "$told" in
        "studio: session.txt:1: OnConnection: C:\AddInLog.txt could not be appended to: "?*) ;;
        *) fail "$host: the trace file is not named after the box: $(cat "$work/$host.err")" ;;
      esac
    done
    grep -qx 'studio: session.txt:1: OnConnection: C:\\AddInLog.txt could not be appended to: No space left on device' \
      "$work/linux.err" || fail "studio: $(cat "$work/linux.err")"
    echo "studio.exe: $(tail -n 1 "$work/wine.err")"
    cmp -s "$work/full/AddInLog.txt" "$work/earlier.txt" || fail "the trace file changed"
    tag_file_kept "$installed_tags" "the full disk"
    ;;

  tag-file-huge)
    # 200,000 tags, which an MSXML asked for child i walks to quadratically: read in linear
    # time, well within the run limit, they overflow the 16-bit count in both hosts.
    python3 -c 'import sys; sys.stdout.write("<Tags>\n%s</Tags>\n" % "".join(
      "  <Tag Name=\"Tag%d\" Val=\"\"/>\n" % i for i in range(1, 200001)))' >"$work/tags.xml"
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    put_tag_file "$work/tags.xml"
    run_limit=60
    session document doc.cpp --line 1
    both_alike doc.cpp
    status_is 3  # nothing typed
    err_lacks "Message box"
    err_has "Method: initTags()     Message: Error: Overflow"
    tag_file_kept "$work/tags.xml" "200,000 tags"
    ;;

  tag-file-special)
    # A FIFO, and a link to /dev/zero, as the tag file: the box at once, and the shutdown
    # leaves them as they are.
    printf '%s\n' "$sample" >"$work/doc.cpp"
    for row in fifo dev-zero; do
      echo "row: $row"
      fresh "$work/doc.cpp"
      for c in "$work/linux/c" "$wine_c"; do
        mkdir -p "$(dirname "$(tag_file "$c")")"
        if [ "$row" = fifo ]; then mkfifo "$(tag_file "$c")"; else ln -s /dev/zero "$(tag_file "$c")"; fi
      done
      session document doc.cpp --line 1
      outputs_alike
      same "$work/linux/doc.cpp" "$work/wine/doc.cpp" "documents doc.cpp"
      status_is 3  # nothing typed
      err_in_order "$box"
      trace_has "Method: save()     Message: tag file not loaded whole, keeping it"
      for c in "$work/linux/c" "$wine_c"; do
        if [ "$row" = fifo ]; then [ -p "$(tag_file "$c")" ]; else [ -L "$(tag_file "$c")" ]; fi ||
          fail "$row: the tag file in $c was replaced"
      done
    done
    ;;

  tag-file-link)
    # A tag file that links to a file elsewhere: the save replaces the link's target, the link
    # stays. Then the target read-only: the save fails, the user is told, the file keeps its
    # bytes.
    fresh
    for c in "$work/linux/c" "$wine_c"; do
      mkdir -p "$(dirname "$(tag_file "$c")")" "$c/Scrivlet host tests/Elsewhere"
      cp "$installed_tags" "$c/Scrivlet host tests/Elsewhere/tags.xml"
      ln -s ../Elsewhere/tags.xml "$(tag_file "$c")"
    done
    session customize --set Param=@param
    both_alike
    status_is 0
    for c in "$work/linux/c" "$wine_c"; do
      [ -L "$(tag_file "$c")" ] || fail "the link in $c was replaced"
      grep -qF '<Tag Name="Param" Val="@param"/>' "$c/Scrivlet host tests/Elsewhere/tags.xml" ||
        fail "the link's target in $c was not saved"
    done
    cp "$work/linux/c/Scrivlet host tests/Elsewhere/tags.xml" "$work/saved.xml"
    chmod a-w "$work/linux/c/Scrivlet host tests/Elsewhere/tags.xml" "$wine_c/Scrivlet host tests/Elsewhere/tags.xml"
    session customize --set Param=@other
    both_alike
    status_is 1
    cause="Cannot write $ide_path\\ScrivletINI.xml: Permission denied"
    err_in_order "Method: save()     Message: Error: $cause
$(not_saved_box "$cause")
studio: BeforeApplicationShutDown failed: error -2147220988 from Scrivlet: $(not_saved "$cause")"
    tag_file_kept "$work/saved.xml" "the read-only target"
    ;;

  tag-file-unsaved)
    # Tags that cannot be saved: a read-only tag file, and one near the limit (raw quotes in
    # single-quoted values, which a save would escape into more than a load reads; spread
    # over 1,000 further tags, as the real dialog's preview shows the six alone). The user
    # is told in the box, the run fails, the file keeps its bytes and nothing is left beside
    # it. Left unchanged, the file near the limit is not written at all.
    python3 -c 'import sys; sys.stdout.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tags>\n%s%s</Tags>\n" % (
      "".join("  <Tag Name=\"%s\" Val=\"\"/>\n" % name
              for name in ("General", "DocStart", "Param", "RetVal", "SeeAlso", "DocEnd")),
      "".join("  <Tag Name=\x27T%d\x27 Val=\x27%s\x27/>\n" % (i, "\"" * 1500) for i in range(1000))))' \
      >"$work/near-the-limit.xml"
    cannot_write="Cannot write $ide_path\\ScrivletINI.xml: "
    for row in read-only near-the-limit; do
      echo "row: $row"
      fresh
      if [ "$row" = read-only ]; then
        put_tag_file "$installed_tags"
        cp "$installed_tags" "$work/kept.xml"
        chmod a-w "$(tag_file "$work/linux/c")" "$(tag_file "$wine_c")"
        cause="${cannot_write}Permission denied"
      else
        put_tag_file "$work/near-the-limit.xml"
        cp "$work/near-the-limit.xml" "$work/kept.xml"
        cause="${cannot_write}the new file is larger than the 8 MiB that Loomtree reads"
        script "connect" "shutdown" "disconnect"
        session run session.txt
        both_alike
        status_is 0
        err_lacks "Message box"
        tag_file_kept "$work/kept.xml" "$row, unchanged"
      fi
      session customize --set Param=@param
      both_alike
      status_is 1
      err_in_order "Method: save()     Message: Error: $cause
$(not_saved_box "$cause")
studio: BeforeApplicationShutDown failed: error -2147220988 from Scrivlet: $(not_saved "$cause")"
      tag_file_kept "$work/kept.xml" "$row"
      for c in "$work/linux/c" "$wine_c"; do
        [ "$(ls -A "$(dirname "$(tag_file "$c")")")" = ScrivletINI.xml ] || fail "$row: something left beside the tag file in $c"
      done
    done
    ;;

  tag-file-leftovers)
    # What killed saves left beside the tag file: a save removes the files of processes that
    # have ended and keeps those of a process that runs (this shell on Linux, the prefix's
    # services.exe under Wine, whose process ids are Windows' own). The ended process is
    # named as a save names it, by its id and its start in clock ticks: its id alone may
    # have gone to another process by the time of the save.
    ended=$(sh -c 'echo "$$-$(cut -d " " -f 22 "/proc/$$/stat")"')
    live_wine=$(wine wmic process get name,processid </dev/null 2>/dev/null | iconv -f UTF-16LE -t UTF-8 |
      awk '$1 == "services.exe" { print $2 }' | tr -dc '0-9')
    [ -n "$live_wine" ] || fail "no process id of services.exe"
    fresh
    put_tag_file "$installed_tags"
    folder_of() { dirname "$(tag_file "$1")"; }
    for left in "$(folder_of "$work/linux/c")/.ScrivletINI.xml.$ended.1.tmp" \
                "$(folder_of "$work/linux/c")/.ScrivletINI.xml.$$.1.tmp" \
                "$(folder_of "$wine_c")/.ScrivletINI.xml.4000000.1.tmp" \
                "$(folder_of "$wine_c")/.ScrivletINI.xml.$live_wine.1.tmp"; do
      printf 'a save killed half-way' >"$left"
    done
    # Names of that pattern that no save left: a folder with a file in it, a link and the
    # file it links to. They stay in both hosts.
    for c in "$work/linux/c" "$wine_c"; do
      mkdir -p "$(folder_of "$c")/.ScrivletINI.xml.4000001.1.tmp/precious"
      printf 'precious' >"$(folder_of "$c")/.ScrivletINI.xml.4000001.1.tmp/precious/file"
      printf 'precious' >"$c/elsewhere.txt"
      ln -s "$c/elsewhere.txt" "$(folder_of "$c")/.ScrivletINI.xml.4000001.2.tmp"
    done
    session customize --set Param=@param
    outputs_alike
    status_is 0
    for c in "$work/linux/c" "$wine_c"; do
      [ "$(cat "$(folder_of "$c")/.ScrivletINI.xml.4000001.1.tmp/precious/file")" = precious ] &&
        [ -L "$(folder_of "$c")/.ScrivletINI.xml.4000001.2.tmp" ] && [ "$(cat "$c/elsewhere.txt")" = precious ] ||
        fail "in $c, what no save left was removed: $(ls -laR "$(folder_of "$c")" | tr '\n' ' '; cat "$c/elsewhere.txt")"
    done
    [ ! -e "$(folder_of "$work/linux/c")/.ScrivletINI.xml.$ended.1.tmp" ] &&
      [ ! -e "$(folder_of "$wine_c")/.ScrivletINI.xml.4000000.1.tmp" ] ||
      fail "what an ended process left is still there"
    [ -e "$(folder_of "$work/linux/c")/.ScrivletINI.xml.$$.1.tmp" ] &&
      [ -e "$(folder_of "$wine_c")/.ScrivletINI.xml.$live_wine.1.tmp" ] ||
      fail "what a running process left was removed"
    same "$(tag_file "$work/linux/c")" "$(tag_file "$wine_c")" "tag files"
    ;;

  trace-file-special)
    # A FIFO, and a link to /dev/null, as the trace file: every trace line fails at once as
    # a folder in its place makes it fail (the Scripting Runtime itself would write into
    # either and lose the lines).
    fresh
    put_tag_file "$installed_tags"
    script "connect" "shutdown" "disconnect"
    for row in fifo dev-null; do
      echo "row: $row"
      rm -f "$work/linux/c/AddInLog.txt" "$wine_c/AddInLog.txt"
      for c in "$work/linux/c" "$wine_c"; do
        if [ "$row" = fifo ]; then mkfifo "$c/AddInLog.txt"; else ln -s /dev/null "$c/AddInLog.txt"; fi
      done
      session run session.txt
      outputs_alike
      status_is 1
      err_in_order "$box" "Method: save()     Message: Error: Permission denied" "$(not_saved_box "Permission denied")" \
        "studio: session.txt:2: BeforeApplicationShutDown failed: error 70 from Scrivlet: $(not_saved "Permission denied")"
      tag_file_kept "$installed_tags" "$row"
    done
    ;;

  *)
    fail "no case $1"
    ;;
esac
echo "ok: $1"
