#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (ASan + UBSan) and runs each
# on its seed corpus for a bounded time; a crash, a hang or a leak fails.
#   scripts/fuzz.sh [seconds per target, default 60] [target...]
# Targets run side by side, one per core (at most 8). Inputs found are kept in
# build-fuzz/corpus/<target> for the next run; a failing input is saved as
# build-fuzz/crashes/<target>-crash-... (replay it: build-fuzz/fuzz_<target> FILE).
# Without clang and libFuzzer the script says so and succeeds.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
cxx="${FUZZ_CXX:-clang++}"
probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if ! command -v "$cxx" >/dev/null 2>&1 ||
   ! echo "$probe" | "$cxx" -x c++ -fsanitize=fuzzer -o /dev/null - >/dev/null 2>&1; then
  echo "fuzz: no clang with libFuzzer ($cxx); skipped"
  exit 0
fi

# One target per core, at most 8 (the machine may be shared).
jobs="$(nproc 2>/dev/null || echo 2)"
if [ "$jobs" -gt 8 ]; then jobs=8; fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" \
  -DTESSALUNE_FUZZ=ON -DTESSALUNE_TESTS=OFF -DTESSALUNE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target tl_fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in tests/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
mkdir -p build-fuzz/crashes build-fuzz/logs

# Inputs up to the 1 MiB cap on every file we read, so nesting far past the JSON
# bound (a deep seed, made here rather than kept in git) is within reach.
max_len=$((1 << 20))
mkdir -p build-fuzz/deep
levels=300000  # about 600 KB: deep enough to overflow a recursive parser's stack
{ printf '{"high":'; head -c "$levels" /dev/zero | tr '\0' '['; head -c "$levels" /dev/zero | tr '\0' ']'; printf '}'; } \
  >build-fuzz/deep/nested.json

run_one() { # run_one <target>: its log in build-fuzz/logs, its status as the exit code
  local t="$1"
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/seeds/$t"
  cp build-fuzz/deep/nested.json "build-fuzz/seeds/$t/"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$t-" \
    "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" "build-fuzz/seeds/$t" \
    >"build-fuzz/logs/$t.log" 2>&1
}

declare -A pids=()
failed=()
for t in "${targets[@]}"; do
  [ -x "build-fuzz/fuzz_$t" ] || { echo "fuzz: no target fuzz_$t (add it to tests/fuzz/CMakeLists.txt)"; failed+=("$t"); continue; }
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_one "$t" &
  pids[$t]=$!
done
for t in "${!pids[@]}"; do
  wait "${pids[$t]}" || failed+=("$t")
done

for t in "${targets[@]}"; do
  log="build-fuzz/logs/$t.log"
  [ -f "$log" ] || continue
  runs="$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || true)"
  cov="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)"
  echo "fuzz $t: ${runs:-?} runs in ${seconds} s, ${cov:-no coverage line}, corpus $(ls "build-fuzz/corpus/$t" | wc -l)"
done
if [ ${#failed[@]} -gt 0 ]; then
  for t in "${failed[@]}"; do
    echo "fuzz $t FAILED:"
    [ -f "build-fuzz/logs/$t.log" ] && grep -A40 -m1 -E 'ERROR|property failed|deadly signal|timeout' "build-fuzz/logs/$t.log" || true
  done
  exit 1
fi
