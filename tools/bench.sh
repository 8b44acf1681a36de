#!/bin/bash
# Builds and runs the benchmarks under Wine; they print their figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$(nproc)" --target export_bench
cd build/mingw/bin
# Wine is stopped before the display it runs on.
export QV_WINEPREFIX="$root/build/mingw/wineprefix"
"$root/tools/with-display.sh" bash -c '
  rc=0
  "$0" export_bench.exe "$@" || rc=$?
  WINEPREFIX="$QV_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  exit $rc' "$root/build/mingw/wine-run.sh" "$@"
