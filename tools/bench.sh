#!/bin/bash
# Builds and runs the benchmarks under Wine; they print their figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$(nproc)" --target export_bench
cd build/mingw/bin
"$root/tools/with-display.sh" "$root/build/mingw/wine-run.sh" export_bench.exe "$@"
