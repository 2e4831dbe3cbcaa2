#!/usr/bin/env bash
# Readies the Wine tests' prefix for studio.exe: registers Scrivlet.dll (which also lists it
# among Developer Studio's add-ins) and gives studio.exe a virtual desktop of its own with
# Wine's null display driver, so that the add-in's message boxes and dialog exist without an
# X display. (The prefix's own desktop has no display: there a message box returns at once.)
# The desktop lasts until the prefix's wine server is ended.
#   host_desktop.sh WINE DLL STUDIO_EXE
set -euo pipefail
wine=$1 dll=$2 studio_exe=$3
: "${WINEPREFIX:?}"
desktop=ScrivletStudio
probe=$(mktemp -d)
probe_c="$WINEPREFIX/drive_c/Scrivlet desktop probe"
trap 'rm -rf "$probe" "$probe_c" "$WINEPREFIX/drive_c/AddInLog.txt"' EXIT

# The wine server that the first call starts stays while the desktop does: it must not hold
# this test's output open, so no call here hands it more than /dev/null or a file.
"$wine" reg add 'HKCU\Software\Wine\AppDefaults\studio.exe\Explorer' /v Desktop /d "$desktop" /f \
  </dev/null >/dev/null 2>&1
# A virtual desktop closes when the last program on it ends: Notepad keeps it open.
setsid "$wine" explorer "/desktop=$desktop,800x600,null" notepad.exe </dev/null >/dev/null 2>&1 &
"$wine" winepath -w "$dll" </dev/null >"$probe/dll" 2>/dev/null
"$wine" regsvr32 /s "$(cat "$probe/dll")" </dev/null >/dev/null 2>&1

# Ready once the add-in's message box shows: a connection that finds no tag file.
mkdir -p "$probe_c/Bin"
printf 'bool func(int nF, int nS);\n' >"$probe/probe.cpp"
for attempt in $(seq 1 60); do
  (cd "$probe" && "$wine" "$studio_exe" --ide-path 'C:\Scrivlet desktop probe\Bin' \
    document probe.cpp --line 1 </dev/null >"$probe/out" 2>"$probe/err") || true
  if grep -qx 'Message box: Scrivlet' "$probe/err"; then
    echo "studio.exe's desktop is ready (attempt $attempt)"
    exit 0
  fi
  sleep 1
done
echo "studio.exe's windows do not show on the desktop $desktop:" >&2
cat "$probe/err" >&2
exit 1
