#!/usr/bin/env bash
# Installs what is missing, builds the application and the fake platform
# server, starts the server on a free port of 127.0.0.1 and the application
# against it. Without a display the application runs offscreen, walks through
# the main screens, saves a screenshot of each under out/screenshots/<time>/
# and prints the folder.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh

build=${VLK_RUN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVLK_SANITIZE=OFF \
  -DVLK_BUILD_TESTS=OFF -DVLK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target vlk_app vlk_devserver -j"${VLK_JOBS:-$(nproc)}"

# The chat's messaging service keeps its visitors here, so a visitor stored
# by an earlier run still signs in.
mkdir -p out/im
chmod 700 out/im
# The local messaging service's application key, made once, unless keys are
# given ($VLK_SERVICE_KEYS) or installed in the default place.
if [ -z "${VLK_SERVICE_KEYS:-}" ] && [ ! -e "${XDG_CONFIG_HOME:-${HOME:-}/.config}/vlicai/vlk/service_keys.json" ]; then
  if [ ! -e out/service_keys.json ]; then
    (umask 077 && printf '{"im_app_key": "vlicai#local-%s"}\n' "$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')" \
      >out/service_keys.json)
  fi
  export VLK_SERVICE_KEYS="$PWD/out/service_keys.json"
fi

server_log=$(mktemp)
"$build/devserver/vlk_devserver" --port 0 --im-folder out/im >"$server_log" &
server_pid=$!
cleanup() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  rm -f "$server_log"
}
trap cleanup EXIT INT TERM

# The server prints its base URL as its first line once it listens.
base=""
for _ in $(seq 100); do
  base=$(sed -n 's/^VLK_API_BASE=//p' "$server_log")
  [ -n "$base" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "run.sh: the fake platform server did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$base" ]; then
  echo "run.sh: the fake platform server did not report its address" >&2
  exit 1
fi
echo "Fake platform server: $base"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="/tmp/xdg-$(id -u)"
  fi
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  shots="out/screenshots/$(date +%Y%m%d-%H%M%S)"
  mkdir -p "$shots"
  # The walk keeps the application's debug messages on (they are off by
  # default).
  VLK_DEBUG=${VLK_DEBUG:-1} "$build/program/vlk_app" --api-base "$base" --screenshots "$shots" "$@"
  echo "Screenshots: $(cd "$shots" && pwd)"
else
  "$build/program/vlk_app" --api-base "$base" "$@"
fi
