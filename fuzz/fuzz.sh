#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/), makes their seed corpus, and runs them.
#   fuzz/fuzz.sh smoke [SECONDS]        every target for SECONDS (default 20) each; fails on a finding
#   fuzz/fuzz.sh run TARGET [SECONDS]   one target for SECONDS (default 600), its corpus kept
#   fuzz/fuzz.sh list                   the targets' names
# A finding is written to build-fuzz/findings/; replay it with build-fuzz/fuzz/TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
work=$build/fuzz-work
seeds=

find_clang() {
  for cxx in clang++ clang++-14; do
    if command -v "$cxx" >/dev/null; then
      echo "$cxx"
      return
    fi
  done
}

build_targets() {
  local cxx
  cxx=$(find_clang)
  if [ -z "$cxx" ]; then
    echo "clang++ not found: run scripts/install-deps.sh" >&2
    exit 1
  fi
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOKTU_FUZZ=ON \
    -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
  cmake --build "$build" --target fuzzers -j "$(nproc)"
  mkdir -p "$work"
  # Seeds of this run's own, so that runs side by side do not remake each other's.
  seeds=$(mktemp -d "$work/seeds.XXXXXX")
  trap 'rm -rf "$seeds"' EXIT
  "$build/fuzz/fuzz_seeds" "$seeds"
  mkdir -p "$build/findings"
}

targets() {
  cat "$build/fuzz/fuzzers.txt"
}

# run_target NAME SECONDS CORPUS: the generated seeds and the kept regression inputs are read,
# new inputs go to CORPUS.
run_target() {
  local name=$1 seconds=$2 corpus=$3
  local dirs=("$corpus" "$seeds/$name")
  [ -d "fuzz/regressions/$name" ] && dirs+=("fuzz/regressions/$name")
  mkdir -p "$corpus"
  local dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  # Leaks are looked for too (but those of the system's decoders, fuzz/lsan.supp); a run that
  # takes over 20 s or 2 GiB is a finding.
  LSAN_OPTIONS=suppressions=fuzz/lsan.supp:print_suppressions=0 \
    ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}:detect_leaks=1 \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/fuzz/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name-" "${dict[@]}" "${dirs[@]}"
}

summary() { # the executions and the coverage of a run's log
  local execs cov
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$1" | grep -o '[0-9]*$' || true)
  cov=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$1" | grep -o 'cov: [0-9]* ft: [0-9]*' | tail -1 || true)
  echo "${execs:-?} runs, ${cov:-no coverage line}"
}

command=${1:-smoke}
case "$command" in
list)
  build_targets >/dev/null
  targets
  ;;
smoke)
  seconds=${2:-20}
  build_targets
  failed=()
  for name in $(targets); do
    log=$work/$name.log
    if run_target "$name" "$seconds" "$work/smoke-corpus/$name" >"$log" 2>&1; then
      echo "fuzz $name: ok, $(summary "$log")"
    else
      echo "fuzz $name: FINDING (log follows; the input is in $build/findings/)"
      tail -n 60 "$log"
      failed+=("$name")
    fi
  done
  rm -rf "$work/smoke-corpus"
  if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets with findings: ${failed[*]}" >&2
    exit 1
  fi
  ;;
run)
  name=${2:?usage: fuzz/fuzz.sh run TARGET [SECONDS]}
  seconds=${3:-600}
  build_targets
  targets | grep -qx "$name" || { echo "no fuzz target $name (fuzz/fuzz.sh list)" >&2; exit 2; }
  log=$work/$name.log
  status=0
  run_target "$name" "$seconds" "$work/corpus/$name" 2>&1 | tee "$log" || status=$?
  echo "fuzz $name: $(summary "$log")"
  exit "$status"
  ;;
*)
  sed -n '2,6p' "$0" >&2
  exit 2
  ;;
esac
