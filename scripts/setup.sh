#!/usr/bin/env bash
# Installs the Debian packages that Purrview needs. Quick when everything is present; runs
# apt-get update only when something is missing.
#   scripts/setup.sh         building and running it (scripts/run.sh)
#   scripts/setup.sh test    also testing it: the test programs, the desktop suite, CI's checks
#   scripts/setup.sh bench   also measuring it by hand against its references (bench/)
set -euo pipefail

run_packages=(
  # Toolchain and build; the hook script that Claude Code runs is Python
  g++ cmake ninja-build pkg-config python3
  # Qt
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  # Uploading each cat frame into the one texture its view keeps
  qt6-base-private-dev
  qt6-qpa-plugins
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtquick-dialogs
  qml6-module-qtqml-workerscript qml6-module-qtqml-models
  # The non-native file dialog of QtQuick.Dialogs lists folders with it
  qml6-module-qt-labs-folderlistmodel
  # Media import
  libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libavutil-dev libgif-dev librlottie-dev
  # Icons and fonts
  bootstrap-icons fonts-noto-color-emoji
  # Putting the floating window on every workspace of an X11 window manager, following the
  # compositing manager's arrival and departure, and the cat's frames through shared memory
  libxcb1-dev libxcb-xfixes0-dev libxcb-shm0-dev
)
test_packages=(
  # The views' Qt Quick Test suite
  qml6-module-qttest
  # Memory checks of the media code, which sanitizers cannot see into
  valgrind
  # The desktop suite: an X server, a window manager, a compositor, the pointer and keys (XTest)
  # and window queries; scripts/screenshots.sh uses them too
  xvfb xauth openbox xcompmgr xdotool x11-utils
  # CI compiles every file with clang too
  clang
)
bench_packages=(
  # GStreamer's players, X and OpenGL sinks: the floors the benchmarks measure the cats against
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-gl gstreamer1.0-x
  # The benchmarks' references (gst-launch-1.0, ffmpeg)
  gstreamer1.0-tools ffmpeg
)

packages=("${run_packages[@]}")
case "${1:-}" in
  "") ;;
  test) packages+=("${test_packages[@]}") ;;
  bench) packages+=("${test_packages[@]}" "${bench_packages[@]}") ;;
  *) echo "usage: $0 [test|bench]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
