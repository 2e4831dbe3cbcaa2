#!/usr/bin/env bash
# The same session through `studio` (the add-in in-process) and `wine studio.exe` (the real
# Scrivlet.dll through COM) must leave the same bytes behind: exit status, standard output
# and error, documents, trace file and tag file. Each case then checks what the session
# must have done, so that two hosts that are wrong alike do not pass.
#   host_sessions.sh CASE
# Environment: STUDIO (native studio), STUDIO_EXE (studio.exe), WINEPREFIX (a prefix where
# Scrivlet.dll is registered), EXAMPLES (the examples folder), FILES (tests/files: files
# shaped like real code). Drive C of the Linux host is a fresh folder; studio.exe works on
# the prefix's drive_c, whose trace file and IDE folder each case removes first.
set -euo pipefail

. "$(dirname "$0")/host_session_support.sh"
: "${EXAMPLES:?}" "${FILES:?}"

case "$1" in
  connect-first-time)
    # -1 adds the toolbar buttons; 0 and 1 register the commands only. Each connection
    # loads the tag set, and "Scrivlet" runs afterwards.
    for first in -1 0 1; do
      printf 'int a;\n%s\n' "$sample" >"$work/doc.cpp"
      fresh "$work/doc.cpp"
      script "connect first-time $first" "open doc.cpp" "caret 2" "command Scrivlet" "write" \
        "shutdown" "disconnect"
      session run session.txt
      both_alike doc.cpp
      status_is 0
      if [ "$first" = -1 ]; then
        err_has "Toolbar button added: Scrivlet"
        err_has "Toolbar button added: CustomizeDoc"
      else
        err_lacks "Toolbar button added"
      fi
      trace_has "Method: initTags()     Message: Current tag: DocEnd"
      trace_has "Method: Scrivlet()     Message: starting documenting method"
      grep -qF "$sample_header" "$work/linux/doc.cpp" || fail "first-time $first: no header typed"
    done
    ;;

  connect-cookie-40000)
    # The cookie does not fit 16 bits: OnConnection fails with Overflow after m_app and gApp
    # are set; no command is registered and no tag set is loaded.
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    session --cookie 40000 document doc.cpp --line 1
    both_alike doc.cpp
    status_is 1
    err_has "studio: OnConnection failed: error 6 from Scrivlet: Overflow"
    err_lacks "Toolbar button added"
    trace_lacks "xmlfile: "
    cmp -s "$work/doc.cpp" "$work/linux/doc.cpp" || fail "the document was changed"
    ;;

  document-example)
    fresh "$EXAMPLES/clamp.cpp"
    session document clamp.cpp --line 6
    both_alike clamp.cpp
    status_is 0
    grep -qF 'Parameter: nHigh - N.A. ' "$work/linux/clamp.cpp" || fail "no header for clamp"
    fresh "$EXAMPLES/clamp.cpp"
    session document clamp.cpp --line 6 --stdout
    both_alike clamp.cpp
    status_is 0
    cmp -s "$EXAMPLES/clamp.cpp" "$work/wine/clamp.cpp" || fail "--stdout changed the file"
    grep -qF 'Parameter: nHigh - N.A. ' "$work/wine.out" || fail "no header on standard output"
    ;;

  document-sample)
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    session document doc.cpp --line 1
    both_alike doc.cpp
    status_is 0
    [ "$(cat "$work/linux/doc.cpp")" = "$sample_header
$sample" ] || fail "the sample is not documented as expected"
    ;;

  run-reconnect)
    # Disconnect and connect again without shutting down: a new Commands object, the
    # commands registered again, the tag set loaded afresh; the second command documents
    # the second method.
    printf '%s\n\n%s\n' "$sample" 'int twice(int nX);' >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    script "connect" "open doc.cpp" "caret 1" "command Scrivlet" "disconnect" \
      "connect" "caret 10" "command Scrivlet" "write" "shutdown" "disconnect"
    session run session.txt
    both_alike doc.cpp
    status_is 0
    [ "$(grep -c 'Message: staring to load tags' "$work/linux/c/AddInLog.txt")" = 2 ] ||
      fail "the tag set was not loaded at each connection"
    grep -qF 'Parameter: nX - N.A. ' "$work/linux/doc.cpp" || fail "no header after reconnecting"
    grep -qF 'Parameter: nF - N.A. ' "$work/linux/doc.cpp" || fail "no header before reconnecting"
    ;;

  trace-file-unwritable)
    # A folder named AddInLog.txt in drive C: the tag file cannot be loaded (its message box),
    # and "Scrivlet" shows its first line, then fails; nothing is typed.
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    mkdir "$work/linux/c/AddInLog.txt" "$wine_c/AddInLog.txt"
    session document doc.cpp --line 1
    # The trace file is a folder in both drive Cs: what else the hosts leave is compared.
    same "$work/linux.status" "$work/wine.status" "exit statuses"
    same "$work/linux.out" "$work/wine.out" "standard outputs"
    same "$work/linux.err" "$work/wine.err" "standard errors"
    same "$work/linux/doc.cpp" "$work/wine/doc.cpp" "documents"
    status_is 1
    err_has "studio: command Scrivlet failed: error 70 from Scrivlet: Permission denied"
    for host in linux wine; do
      grep -qxF 'Message box: Scrivlet' "$work/$host.err" || fail "$host: no tag file message box"
      grep -qxF 'Method: Scrivlet()     Message: starting documenting method' "$work/$host.err" ||
        fail "$host: no first line of Scrivlet"
      grep -q '^studio: command Scrivlet failed: error ' "$work/$host.err" ||
        fail "$host: the command did not fail"
      ! grep -qF 'Method: documentCurrentMethod()' "$work/$host.err" || fail "$host: went on"
    done
    cmp -s "$work/doc.cpp" "$work/linux/doc.cpp" || fail "something was typed"
    ;;

  drive-c)
    # studio.exe works on the system's drive C: --drive-c may name its root (here by the
    # prefix's Unix path), and nothing else.
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    status=0
    (cd "$work/wine" && wine "$STUDIO_EXE" --drive-c "$work" --ide-path "$ide_path" document \
      doc.cpp --line 1 </dev/null >"$work/wine.out" 2>"$work/wine.err") || status=$?
    [ "$status" = 2 ] || fail "a --drive-c that is not C: was not refused (status $status)"
    grep -qF "is not its root" "$work/wine.err" || fail "no clear message for --drive-c"
    [ ! -e "$wine_c/AddInLog.txt" ] || fail "the refused session traced"
    (cd "$work/wine" && wine "$STUDIO_EXE" --drive-c "$wine_c" --ide-path "$ide_path" document \
      doc.cpp --line 1 </dev/null >"$work/wine.out" 2>"$work/wine.err") || fail "the prefix's drive_c was refused"
    [ -e "$wine_c/AddInLog.txt" ] || fail "no trace file in C:"
    ;;

  ide-path)
    # The first run installs: the IDE folder with the installed tag file, first-time -1 (the
    # toolbar buttons); the next run connects with 0.
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    session document doc.cpp --line 1
    both_alike doc.cpp
    err_has "Toolbar button added: Scrivlet"
    [ -e "$(tag_file "$wine_c")" ] || fail "studio.exe did not install the tag file"
    session document doc.cpp --line 8
    both_alike doc.cpp
    status_is 0
    err_lacks "Toolbar button added"
    ;;

  customize)
    # The add-in's own dialog on studio.exe's desktop: two values typed, the preview printed,
    # OK; the shutdown saves them, and the next document session types them.
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    session customize --set Param=@param --set RetVal=@return
    both_alike
    status_is 0
    preview=$'/*\r\n@param nF \r\n\r\n@param nS \r\n\r\n@return bool \r\n\r\n*/\r\nbool func(int nF, int nS);\r\n'
    cmp -s <(printf '%s' "$preview") "$work/wine.out" || fail "not the preview of the typed values"
    session document doc.cpp --line 1
    both_alike doc.cpp
    grep -qxF '@param nF - N.A. ' "$work/wine/doc.cpp" || fail "the typed tag was not used"
    ;;

  parser-exact)
    # The exact reader, stored with the tags by customize --parser exact: the DLL reads the
    # tag file's setting and names "const char* p" as "p"; --parser heuristic overrides it
    # for one run, and leaves the stored setting alone.
    printf 'int f(const char* p, std::vector<int> v);\n' >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    session -q customize --parser exact
    both_alike
    status_is 0
    grep -qF '<Tags Parser="exact">' "$(tag_file "$work/linux/c")" || fail "the setting was not stored"
    session -q document doc.cpp --line 1
    both_alike doc.cpp
    status_is 0
    grep -qxF 'Parameter: p - N.A. ' "$work/wine/doc.cpp" || fail "not the exact reader's header"
    grep -qxF 'Return Value: int - N.A. ' "$work/wine/doc.cpp" || fail "not the exact reader's return type"
    printf 'int f(const char* p, std::vector<int> v);\n' >"$work/linux/doc.cpp"
    cp "$work/linux/doc.cpp" "$work/wine/doc.cpp"
    session -q --parser heuristic document doc.cpp --line 1
    both_alike doc.cpp
    grep -qxF 'Parameter: char* - N.A. ' "$work/wine/doc.cpp" || fail "--parser heuristic did not hold for the run"
    grep -qF '<Tags Parser="exact">' "$(tag_file "$wine_c")" || fail "a run's --parser changed the stored setting"
    printf 'return f(x);\n' >"$work/linux/doc.cpp"
    cp "$work/linux/doc.cpp" "$work/wine/doc.cpp"
    session -q document doc.cpp --line 1
    both_alike doc.cpp
    status_is 3
    err_has "studio: no header typed at line 1: 'return' begins a statement, not a method"
    # The language server's initializationOptions over the stored setting: heuristic.
    framed_messages >"$work/session.lsp" <<'PY'
