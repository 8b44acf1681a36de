#!/bin/bash
# Builds the benchmarks and runs them under Wine. One run prints every figure
# beside the bare peer or the limit it is measured against: the export, the
# fetch and the download over loopback, the reply handler, the host loop's
# longest gap and the memory of one check, and the shipped DLLs' sizes and
# imports. Extra arguments: a number of rounds for the export (default 100).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$(nproc)" --target export_bench check_bench transfer_bench reply_bench
bin="$root/build/mingw/bin"

echo "== the shipped DLLs"
for dll in qvUpgrade.dll QvDownload.dll; do
  imports=$(i686-w64-mingw32-objdump -p "$bin/$dll" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | paste -sd' ')
  printf '  %-15s %9d bytes; imports: %s\n' "$dll" "$(stat -c %s "$bin/$dll")" "$imports"
done

cd "$bin"
# Wine is stopped before the display it runs on.
export QV_WINEPREFIX="$root/build/mingw/wineprefix"
"$root/tools/with-display.sh" bash -c '
  run="$0"
  rc=0
  echo "== the export"
  "$run" export_bench.exe "$@" || rc=$?
  echo "== the transfers"
  "$run" transfer_bench.exe || rc=$?
  echo "== the reply handler"
  "$run" reply_bench.exe || rc=$?
  echo "== one check in a fresh host process: the host loop and private bytes"
  for c in small offer large flat deep stalled; do "$run" check_bench.exe "$c" || rc=$?; done
  WINEPREFIX="$QV_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  exit $rc' "$root/build/mingw/wine-run.sh" "$@"
