#!/bin/bash
# The test command: sets up the machine, builds the DLL for 32-bit Windows and
# the portable core natively, and runs every test (Wine-run and native) in one
# CTest run. Extra arguments go to ctest (for example -R Version).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash tools/setup.sh

jobs=$(nproc)
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$jobs"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"

# One CTest run over both builds, so that one summary closes the output.
cat > build/CTestTestfile.cmake <<'CT'
subdirs("mingw")
subdirs("native")
CT

export QV_WINEPREFIX="$root/build/mingw/wineprefix"
run_tests() {
  # One idle Wine process for the whole run keeps the desktop process from
  # being started and stopped around every GUI test.
  build/mingw/wine-run.sh cmd.exe /c "ping -n 900 127.0.0.1 >nul" </dev/null >/dev/null 2>&1 &
  local keeper=$!
  # The desktop process starts with the first window; start it here, on
  # /dev/null, so that it never holds the pipe of the test that would start it.
  build/mingw/wine-run.sh build/mingw/bin/desktop_warmup.exe </dev/null >/dev/null 2>&1 || true
  local rc=0
  ctest --test-dir build -j "$jobs" --output-on-failure "$@" || rc=$?
  kill "$keeper" 2>/dev/null || true
  WINEPREFIX="$QV_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  return $rc
}
export -f run_tests
tools/with-display.sh bash -c 'run_tests "$@"' run_tests "$@"
