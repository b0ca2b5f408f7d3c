#!/usr/bin/env bash
# Installs what is missing, builds OKTU, and runs every test headless: once as built, once under
# ASan+UBSan; then runs every fuzz target for a short while (clang and libFuzzer).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

echo "== Build and test (RelWithDebInfo) =="
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== Build and test (AddressSanitizer + UndefinedBehaviorSanitizer) =="
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DOKTU_SANITIZE=ON

echo "== Fuzz targets (clang, libFuzzer, ASan+UBSan), ${OKTU_FUZZ_SECONDS:-20} s each =="
if command -v clang++ >/dev/null || command -v clang++-14 >/dev/null; then
  ./fuzz/fuzz.sh smoke "${OKTU_FUZZ_SECONDS:-20}"
else
  echo "clang++ not available: fuzz step skipped"
fi
