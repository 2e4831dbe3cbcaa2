#!/usr/bin/env bash
# Creates the 32-bit Wine prefix of one test run afresh: PREFIX is removed first, with the
# wine server of a prefix left from an earlier run.
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix WINEARCH=win32
if [ -d "$prefix" ]; then
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
fi
wineboot -i >/dev/null 2>&1
wineserver -w
test -f "$prefix/system.reg"
