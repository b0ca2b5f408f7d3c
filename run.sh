#!/usr/bin/env bash
# Installs what is missing, builds OKTU (Release) and starts the window.
# --demo: also starts the module simulator, lists its port in the window and opens the demo
# engine sound with its track ends set.
set -euo pipefail
cd "$(dirname "$0")"

demo=0
for arg in "$@"; do
  case "$arg" in
    --demo) demo=1 ;;
    *) echo "usage: ./run.sh [--demo]" >&2; exit 2 ;;
  esac
done

./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DOKTU_BENCH=OFF >/dev/null
# Only what it starts: the tests and benchmarks are built by ./test.sh.
cmake --build build-release -j "$(nproc)" --target oktu oktu-module-sim oktu-cli

if [ "$demo" -eq 0 ]; then
  exec ./build-release/app/oktu
fi

flash=${OKTU_DEMO_FLASH:-$PWD/build-release/demo-flash.bin}
portfile=$(mktemp)
./build-release/tools/module-sim/oktu-module-sim --flash "$flash" >"$portfile" &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$portfile"' EXIT
for _ in $(seq 50); do
  [ -s "$portfile" ] && break
  sleep 0.1
done
port=$(head -n 1 "$portfile")
if [ -z "$port" ]; then
  echo "The module simulator did not start." >&2
  exit 1
fi
echo "Module simulator on $port (flash kept in $flash)"
OKTU_DEMO=1 OKTU_EXTRA_PORTS="$port${OKTU_EXTRA_PORTS:+:$OKTU_EXTRA_PORTS}" \
  ./build-release/app/oktu
