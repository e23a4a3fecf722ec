#!/usr/bin/env bash
# Fuzzes one target of tests/fuzz for a bounded time with libFuzzer:
#
#   scripts/fuzz.sh NAME SECONDS     # one target (fuzz_NAME)
#   scripts/fuzz.sh all SECONDS      # every target, one after the other
#   scripts/fuzz.sh --list           # the targets' names
#
# Builds with clang in a folder of its own (build-fuzz, or $VLK_FUZZ_BUILD_DIR).
# The repository's seed corpus is read, never written: what libFuzzer adds
# goes to build-fuzz/corpus/NAME, a finding to build-fuzz/findings/NAME/ (copy
# it into tests/fuzz/corpus/NAME/ once mended, so that ctest replays it).
# Exits non-zero on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VLK_FUZZ_BUILD_DIR:-build-fuzz}
jobs=${VLK_JOBS:-3}

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (scripts/deps.sh installs it)" >&2
  exit 2
fi
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVLK_FUZZ=ON -DVLK_SANITIZE=OFF -DVLK_BUILD_TESTS=ON -DVLK_BUILD_BENCH=OFF >/dev/null
fi
mapfile -t names < "$build/fuzz_targets.txt"

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${names[@]}"
  exit 0
fi
[ $# -eq 2 ] || { echo "usage: scripts/fuzz.sh NAME|all SECONDS" >&2; exit 2; }
target=$1
seconds=$2
if [ "$target" = all ]; then
  selected=("${names[@]}")
else
  selected=("$target")
fi

cmake --build "$build" -j"$jobs" --target "${selected[@]/#/fuzz_}" >/dev/null

status=0
for name in "${selected[@]}"; do
  [ -n "$name" ] || continue
  work="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$work" "$findings"
  echo "== fuzz_$name for ${seconds}s"
  if ! QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$findings/" \
      "$work" "tests/fuzz/corpus/$name" 2>"$build/fuzz_$name.log"; then
    echo "fuzz_$name: finding in $findings (log: $build/fuzz_$name.log)" >&2
    tail -40 "$build/fuzz_$name.log" >&2
    status=1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$build/fuzz_$name.log" || true
done
exit $status
