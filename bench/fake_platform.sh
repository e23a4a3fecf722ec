# Sourced by the start-up scripts (bench/startup.sh, scripts/startup_order.sh):
# a fresh fake server in a folder of this run, with its messaging service
# (the chat registers and signs its visitor in as it does for a user, with a
# key of this run), and the environment every program of the run sees: a
# home of its own, offscreen without a display. Needs $build; sets $work
# (removed at exit, with the server stopped) and exports VLK_API_BASE.
work=$(mktemp -d)
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

mkdir -p "$work/im" && chmod 700 "$work/im"
(umask 077 && printf '{"im_app_key": "vlicai#bench-%s"}\n' "$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')" \
    >"$work/service_keys.json")
"$build/devserver/vlk_devserver" --port 0 --im-folder "$work/im" >"$work/server.log" 2>&1 &
server_pid=$!
base=""
for _ in $(seq 100); do
    base=$(sed -n 's/^VLK_API_BASE=//p' "$work/server.log")
    [ -n "$base" ] && break
    sleep 0.1
done
[ -n "$base" ] || { echo "$(basename "$0"): the fake server did not start" >&2; exit 1; }

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime VLK_API_BASE=$base
export VLK_SERVICE_KEYS=$work/service_keys.json
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
fi
