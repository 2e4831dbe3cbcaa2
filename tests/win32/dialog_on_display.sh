#!/usr/bin/env bash
# Runs COMMAND under Wine on a display of its own (Xvfb, 1024x768 in true colour), in the
# Wine tests' prefix, for the tests of the Customize Doc Tags window. A wine server that
# started without a display cannot show windows on one: the one of earlier headless runs is
# waited for first, and this run's server is ended before Xvfb goes. For these tests only,
# the prefix gives "Courier" a fixed-pitch face and leaves windows unmanaged (there is no
# window manager to wait for); Wine's Marlett (fonts-wine), which draws the caption's close
# box, goes into its fonts folder, where this Wine looks for TrueType fonts.
#   dialog_on_display.sh COMMAND...
set -euo pipefail
: "${WINEPREFIX:?}"

# Bounded: a server kept alive by a process of its own would be waited for for ever.
server_gone() { timeout 120 wineserver -w || wineserver -k; }

server_gone
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Courier /d 'DejaVu Sans Mono' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
server_gone

xvfb-run -a -s "-screen 0 1024x768x24" \
  bash -c 'status=0; "$@" || status=$?; wineserver -k || true; exit $status' on-display "$@"
