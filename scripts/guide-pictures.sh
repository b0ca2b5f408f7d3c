#!/usr/bin/env bash
# Makes the user guide's pictures (app/guide/pictures/) with the program itself: the window
# offscreen, driven from the demo sound to a programmed module on the module simulator, and the
# command-line tool's output against the same simulator, rendered as a terminal shows it.
# Usage: scripts/guide-pictures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
out=app/guide/pictures
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j 2 --target guide-pictures oktu-cli oktu-module-sim

pictures=$build/tests/app/guide-pictures
cli=$build/tools/cli/oktu-cli
sim=$build/tools/module-sim/oktu-module-sim
work=$(mktemp -d)
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$sim" --flash "$work/flash.bin" >"$work/port" &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/port" ] && break
  sleep 0.1
done
port=$(head -n 1 "$work/port")
if [ -z "$port" ]; then
  echo "The module simulator did not start." >&2
  exit 1
fi

mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
"$pictures" --window "$out" --port "$port"

# The command-line tool: the demo written, an image built, programmed with its progress line (on
# a terminal of its own, as a user sees it), and the doctor on a port that is not there.
(cd "$work" && "$OLDPWD/$cli" demo demo.wav --labels demo.txt >/dev/null)
(cd "$work" && "$OLDPWD/$cli" build --sound demo.wav --labels demo.txt -o demo.bin 2>&1) |
  "$pictures" --terminal "$out/cli-build.png" "oktu-cli build --sound demo.wav --labels demo.txt -o demo.bin"
(cd "$work" && script -qec "$OLDPWD/$cli program demo.bin --port $port" /dev/null) |
  "$pictures" --terminal "$out/cli-program.png" "oktu-cli program demo.bin --port $port"
("$cli" doctor /dev/ttyUSB7 2>&1 || true) |
  "$pictures" --terminal "$out/doctor.png" "oktu-cli doctor /dev/ttyUSB7"
ls -l "$out"
