#!/usr/bin/env bash
# Sets up, builds an optimised Purrview and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPURRVIEW_BUILD_TESTS=OFF
cmake --build "$top/build/release"
# Wayland lets no window place itself or stay on top: use XWayland where it is there.
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=xcb
fi
exec "$top/build/release/src/app/purrview" "$@"
