#!/bin/sh
# Builds the benchmarks in an optimised build of their own (without the
# sanitizers of the test build, which would measure the instrumentation) and
# prints each result with the ratio it is judged by.
#   bench/run.sh [build-dir]     (default: build-bench)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-bench}
case $build in /*) ;; *) build=$here/../$build ;; esac
cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVLK_SANITIZE=OFF -DVLK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_reply_handling >/dev/null
dir=$build/bench

status=0
# bench_reply_handling: productLook reply handling against QJsonDocument parse, limit 2x.
prog=$dir/bench_reply_handling
if [ -x "$prog" ]; then
    out=$("$prog" --benchmark_format=csv --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true 2>/dev/null)
    parse=$(printf '%s\n' "$out" | awk -F, '$1 ~ /BM_ParseOnly_median/ {print $4}')
    handle=$(printf '%s\n' "$out" | awk -F, '$1 ~ /BM_ProductLookReply_median/ {print $4}')
    if [ -z "$parse" ] || [ -z "$handle" ]; then
        echo "bench_reply_handling: no result" >&2
        status=1
    else
        verdict=$(awk -v p="$parse" -v h="$handle" 'BEGIN { r = h / p; printf "%.2f %s", r, (r <= 2.0 ? "ok" : "TOO SLOW") }')
        # Both benchmarks report CPU time in milliseconds.
        printf 'bench_reply_handling: parse %.3f ms, handle %.3f ms, ratio %s (limit 2.00)\n' \
            "$parse" "$handle" "$verdict"
        case $verdict in *TOO*) status=1 ;; esac
    fi
else
    echo "bench_reply_handling: not built in $dir" >&2
    status=1
fi
exit $status
