#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each on its
# corpus for a fixed time. A finding fails the run; its input is printed
# and kept in build-fuzz/fuzz/TARGET/findings/.
#
#   tests/fuzz/run.sh                       every target, 20 seconds each
#   tests/fuzz/run.sh profile jump_dialogs  only these
#   FUZZ_SECONDS=600 tests/fuzz/run.sh      longer runs
#   FUZZ_PARALLEL=2                         targets run at once (default:
#                                           half the cores, at most 4)
#   FUZZ_WORKERS=3                          libFuzzer processes per target
#
# New inputs that reach new code collect in build-fuzz/fuzz/TARGET/corpus
# and are used again by the next run; the seeds in tests/fuzz/TARGET/corpus
# are only read.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=$PWD/build-fuzz
seconds=${FUZZ_SECONDS:-20}
workers=${FUZZ_WORKERS:-1}
cores=$(nproc)
parallel=${FUZZ_PARALLEL:-$(( cores / 2 > 4 ? 4 : (cores / 2 < 1 ? 1 : cores / 2) ))}

# Inputs as large as the format needs: a whole pattern file is 169216 bytes.
declare -A max_len=([pattern_file]=170000)

all=()
for dir in tests/fuzz/*/; do
  [ -d "$dir/corpus" ] && all+=("$(basename "$dir")")
done
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKIT_FUZZ=ON -DKIT_TESTS=OFF -DKIT_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers -j "$cores"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local t=$1 work="$build/fuzz/$1"
  mkdir -p "$work/corpus" "$work/findings"
  local options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10
                 -artifact_prefix="$work/findings/")
  [ -n "${max_len[$t]:-}" ] && options+=(-max_len="${max_len[$t]}")
  if [ "$workers" -gt 1 ]; then
    options+=(-fork="$workers" -ignore_crashes=0)
  fi
  local rc=0
  "$build/bin/fuzz_$t" "${options[@]}" "$work/corpus" "$PWD/tests/fuzz/$t/corpus" >"$work/log" 2>&1 ||
    rc=$?
  echo "$rc" >"$work/rc"
}

report() {
  local t=$1 work="$build/fuzz/$1"
  local rc
  rc=$(cat "$work/rc" 2>/dev/null || echo 1)
  local runs
  # The final statistics; with -fork, the last progress line's count.
  runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$work/log" | grep -Eo '[0-9]+$' |
         tail -n 1)
  [ -n "$runs" ] || runs=$(grep -Eo '^#[0-9]+' "$work/log" | tail -n 1 | tr -d '#')
  if [ "$rc" -eq 0 ]; then
    echo "fuzz $t: $runs executions in ${seconds} s, no finding"
    return 0
  fi
  echo "fuzz $t: FINDING (exit $rc) after $runs executions"
  tail -n 60 "$work/log"
  for f in "$work"/findings/*; do
    [ -f "$f" ] || continue
    echo "-- $f ($(stat -c %s "$f") bytes; keep it under tests/fuzz/$t/regressions/):"
    head -c 4096 "$f" | od -A d -t x1z | head -n 64
  done
  return 1
}

for t in "${targets[@]}"; do
  [ -d "tests/fuzz/$t/corpus" ] || { echo "no fuzz target $t"; exit 2; }
  rm -rf "$build/fuzz/$t/findings" "$build/fuzz/$t/rc"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
    wait -n || true
  done
  run_one "$t" &
done
wait
failed=0
for t in "${targets[@]}"; do
  report "$t" || failed=1
done
exit "$failed"
