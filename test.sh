#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test through CTest on Qt's offscreen
# platform, runs each fuzz target briefly, then builds and runs each benchmark
# once briefly.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
kit_install_missing

build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIT_SANITIZE=ON -DKIT_TESTS=ON -DKIT_BENCH=ON
cmake --build "$build" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
# A program under test says nothing of the suppressed leaks: its standard
# error is part of what the tests check.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The count of the tests from CTest's log: "N passed, M failed, K skipped".
# CTest counts a skipped test among the passed ones; here it is neither. A
# disabled test is outside CTest's total and counts as skipped too.
test_summary() {
  local log=$1 summary total failed skipped disabled
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -z "$summary" ]; then
    echo "tests: no summary from CTest"
    return
  fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
  failed=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$summary")
  # The lines under "The following tests did not run:", up to a blank one.
  skipped=$(awk '/^The following tests did not run:/ {on = 1; next} on && /^[[:space:]]*$/ {on = 0}
                 on && /\(Skipped\)[[:space:]]*$/ {n++} END {print n + 0}' "$log")
  disabled=$(awk '/^The following tests did not run:/ {on = 1; next} on && /^[[:space:]]*$/ {on = 0}
                  on && /\(Disabled\)[[:space:]]*$/ {n++} END {print n + 0}' "$log")
  echo "tests: $((total - failed - skipped)) passed, $failed failed, $((skipped + disabled)) skipped"
}

# A failing test ends the run here, with the count as its closing line.
if ! ctest --test-dir "$build" --output-on-failure -j "$(nproc)" | tee "$build/ctest.log"; then
  test_summary "$build/ctest.log"
  exit 1
fi

# The fuzz targets, built with clang in a folder of their own, each for a
# short fixed time; a finding fails the run.
tests/fuzz/run.sh

# Benchmarks run once, briefly, so they cannot rot; their figures are read by hand.
for b in "$build"/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.01
done

# The test count, last, so it is the closing line of the run.
test_summary "$build/ctest.log"
