#!/bin/bash
# Builds the benchmarks in an optimised build of their own (without the
# sanitizers of the test build, which would measure the instrumentation) and
# prints each result with the ratio it is judged by and its bound.
#   bench/run.sh [build-dir]     (default: build-bench)
# The start-up measurement is bench/startup.sh.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-bench}
case $build in /*) ;; *) build=$here/../$build ;; esac
cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVLK_SANITIZE=OFF -DVLK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_reply_handling bench_chat_voice bench_chat_rows bench_screens vlk_network >/dev/null
dir=$build/bench

status=0
# bench_reply_handling: 2,000-row replies (productLook's investment log, the
# product list, the recharge records, the fund details, the invited friends,
# the vouchers) against QJsonDocument's parse of the same bytes: bytes to a
# filled store or list (at most 0.5x), and then every cell read once (at most
# 1.5x).
prog=$dir/bench_reply_handling
if [ -x "$prog" ]; then
    out=$("$prog" --benchmark_format=csv --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true 2>/dev/null)
    # Per-repetition CPU times in milliseconds, then their median and spread.
    stats() {
        printf '%s\n' "$out" | awk -F, -v name="\"$1\"" '$1 == name { print $4 }' | sort -g |
            awk '{ v[NR] = $1 } END { if (NR) printf "%.3f %.3f %.3f", v[int((NR + 1) / 2)], v[1], v[NR] }'
    }
    for reply in "productLook:BM_ParseOnly:BM_ProductLookReply:BM_ProductLookReadAll" \
        "product list:BM_ProductListParseOnly:BM_ProductListReply:BM_ProductListReadAll" \
        "recharge records:BM_RechargeRecordsParseOnly:BM_RechargeRecordsReply:BM_RechargeRecordsReadAll" \
        "fund details:BM_FundDetailsParseOnly:BM_FundDetailsReply:BM_FundDetailsReadAll" \
        "friends:BM_FriendsParseOnly:BM_FriendsReply:BM_FriendsReadAll" \
        "vouchers:BM_VouchersParseOnly:BM_VouchersReply:BM_VouchersReadAll"; do
        IFS=: read -r what floor filled readall <<<"$reply"
        parse=$(stats "$floor")
        if [ -z "$parse" ]; then
            echo "bench_reply_handling: no result for $floor" >&2
            status=1
            continue
        fi
        set -- $parse
        printf 'bench_reply_handling, %s: QJsonDocument::fromJson %.3f ms (median of 15, %.3f-%.3f)\n' "$what" "$1" "$2" "$3"
        for pair in "$filled:0.5" "$readall:1.5"; do
            name=${pair%%:*}
            bound=${pair#*:}
            result=$(stats "$name")
            if [ -z "$result" ]; then
                echo "  $name: no result" >&2
                status=1
                continue
            fi
            line=$(awk -v p="$parse" -v h="$result" -v b="$bound" -v n="$name" 'BEGIN {
                split(p, q, " "); split(h, r, " ");
                ratio = r[1] / q[1];
                printf "  %s: %.3f ms (%.3f-%.3f), ratio %.2f, bound %.2f: %s", n, r[1], r[2], r[3], ratio, b,
                       (ratio <= b ? "ok" : "TOO SLOW") }')
            echo "$line"
            case $line in *TOO*) status=1 ;; esac
        done
    done
else
    echo "bench_reply_handling: not built in $dir" >&2
    status=1
fi

# bench_chat_voice: a 60 s voice message WAV -> AMR -> WAV through the
# converter's files against the bare opencore-amrnb calls (at most 1.1x).
prog=$dir/bench_chat_voice
if [ -x "$prog" ]; then
    out=$("$prog" --benchmark_format=csv --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true 2>/dev/null)
    median() {
        printf '%s\n' "$out" | awk -F, -v name="\"$1\"" '$1 == name { print $4 }' | sort -g |
            awk '{ v[NR] = $1 } END { if (NR) printf "%.1f %.1f %.1f", v[int((NR + 1) / 2)], v[1], v[NR] }'
    }
    raw=$(median BM_RawCodec)
    ours=$(median BM_ConverterRoundTrip)
    if [ -z "$raw" ] || [ -z "$ours" ]; then
        echo "bench_chat_voice: no result" >&2
        status=1
    else
        line=$(awk -v p="$raw" -v h="$ours" 'BEGIN {
            split(p, q, " "); split(h, r, " "); ratio = r[1] / q[1];
            printf "bench_chat_voice: opencore-amrnb alone %.1f ms (median of 9, %.1f-%.1f), converter files %.1f ms (%.1f-%.1f), ratio %.3f, bound 1.10: %s",
                   q[1], q[2], q[3], r[1], r[2], r[3], ratio, (ratio <= 1.1 ? "ok" : "TOO SLOW") }')
        echo "$line"
        case $line in *TOO*) status=1 ;; esac
    fi
else
    echo "bench_chat_voice: not built in $dir" >&2
    status=1
fi
# bench_chat_rows: row models and heights of 10,000 mixed messages against the
# text measurer alone on the texts they measure (at most 1.5x), and a page of
# 20 message rows made, laid out and grabbed against the same texts as plain
# labels in the same table (at most 3x); the page beside a 16 ms frame.
prog=$dir/bench_chat_rows
if [ -x "$prog" ]; then
    out=$(QT_QPA_PLATFORM=offscreen "$prog" --benchmark_format=csv --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true 2>/dev/null)
    median() {
        printf '%s\n' "$out" | awk -F, -v name="\"$1\"" '$1 == name { print $4 }' | sort -g |
            awk '{ v[NR] = $1 } END { if (NR) printf "%.2f %.2f %.2f", v[int((NR + 1) / 2)], v[1], v[NR] }'
    }
    for pair in BM_MeasurerAlone:BM_ModelsAndHeights:1.5 BM_PageOfLabels:BM_PageOfRows:3; do
        floor=${pair%%:*}
        rest=${pair#*:}
        name=${rest%%:*}
        bound=${rest#*:}
        base=$(median "$floor")
        ours=$(median "$name")
        if [ -z "$base" ] || [ -z "$ours" ]; then
            echo "bench_chat_rows: no result for $name" >&2
            status=1
            continue
        fi
        line=$(awk -v p="$base" -v h="$ours" -v b="$bound" -v n="$name" -v f="$floor" 'BEGIN {
            split(p, q, " "); split(h, r, " "); ratio = r[1] / q[1];
            printf "bench_chat_rows: %s %.2f ms (median of 9, %.2f-%.2f), %s %.2f ms (%.2f-%.2f), ratio %.2f, bound %.2f: %s",
                   f, q[1], q[2], q[3], n, r[1], r[2], r[3], ratio, b, (ratio <= b ? "ok" : "TOO SLOW") }')
        echo "$line"
        case $line in *TOO*) status=1 ;; esac
    done
    page=$(median BM_PageOfRows)
    [ -n "$page" ] && echo "$page" | awk '{ printf "  a page of 20 rows: %.2f ms, a frame at 60 Hz: 16 ms\n", $1 }'
else
    echo "bench_chat_rows: not built in $dir" >&2
    status=1
fi
# bench_screens: the investment records, the fund details and the invited
# friends with 2,000 rows, each against the in-process fake server: from its
# reply's arrival to the list laid out and the window painted (at most 33 ms), and one
# wheel notch and its repaint against a plain QTableWidget of the same texts
# at the same size (at most 1.12x); medians, the bounds checked by the bench.
prog=$dir/bench_screens
if [ -x "$prog" ]; then
    QT_QPA_PLATFORM=offscreen VLK_NETWORK_PLUGIN=${VLK_NETWORK_PLUGIN:-$build/program/vlk_network.so} \
        "$prog" 15 2>/dev/null || status=1
else
    echo "bench_screens: not built in $dir" >&2
    status=1
fi
exit $status
