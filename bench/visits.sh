#!/bin/sh
# Builds the visit benchmark in the optimised build of the benchmarks and runs
# it: each main screen opened and closed VISITS times (default 500) after a
# warm-up, with the heap's growth per visit; exits non-zero when the heap grew
# by more than Qt's pixmap cache may hold.
#   bench/visits.sh [build-dir]     (default: build-bench)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-bench}
case $build in /*) ;; *) build=$here/../$build ;; esac
cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVLK_SANITIZE=OFF -DVLK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target visit_memory vlk_network >/dev/null
# Requests go out through the network plugin, built next to the application.
export VLK_NETWORK_PLUGIN="$build/program/vlk_network.so"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# A home of its own: the picture cache and settings stay out of the user's.
export HOME=$work XDG_DATA_HOME=$work/.local/share XDG_CONFIG_HOME=$work/.config XDG_CACHE_HOME=$work/.cache
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} QT_LOGGING_RULES="vlk.debug=false"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/visit_memory" "${VISITS:-500}"