import sys
from lsp_frames import notification, request
uri = "file:///work/f.cpp"
sys.stdout.buffer.write(b"".join([
    request(1, "initialize", {"capabilities": {}, "initializationOptions": {"parser": "heuristic"}}),
    notification("textDocument/didOpen", {"textDocument": {
        "uri": uri, "languageId": "cpp", "version": 1, "text": "int f(const char* p, std::vector<int> v);\r\n"}}),
    request(2, "workspace/executeCommand", {"command": "scrivlet.document", "arguments": [uri, 0]}),
    request(3, "shutdown"),
    notification("exit"),
]))
PY
    session_input=$work/session.lsp session -q lsp
    session_input=
    both_alike
    status_is 0
    grep -qF 'Parameter: char* - N.A. ' "$work/wine.out" || fail "initializationOptions.parser did not hold"
    ;;

  trace-beyond-bmp)
    # A character beyond U+FFFF, a surrogate pair, in the trace: '?' for each of its two
    # units, as Windows' conversion to Windows-1252 writes it, in both hosts' trace files.
    fresh
    session -q customize --set 'Param=@ 😀 x'
    both_alike
    status_is 0
    trace_has "Method: Tag::GetAsXML     Message: Starting Data: Param @ ?? x"
    ;;

  document-files)
    # Files shaped like real code (tests/files): each documented alike by both hosts, and
    # the document is the original with the header's lines put in above the signature's
    # line, each with that line's indentation and break.
    for row in windows_1252_member.cpp:10 windows_1252_member.cpp:12 mixed_breaks.c:3 \
               no_final_break.h:3 comment_names.cpp:4 utf16_member.cpp:4 utf16_odd_length.cpp:4; do
      file=${row%:*} line=${row#*:}
      echo "row: $row"
      fresh "$FILES/$file"
      session -q document "$file" --line "$line"
      both_alike "$file"
      status_is 0
      only_the_header_added "$FILES/$file" "$work/linux/$file" "$line" || fail "$row: not only the header added"
    done
    ;;

  document-nothing-typed)
    # Nothing typed: the file is not rewritten, the reason is the last line, status 3; as
    # a filter the document comes out as it went in.
    printf 'int a;\r\n// %s\r\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    touch -d '2001-01-01' "$work/linux/doc.cpp" "$work/wine/doc.cpp"
    session document doc.cpp --line 2
    both_alike doc.cpp
    status_is 3
    [ "$(tail -n 1 "$work/linux.err")" = "studio: no header typed at line 2: the line starts with a comment: String is not a method, ignore request" ] ||
      fail "not the reason as the last line"
    for host in linux wine; do
      [ "$(date -r "$work/$host/doc.cpp" +%Y)" = 2001 ] || fail "$host: the file was rewritten"
    done
    session_input=$work/doc.cpp session -q document - --line 2
    both_alike
    status_is 3
    cmp -s "$work/doc.cpp" "$work/wine.out" || fail "the filter lost its input"
    ;;

  document-filter)
    # "-" reads standard input and writes the document to standard output.
    fresh
    session_input=$FILES/windows_1252_member.cpp session -q document - --line 10
    both_alike
    status_is 0
    [ ! -s "$work/linux.err" ] || fail "-q left lines on standard error"
    only_the_header_added "$FILES/windows_1252_member.cpp" "$work/wine.out" 10 || fail "not only the header added"
    # studio.exe refuses a drive C other than the system's before the IDE starts: a filter
    # still gives its input back.
    mkdir -p "$work/elsewhere"
    (cd "$work/wine" && wine "$STUDIO_EXE" -q --drive-c "$work/elsewhere" document - --line 10 \
      <"$FILES/windows_1252_member.cpp" >"$work/wine.out" 2>"$work/wine.err") && fail "a refused drive C passed"
    cmp -s "$FILES/windows_1252_member.cpp" "$work/wine.out" || fail "the refused filter did not give its input back"
    grep -qF -- "--drive-c: studio.exe works on the system's drive C" "$work/wine.err" || fail "no reason given"
    ;;

  document-refused)
    # What the file's encoding cannot hold (a tag value typed into a Windows-1252 file), a
    # read-only FILE, and a FIFO as FILE or as a script's write target: each refused at once,
    # with the same words from both hosts, and the file as it was.
    fresh "$FILES/windows_1252_member.cpp"
    session -q customize --set 'Param=// 中'
    status_is 0
    session -q document windows_1252_member.cpp --line 12
    both_alike windows_1252_member.cpp
    status_is 2
    err_has "studio: cannot write 'windows_1252_member.cpp': Windows-1252 cannot hold '中' (U+4E2D), typed at line 14"
    cmp -s "$FILES/windows_1252_member.cpp" "$work/wine/windows_1252_member.cpp" || fail "the refused file changed"
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    chmod 444 "$work/linux/doc.cpp" "$work/wine/doc.cpp"
    session -q document doc.cpp --line 1
    both_alike doc.cpp
    status_is 2
    err_has "studio: cannot write 'doc.cpp': Permission denied"
    chmod 644 "$work/linux/doc.cpp" "$work/wine/doc.cpp"
    mkfifo "$work/linux/pipe.cpp" "$work/wine/pipe.cpp"
    session -q document pipe.cpp --line 1
    both_alike
    status_is 2
    err_has "studio: cannot read 'pipe.cpp': not a file"
    mkdir "$work/linux/folder.cpp" "$work/wine/folder.cpp"
    session -q document folder.cpp --line 1
    both_alike
    status_is 2
    err_has "studio: cannot read 'folder.cpp': not a file"
    script "connect" "open doc.cpp" "write pipe.cpp"
    session -q run session.txt
    both_alike
    status_is 2
    err_has "studio: session.txt:3: cannot write 'pipe.cpp': not a file"
    ;;

  document-link)
    # A link keeps linking; its target is documented and keeps its mode.
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    for host in linux wine; do
      chmod 640 "$work/$host/doc.cpp"
      ln -s doc.cpp "$work/$host/link.cpp"
    done
    session -q document link.cpp --line 1
    both_alike doc.cpp
    status_is 0
    for host in linux wine; do
      [ -L "$work/$host/link.cpp" ] || fail "$host: the link was replaced"
      [ "$(stat -c %a "$work/$host/doc.cpp")" = 640 ] || fail "$host: the mode changed"
    done
    grep -qF 'Parameter: nF - N.A. ' "$work/wine/doc.cpp" || fail "the link's target was not documented"
    ;;

  arguments-locale)
    # Under the POSIX locale Wine hands studio.exe "@ d8- x" for "@ 中 x": studio.exe refuses
    # it in words, saves nothing and gives a filter's input back; studio takes the bytes as
    # they come. Arguments of ASCII alone run as in any locale.
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    LC_ALL=C session -q customize --set 'Param=@ 中 x'
    [ "$(cat "$work/wine.status")" = 2 ] || fail "studio.exe ran with a changed argument: $(cat "$work/wine.status")"
    grep -qxF "studio: the argument 'Param=@ d8- x' is not what was typed: Wine read it in the locale's character set (LC_ALL=C), which cannot hold all of its characters; run studio.exe in a UTF-8 locale (LC_ALL=C.UTF-8)" \
      "$work/wine.err" || fail "studio.exe's words: $(cat "$work/wine.err")"
    [ ! -e "$(tag_file "$wine_c")" ] || ! grep -q 'd8-' "$(tag_file "$wine_c")" || fail "studio.exe saved the changed value"
    status_is 0
    grep -qF 'Val="@ 中 x"' "$(tag_file "$work/linux/c")" || fail "studio did not save the value as typed"
    fresh "$work/doc.cpp"
    session_input=$work/doc.cpp LC_ALL=C session -q document - --line 1 --ide-path 'C:\Bin 中'
    [ "$(cat "$work/wine.status")" = 2 ] || fail "studio.exe's filter ran with a changed argument"
    cmp -s "$work/doc.cpp" "$work/wine.out" || fail "studio.exe's filter did not give its input back"
    fresh "$work/doc.cpp"
    LC_ALL=C session -q document doc.cpp --line 1
    both_alike doc.cpp
    status_is 0
    ;;

  document-screen)
    # The Output window's lines hold the document's text: both hosts show its control
    # characters as escapes on the screen, and the trace files keep them.
    printf 'bool func(int nF, int nS); // \033]0;owned\007\033[2J\r\n' >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    session document doc.cpp --line 1
    both_alike doc.cpp
    status_is 0
    err_has 'Method: extractMethodText()     Message: Initial Line: bool func(int nF, int nS); // \x1B]0;owned\x07\x1B[2J\r\n'
    ! grep -q $'\033' "$work/linux.err" || fail "an escape character reached the screen"
    grep -qF $'\033[2J' "$wine_c/AddInLog.txt" || fail "studio.exe's trace file lost the bytes"
    ;;

  document-owners)
    # Replacing FILE grants no more than the old file did. studio keeps owner, group and
    # mode (root gives another user's file back to that user); studio.exe keeps what Win32
    # can say: the access list, given to the user it runs as, under Wine the owner's and
    # everyone's reading. A file of two names is refused alike by both. Only root may give
    # a file to another user: as any other user, the other user's file is left out.
    printf '%s\n' "$sample" >"$work/doc.cpp"
    fresh "$work/doc.cpp"
    files="m644.cpp m640.cpp"
    if [ "$(id -u)" = 0 ]; then
      files="$files theirs.cpp"
    else
      echo "as root only: another user's file (run as root to try it)"
    fi
    for host in linux wine; do
      for mode in 644 640; do cp "$work/doc.cpp" "$work/$host/m$mode.cpp" && chmod "$mode" "$work/$host/m$mode.cpp"; done
      if [ "$(id -u)" = 0 ]; then
        cp "$work/doc.cpp" "$work/$host/theirs.cpp"
        chown 40001:40002 "$work/$host/theirs.cpp" && chmod 600 "$work/$host/theirs.cpp"
      fi
    done
    for file in $files; do
      session -q document "$file" --line 1
      both_alike "$file"
      status_is 0
      grep -qF 'Parameter: nF - N.A. ' "$work/wine/$file" || fail "$file was not documented"
    done
    if [ "$(id -u)" = 0 ]; then
      [ "$(stat -c '%a %u:%g' "$work/linux/theirs.cpp")" = "600 40001:40002" ] || fail "studio: another user's file changed hands"
      # Its new owner may read and write it, no one else write it, others not read it.
      theirs=$(stat -c %a "$work/wine/theirs.cpp")
      [ $(( 0$theirs & 0600 )) -eq $(( 0600 )) ] && [ $(( 0$theirs & 0137 )) -eq 0 ] ||
        fail "studio.exe: another user's private file became $theirs"
    fi
    [ "$(stat -c %a "$work/linux/m640.cpp")" = 640 ] || fail "studio: the mode changed"
    for mode in 644 640; do
      [ "$(stat -c %a "$work/wine/m$mode.cpp")" = "$mode" ] || fail "studio.exe: $mode became $(stat -c %a "$work/wine/m$mode.cpp")"
    done
    for host in linux wine; do ln "$work/$host/doc.cpp" "$work/$host/second.cpp"; done
    session -q document doc.cpp --line 1
    both_alike doc.cpp second.cpp
    status_is 2
    err_has "studio: cannot write 'doc.cpp': it has 2 names (hard links), which a new file in its place would part; nothing was written"
    ;;

  lsp-session)
    # One recorded editor session with the language server (lsp_session.py): two code
    # actions picked, tags typed, bad messages among them. Every message of the server, the
    # Output window on standard error, the trace file and the tag file alike in both hosts.
    fresh
    session_py="$(dirname "$0")/lsp_session.py"
    python3 "$session_py" record "$EXAMPLES/clamp.cpp" >"$work/session.lsp"
    session_input=$work/session.lsp session lsp
    both_alike
    status_is 0
    python3 "$session_py" check "$EXAMPLES/clamp.cpp" <"$work/linux.out" || fail "the server's answers"
    trace_has "Method: Tag::GetAsXML     Message: Starting Data: Param @param"
    grep -qF 'Val="@return"' "$(tag_file "$work/linux/c")" || fail "the tags were not saved"
    # An IDE folder without a tag file: the add-in's message box reaches the editor.
    fresh
    mkdir -p "$work/linux/c/Scrivlet host tests/Bin" "$wine_c/Scrivlet host tests/Bin"
    python3 "$session_py" record-bare >"$work/session.lsp"
    session_input=$work/session.lsp session lsp
    both_alike
    status_is 0
    grep -qF '"method":"window/showMessage","params":{"type":3,"message":"Scrivlet: ' "$work/linux.out" ||
      fail "no message box shown"
    ;;

  *)
    fail "no case $1"
    ;;
esac
echo "ok: $1"
