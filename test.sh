#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer, UndefinedBehaviorSanitizer
# and float-cast-overflow; when clang is there, fuzzes each target of
# tests/fuzz for a few seconds ($VLK_FUZZ_SECONDS, 5 by default; 0 skips it);
# then runs every test headless. The project's libraries are shared in this
# build, so the test programs do not each carry a copy of the code.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh --test
build=${VLK_TEST_BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVLK_SANITIZE=ON -DVLK_SHARED_LIBS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
fuzz_seconds=${VLK_FUZZ_SECONDS:-5}
if [ "$fuzz_seconds" != 0 ] && command -v clang++ >/dev/null; then
  VLK_JOBS="$(nproc)" ./scripts/fuzz.sh all "$fuzz_seconds"
fi
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
