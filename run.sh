#!/usr/bin/env bash
# Installs what is missing, builds and starts the editor.
# Usage: ./run.sh [pattern-file]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); the editor needs one." >&2
  exit 1
fi
source "$here/scripts/deps.sh"
kit_install_missing
build="$here/build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIT_TESTS=OFF -DKIT_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
args=()
[ $# -gt 0 ] && args=("$(realpath "$1")")
exec "$build/bin/morvane" "${args[@]}"
