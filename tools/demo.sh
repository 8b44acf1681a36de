#!/bin/bash
# The demo: one whole update, end to end, on this machine.
#
#   bash tools/demo.sh
#
# Sets up the machine, builds the mingw preset, starts a loopback update server
# that offers the sample installer as setup.exe, runs the sample host under
# Wine (on a private Xvfb when there is no display), waits for the update
# window, screenshots it (build/demo/offer.png), chooses "Update Now",
# screenshots the download (build/demo/download.png), waits for the host to
# end and checks that the installer ran (installed.txt with its parameters).
# Every wait is bounded; everything it starts is stopped on the way out. Exit
# code 0 when the whole road was travelled. QV_DEMO_BUILD names another build
# folder of the mingw preset (default build/mingw).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

build="$root/${QV_DEMO_BUILD:-build/mingw}"
if [ -z "${QV_DEMO_STAGE:-}" ]; then
  bash tools/setup.sh
  cmake --preset mingw -B "$build" >/dev/null
  cmake --build "$build" -j "$(nproc)"
  export QV_DEMO_STAGE=run
  exec tools/with-display.sh bash "$0" "$@"
fi

out="$root/build/demo"
bin="$build/bin"
wine_run="$build/wine-run.sh"
# A prefix of the demo's own, so that stopping its Wine touches no test run.
export QV_WINEPREFIX="$out/wineprefix"
mkdir -p "$out"
rm -rf "$out/files" "$out"/*.png "$out"/*.log "$out/port"
mkdir -p "$out/files"

say() { echo "demo: $*"; }
fail() {
  say "FAILED: $*"
  exit 1
}

server_pid=""
host_pid=""
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  WINEPREFIX="$QV_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  [ -n "$server_pid" ] && wait "$server_pid" 2>/dev/null || true
}
trap cleanup EXIT

for f in sample_host.exe sample_host.ini qvUpgrade.dll QvDownload.dll sample_installer.exe demo_probe.exe; do
  [ -f "$bin/$f" ] || fail "missing $bin/$f"
done

# probe SECONDS ARGS...: runs the window helper under Wine, bounded from
# outside too (the first Wine start may also make the prefix).
probe() {
  local seconds=$1
  shift
  timeout "$seconds" "$wine_run" "$bin/demo_probe.exe" "$@" </dev/null 2>/dev/null | tr -d '\r'
}

# Screenshot of the window at "left top width height" (the whole screen when
# the rectangle is unknown).
shot() {
  local file=$1 rect=${2:-}
  if [ -n "$rect" ]; then
    read -r x y w h <<<"$rect"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$file" 2>/dev/null || true
  else
    import -window root "$file" 2>/dev/null || true
  fi
  [ -s "$file" ] && say "screenshot $file" || say "no screenshot $file"
}

# The installer, made big enough for the progress bar to move, and served
# slowly enough for the download view to be seen. Bytes past a program's
# image are never loaded, so the padding changes nothing when it runs.
cp "$bin/sample_installer.exe" "$out/files/setup.exe"
head -c $((2 * 1024 * 1024)) /dev/zero >>"$out/files/setup.exe"

python3 tools/demo_paced_server.py --pace-seconds 5 --files "$out/files" --port 0 \
  --port-file "$out/port" --seconds 600 >"$out/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$out/port" ] && break
  sleep 0.1
done
[ -s "$out/port" ] || fail "the demo server did not start (see $out/server.log)"
port=$(cat "$out/port")
url="http://127.0.0.1:$port/update.json"
say "update server at $url"

# The installer writes installed.txt beside itself, in the download folder
# under the prefix's temporary directory: start without an old one.
[ -d "$QV_WINEPREFIX/drive_c" ] && find "$QV_WINEPREFIX/drive_c" -name installed.txt -delete 2>/dev/null || true

"$wine_run" "$bin/sample_host.exe" "$url" </dev/null >"$out/host.log" 2>&1 &
host_pid=$!
say "sample host started"

offer=$(probe 150 wait TfrmKorvaUpdate 90 | tail -n 1) || true
[ -n "$offer" ] || fail "no update window within 90 s"
say "update window at $offer (left top width height)"
sleep 0.5  # lets it finish painting
shot "$out/offer.png" "$offer"

# "Update Now" lies centred at the bottom of the offer view.
read -r _ _ w h <<<"$offer"
probe 60 click TfrmKorvaUpdate $((w / 2)) $((h - 48)) >/dev/null || fail "could not click the window"
say "chose Update Now"

download=$(probe 60 wait TfrmKorvaUpdate 20 380 200 | tail -n 1) || true
if [ -n "$download" ]; then
  say "download view at $download"
  sleep 1.5  # some way into the download
  shot "$out/download.png" "$download"
else
  say "no download view within 20 s"
fi

for _ in $(seq 600); do
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$host_pid" 2>/dev/null; then
  shot "$out/stuck.png"
  fail "the host is still running 60 s after Update Now (screenshot $out/stuck.png)"
fi
host_rc=0
wait "$host_pid" || host_rc=$?
host_pid=""
say "host exit code $host_rc"

installed=""
for _ in $(seq 200); do
  installed=$(find "$QV_WINEPREFIX/drive_c" -name installed.txt 2>/dev/null | head -n 1)
  [ -n "$installed" ] && break
  sleep 0.1
done
[ -n "$installed" ] || fail "the installer left no installed.txt"
say "installer ran: $installed"
sed 's/^/demo:   /' "$installed"

[ "$host_rc" -eq 0 ] || fail "host exit code $host_rc, 0 expected"
grep -q "^parameters: /demo" "$installed" || fail "the installer did not get the parameters /demo"
say "OK"
