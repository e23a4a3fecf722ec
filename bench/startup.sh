#!/bin/bash
# Start-up of the application against the floor of an empty Qt Widgets window
# that paints one Chinese label (same Qt, same platform plugin), side by side
# in one run, for each start a user meets:
#   first       the first launch: the guide shows;
#   advert      a returning user whose home advert is pending;
#   seen        a returning user who has closed the advert;
#   signed-in   a signed-in user; the home page shows the products.
# For each start (its settings prepared afresh before every run):
#   - wall time from process start to the first painted frame, median of N
#     runs taking turns with the empty window's;
#   - the CPU time of those runs (user and system), median of N, for reading
#     the wall times on a loaded machine (no bound);
#   - peak memory of those runs (/usr/bin/time), median of N;
#   - memory 4 s after start, idle with the first screen shown, median of 5,
#     taking turns with the empty window's.
# Then how long the first web page takes to load the web-engine plugin.
# Each is printed with its spread, the ratio and its bound.
#   bench/startup.sh [build-dir]     (default: build-bench)
# RUNS (default 21) sets the number of timed runs, STARTS (default all four)
# the starts measured. Offscreen unless a display is set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-bench}
case $build in /*) ;; *) build=$here/../$build ;; esac
runs=${RUNS:-21}
starts=${STARTS:-first advert seen signed-in}

"$here/../scripts/deps.sh"
cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVLK_SANITIZE=OFF -DVLK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vlk_app vlk_devserver startup_empty_window startup_state >/dev/null
app=$build/program/vlk_app
empty=$build/bench/startup_empty_window
state=$build/bench/startup_state

# A fresh fake server and a home of this run, which both programs see.
. "$here/fake_platform.sh"

median_spread() { # numbers on stdin -> "median min max"
    sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

# Wall time to the first frame and peak memory (maximum resident set) of
# whole runs, the two programs taking turns so that a change in the machine's
# load falls on both alike. Wall time is read from the shell's microsecond
# clock around /usr/bin/time, which costs both the same. The application's
# settings are prepared before its clock starts.
current=""
# The CPU time of each run (user and system, to the first frame) goes to
# cpu-file too: on a loaded machine it varies far less than the wall time.
run_once() { # empty|app peak-file [cpu-file] -> microseconds
    local prog=$empty t0 t1 measured
    if [ "$1" = app ]; then
        prog=$app
        "$state" "$current"
    fi
    measured=$work/measured
    t0=${EPOCHREALTIME/./}
    VLK_EXIT_AFTER_FIRST_FRAME=1 /usr/bin/time -f "%M %U %S" -o "$measured" "$prog" >/dev/null 2>&1
    t1=${EPOCHREALTIME/./}
    awk '{ print $1 }' "$measured" >>"$2"
    if [ -n "${3:-}" ]; then awk '{ printf "%.3f\n", ($2 + $3) * 1000 }' "$measured" >>"$3"; fi
    echo $(((t1 - t0)))
}

# Resident memory 4 s after start, idle; the two programs take turns.
idle_once() { # empty|app out-file
    local prog=$empty
    if [ "$1" = app ]; then
        prog=$app
        "$state" "$current"
    fi
    "$prog" >/dev/null 2>&1 &
    local pid=$!
    sleep 4
    awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" >>"$2"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
}

status=0
report() { # what unit empty lo hi app lo hi bound
    local line
    line=$(awk -v w="$1" -v u="$2" -v e="$3" -v el="$4" -v eh="$5" -v a="$6" -v al="$7" -v ah="$8" -v b="$9" 'BEGIN {
        r = a / e
        printf "  %-22s empty %8.1f %s (%.1f-%.1f)   app %8.1f %s (%.1f-%.1f)   ratio %.2f, bound %.2f: %s",
               w, e, u, el, eh, a, u, al, ah, r, b, (r <= b ? "ok" : "OVER") }')
    echo "$line"
    case $line in *OVER*) status=1 ;; esac
}
ms() { awk '{ printf "%.1f\n", $1 / 1000 }'; }
kib_to_mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

echo "Start-up, $runs runs each (median, min-max); load: $(cut -d' ' -f1-3 /proc/loadavg)"
for current in $starts; do
    case $current in first | advert | seen | signed-in) ;; *) echo "startup.sh: unknown start $current" >&2; exit 2 ;; esac
    for _ in 1 2 3; do
        run_once empty /dev/null >/dev/null
        run_once app /dev/null >/dev/null
    done
    for f in wall.empty wall.app cpu.empty cpu.app peak.empty peak.app idle.empty idle.app; do : >"$work/$f"; done
    for i in $(seq "$runs"); do
        if [ $((i % 2)) -eq 1 ]; then order="empty app"; else order="app empty"; fi
        for which in $order; do
            run_once "$which" "$work/peak.$which" "$work/cpu.$which" >>"$work/wall.$which"
        done
    done
    for i in 1 2 3 4 5; do
        if [ $((i % 2)) -eq 1 ]; then order="empty app"; else order="app empty"; fi
        for which in $order; do
            idle_once "$which" "$work/idle.$which"
        done
    done
    read -r wall_empty wall_empty_lo wall_empty_hi <<<"$(ms <"$work/wall.empty" | median_spread)"
    read -r wall_app wall_app_lo wall_app_hi <<<"$(ms <"$work/wall.app" | median_spread)"
    read -r cpu_empty cpu_empty_lo cpu_empty_hi <<<"$(median_spread <"$work/cpu.empty")"
    read -r cpu_app cpu_app_lo cpu_app_hi <<<"$(median_spread <"$work/cpu.app")"
    read -r peak_empty peak_empty_lo peak_empty_hi <<<"$(median_spread <"$work/peak.empty")"
    read -r peak_app peak_app_lo peak_app_hi <<<"$(median_spread <"$work/peak.app")"
    read -r idle_empty idle_empty_lo idle_empty_hi <<<"$(median_spread <"$work/idle.empty")"
    read -r idle_app idle_app_lo idle_app_hi <<<"$(median_spread <"$work/idle.app")"
    echo "$current:"
    report "first frame" ms "$wall_empty" "$wall_empty_lo" "$wall_empty_hi" "$wall_app" "$wall_app_lo" "$wall_app_hi" 1.30
    # For reading the wall times on a loaded machine; no bound of its own.
    awk -v e="$cpu_empty" -v el="$cpu_empty_lo" -v eh="$cpu_empty_hi" -v a="$cpu_app" -v al="$cpu_app_lo" -v ah="$cpu_app_hi" 'BEGIN {
        printf "  %-22s empty %8.1f ms (%.1f-%.1f)   app %8.1f ms (%.1f-%.1f)   ratio %.2f (CPU time, no bound)\n",
               "CPU to first frame", e, el, eh, a, al, ah, a / e }'
    report "peak memory" MiB "$(kib_to_mib "$peak_empty")" "$(kib_to_mib "$peak_empty_lo")" "$(kib_to_mib "$peak_empty_hi")" \
        "$(kib_to_mib "$peak_app")" "$(kib_to_mib "$peak_app_lo")" "$(kib_to_mib "$peak_app_hi")" 1.25
    report "memory after 4 s" MiB "$(kib_to_mib "$idle_empty")" "$(kib_to_mib "$idle_empty_lo")" "$(kib_to_mib "$idle_empty_hi")" \
        "$(kib_to_mib "$idle_app")" "$(kib_to_mib "$idle_app_lo")" "$(kib_to_mib "$idle_app_hi")" 1.50
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The first web page after start: the headless walk opens the news article,
# whose web view loads the engine plugin.
if [ -f "$build/program/vlk_webengine.so" ]; then
    QTWEBENGINE_DISABLE_SANDBOX=1 QT_LOGGING_RULES="vlk.debug=true;qt.webenginecontext.info=false" \
        timeout 120 "$app" --screenshots "$work/shots" >"$work/walk.log" 2>&1 || true
    load=$(sed -n 's/.*web engine plugin loaded in \([0-9]*\) ms.*/\1/p' "$work/walk.log" | head -1)
    echo "first web page: the engine plugin loaded in ${load:-?} ms"
else
    echo "first web page: the engine plugin is not built"
fi
exit $status
