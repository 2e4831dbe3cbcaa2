#!/usr/bin/env bash
# The cross build of Scrivlet.dll with CMake's default generator (Unix Makefiles), as the
# manual's shorter command makes it, in a fresh folder: make orders the targets only by
# the dependencies the build names, where Ninja also follows the files.
#   makefile_build.sh CMAKE SOURCE WORK
set -euo pipefail
cmake=$1 source=$2 work=$3
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
"$cmake" -S "$source" -B "$work" --toolchain "$source/cmake/mingw-w64-i686.cmake" >/dev/null
grep -qx 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$work/CMakeCache.txt" || {
  echo "FAIL: the default generator is not Unix Makefiles here" >&2
  exit 1
}
"$cmake" --build "$work" -j 4 --target Scrivlet >/dev/null
[ -s "$work/platform/win32/Scrivlet.dll" ] || { echo "FAIL: no Scrivlet.dll" >&2; exit 1; }
echo "ok: Scrivlet.dll built by make"
