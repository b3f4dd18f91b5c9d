#!/usr/bin/env bash
# Sets up, builds Purrview and runs every test headless.
#   scripts/test.sh            AddressSanitizer and UndefinedBehaviorSanitizer (build/test)
#   scripts/test.sh release    the optimised build users run (build/release-test)
# Further arguments go to ctest. PURRVIEW_WERROR=ON turns warnings into errors (CI sets it).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
configuration=sanitize
if [ "${1:-}" = release ] || [ "${1:-}" = sanitize ]; then
  configuration=$1
  shift
fi
"$top/scripts/setup.sh" test
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ "$configuration" = release ]; then
  build="$top/build/release-test"
  options=(-DCMAKE_BUILD_TYPE=Release)
else
  build="$top/build/test"
  # Shared areas: static ones would put the instrumented code into every test program, several
  # gigabytes in all.
  options=(-DCMAKE_BUILD_TYPE=Debug -DPURRVIEW_SANITIZE=ON -DPURRVIEW_SHARED_AREAS=ON)
fi
cmake -S "$top" -B "$build" -G Ninja "${options[@]}" "${launcher[@]}" -DPURRVIEW_WERROR="${PURRVIEW_WERROR:-OFF}"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
