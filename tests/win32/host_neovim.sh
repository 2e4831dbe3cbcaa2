#!/usr/bin/env bash
# Neovim's own LSP client, headless, with `studio lsp` and with `wine studio.exe lsp` and the
# real Scrivlet.dll: the same person's session (tests/studio/lsp/neovim_driver.lua: a code
# action picked, undone and redone, a tag set, a second code action) through each host
# must leave the same files, the same report of what Neovim saw, the same trace file and
# the same tag file.
#   host_neovim.sh DRIVER NVIM
set -euo pipefail
. "$(dirname "$0")/host_session_support.sh"
: "${EXAMPLES:?}"
driver=$1 nvim=$2

header=$(ls /usr/include/c++/*/bits/stl_algobase.h | head -1)
line_b=$(grep -n 'max(const _Tp& __a, const _Tp& __b)$' "$header" | head -1 | cut -d: -f1)
[ -n "$line_b" ] || fail "no method max in $header"
fresh "$EXAMPLES/clamp.cpp" "$header"

# The server commands Neovim starts. studio.exe's drive C is the prefix's own: the
# driver's --drive-c is left out there.
cat >"$work/studio" <<EOF
#!/bin/sh
exec "$STUDIO" --ide-path '$ide_path' "\$@"
EOF
cat >"$work/studio_exe" <<EOF
#!/bin/sh
[ "\$1" = --drive-c ] && shift 2
exec wine "$STUDIO_EXE" --ide-path '$ide_path' "\$@"
EOF
chmod +x "$work/studio" "$work/studio_exe"

for host in linux wine; do
  server=$work/studio
  [ "$host" = wine ] && server=$work/studio_exe
  status=0
  (cd "$work/$host" && STUDIO=$server DRIVE_C=$work/linux/c FILE_A=$work/$host/clamp.cpp LINE_A=6 \
    FILE_B=$work/$host/stl_algobase.h LINE_B=$line_b REPORT=$work/$host.report \
    timeout "$run_limit" "$nvim" --headless -u NONE -i NONE -n --cmd 'set noswapfile' -c "luafile $driver" \
    </dev/null >"$work/$host.nvim" 2>&1) || status=$?
  if [ "$status" != 0 ]; then
    cat "$work/$host.nvim" "$work/$host.report" >&2 || true
    fail "$host: Neovim ended with status $status"
  fi
done
same "$work/linux.report" "$work/wine.report" "Neovim's reports"
same "$work/linux/clamp.cpp" "$work/wine/clamp.cpp" "the documented clamp.cpp"
same "$work/linux/stl_algobase.h" "$work/wine/stl_algobase.h" "the documented stl_algobase.h"
same "$work/linux/c/AddInLog.txt" "$wine_c/AddInLog.txt" "trace files"
same "$(tag_file "$work/linux/c")" "$(tag_file "$wine_c")" "tag files"
grep -qxF 'server exit status: 0' "$work/wine.report" || fail "studio.exe did not end after shutdown and exit"
grep -qxF 'b lines added: 7' "$work/wine.report" || fail "no second header"
grep -qxF '    @param _Tp& - N.A. ' "$work/wine/stl_algobase.h" || fail "the second header lacks the new tag"
echo "ok: Neovim with studio lsp and with wine studio.exe lsp"
