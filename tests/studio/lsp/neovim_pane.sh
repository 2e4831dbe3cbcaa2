#!/usr/bin/env bash
# Neovim in a tmux pane (a terminal, not headless) sets a tag through the language server
# and quits at once (neovim_quit.lua): Neovim sends `shutdown` and is gone milliseconds
# later, and the pane's hang-up reaches the server while it saves. The tag must be in the
# tag file once the server has gone, and, where the host can take the hang-up (`studio
# lsp`; Wine ends `studio.exe` at once), the shutdown's save must have run to its end.
#   neovim_pane.sh DRIVER NVIM TMUX SERVER...   (SERVER: studio, or wine studio.exe, with
#                                               $WINE_DRIVE_C the prefix's drive C)
set -euo pipefail
driver=$1 nvim=$2 tmux=$3
shift 3
. "$(dirname "$0")/editor_support.sh"

drive_c=${WINE_DRIVE_C:-$work/c}
ide_folder="Scrivlet neovim pane"
trap 'rm -rf "$work"; [ -z "${WINE_DRIVE_C:-}" ] || rm -rf "$WINE_DRIVE_C/$ide_folder"' EXIT
options=(-q --ide-path "C:\\$ide_folder")
[ -n "${WINE_DRIVE_C:-}" ] || options+=(--drive-c "$drive_c")
rm -f "$drive_c/AddInLog.txt"
mkdir -p "$work/editor"
printf 'int clamp(int nValue, int nLow, int nHigh);\n' >"$work/editor/clamp.cpp"
{
  echo '#!/bin/sh'
  echo "echo \$\$ >'$work/server.pid'"
  printf 'exec'
  printf ' %q' "$@" "${options[@]}" lsp
  echo
} >"$work/server"
chmod +x "$work/server"
value='@param from Neovim'

socket=scrivlet-pane-$$
"$tmux" -L "$socket" -f /dev/null new-session -d -x 100 -y 30 \
  "cd '$work/editor' && SERVER='$work/server' FILE='$work/editor/clamp.cpp' VALUE='$value' REPORT='$work/report' \
   '$nvim' -u NONE -i NONE -n --cmd 'set noswapfile' -c 'luafile $driver'"
# The pane closes with Neovim, and the tmux server with its last pane.
for _ in $(seq 1 1200); do
  "$tmux" -L "$socket" has-session 2>/dev/null || break
  sleep 0.1
done
if "$tmux" -L "$socket" has-session 2>/dev/null; then
  "$tmux" -L "$socket" kill-server
  fail "Neovim did not quit within two minutes"
fi
reported "customized: yes"
server=$(cat "$work/server.pid")
server_ends_after "$server" Neovim
grep -qF "Val=\"$value\"" "$drive_c/$ide_folder/ScrivletINI.xml" || fail "the tag file lacks Param's value"
if [ -z "${WINE_DRIVE_C:-}" ]; then
  trace_ends_with_the_save "$drive_c/AddInLog.txt" "the shutdown's save did not run to its end"
fi
echo "ok: Neovim in a pane quit at once, and the tag it set is saved"
