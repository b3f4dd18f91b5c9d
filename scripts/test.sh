#!/usr/bin/env bash
# Sets up, builds Purrview with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test headless.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPURRVIEW_SANITIZE=ON
cmake --build "$top/build/test"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$top/build/test" --output-on-failure -j "$(nproc)" "$@"
