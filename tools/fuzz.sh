#!/bin/bash
# Runs every fuzz target of the native build side by side for SECONDS seconds
# (default 60) and prints, per target, its executions, executions per second,
# coverage (libFuzzer's cov and ft) and crashes. Each target runs as its test
# does (same corpus folders, dictionary and artifact folder in the build), only
# for longer. Exits non-zero when any target crashed or failed a check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-60}
case "$seconds" in '' | *[!0-9]*) echo "usage: tools/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac

bash tools/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)"

# The targets' command lines, from their tests.
mapfile -t lines < <(ctest --test-dir build/native -L fuzz --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    print("\t".join([test["name"]] + test["command"]))')
[ ${#lines[@]} -gt 0 ] || { echo "fuzz: no fuzz targets in build/native" >&2; exit 1; }

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
names=()
for line in "${lines[@]}"; do
  IFS=$'\t' read -r -a parts <<<"$line"
  name=${parts[0]}
  command=()
  for arg in "${parts[@]:1}"; do
    case "$arg" in -max_total_time=*) arg="-max_total_time=$seconds" ;; esac
    command+=("$arg")
  done
  # Artifacts of this run only count as its crashes.
  artifacts=$(printf '%s\n' "${command[@]}" | sed -n 's/^-artifact_prefix=//p')
  rm -f "$artifacts"crash-* "$artifacts"leak-* "$artifacts"timeout-* "$artifacts"oom-* "$artifacts"slow-unit-*
  "${command[@]}" >"$logs/$name.log" 2>&1 </dev/null &
  pids+=($!)
  names+=("$name")
  echo "$artifacts" >"$logs/$name.artifacts"
done

status=0
printf '%-26s %12s %10s %8s %8s %8s\n' target executions exec/s cov ft crashes
for i in "${!names[@]}"; do
  name=${names[$i]}
  rc=0
  wait "${pids[$i]}" || rc=$?
  log="$logs/$name.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  crashes=$(ls "$(cat "$logs/$name.artifacts")" 2>/dev/null | grep -cE '^(crash|leak|timeout|oom)-' || true)
  [ "$rc" -ne 0 ] && [ "$crashes" -eq 0 ] && crashes=1
  printf '%-26s %12s %10s %8s %8s %8s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "$crashes"
  if [ "$rc" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    status=1
    echo "fuzz: $name failed (exit $rc); its output:" >&2
    grep -E 'ERROR|SUMMARY|Test unit written|^    #[0-9]+ .* in (core|LLVMFuzzer)' "$log" | head -20 >&2 || true
  fi
done
exit $status
