#!/bin/bash
# Writes program/startup_order.txt: the application's own functions that its
# starts run, for the link to place together (program/CMakeLists.txt). Each
# of the four starts bench/startup.sh measures runs under callgrind twice,
# against a fresh fake server: once to its first frame, once idle for a while
# (the replies, the advert, the chat's sign-in). The functions of the first
# frame come first, then the others; each group in name order, so that the
# file changes only where the code does. Needs valgrind.
#   scripts/startup_order.sh [build-dir]     (default: build-bench)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/..
build=${1:-build-bench}
case $build in /*) ;; *) build=$root/$build ;; esac
command -v valgrind >/dev/null || { echo "startup_order.sh: valgrind is not installed" >&2; exit 2; }

"$here/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVLK_SANITIZE=OFF -DVLK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vlk_app vlk_devserver startup_state >/dev/null

# A fresh fake server and a home of this run, as bench/startup.sh has them.
. "$root/bench/fake_platform.sh"

# The mangled names of vlk_app's functions with a cost in callgrind files.
functions_of() {
    python3 - "$@" <<'PY'
import re, sys
names = set()
for path in sys.argv[1:]:
    objects, functions, current = {}, {}, None
    for line in open(path, errors="replace"):
        kind = line[:4]
        if kind in ("ob=(", "fn=(", "cob=", "cfn="):
            m = re.match(r"c?(ob|fn)=\((\d+)\)(?: (.*))?", line.strip())
            if not m:
                continue
            table = objects if m.group(1) == "ob" else functions
            if m.group(3):
                table[m.group(2)] = m.group(3)
            if kind == "ob=(":
                current = objects.get(m.group(2), "")
            elif kind == "fn=(" and current.endswith("/vlk_app"):
                name = functions.get(m.group(2))
                if name and not name.startswith("0x") and not name.startswith("("):
                    names.add(name)
for name in sorted(names):
    print(name)
PY
}

for start in first advert seen signed-in; do
    "$build/bench/startup_state" "$start"
    VLK_EXIT_AFTER_FIRST_FRAME=1 valgrind --tool=callgrind --demangle=no --dump-instr=no \
        --callgrind-out-file="$work/frame.$start" "$build/program/vlk_app" >/dev/null 2>&1 || true
    "$build/bench/startup_state" "$start"
    valgrind --tool=callgrind --demangle=no --dump-instr=no --callgrind-out-file="$work/idle.$start" \
        "$build/program/vlk_app" >/dev/null 2>&1 &
    pid=$!
    sleep 25
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
functions_of "$work"/frame.* >"$work/frame.txt"
functions_of "$work"/idle.* | grep -vxFf "$work/frame.txt" >"$work/idle.txt" || true
cat "$work/frame.txt" "$work/idle.txt" >"$root/program/startup_order.txt"
echo "program/startup_order.txt: $(wc -l <"$work/frame.txt") functions to the first frame, $(wc -l <"$work/idle.txt") more after it"
