#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Purrview need.
# Quick when everything is present; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
  # Toolchain and build
  g++ cmake ninja-build pkg-config python3
  # Qt
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  # Uploading each cat frame into the one texture its view keeps
  qt6-base-private-dev
  qt6-qpa-plugins
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtquick-dialogs
  qml6-module-qtqml-workerscript qml6-module-qtqml-models qml6-module-qttest
  # The non-native file dialog of QtQuick.Dialogs lists folders with it
  qml6-module-qt-labs-folderlistmodel
  # GStreamer's players, X and OpenGL sinks: the floors the benchmarks measure the cats against
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-gl gstreamer1.0-x
  # Media import
  libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libavutil-dev libgif-dev librlottie-dev
  # Icons, fonts, headless windows
  bootstrap-icons fonts-noto-color-emoji xvfb xauth
  # Memory checks of the media code, which sanitizers cannot see into
  valgrind
  # The benchmarks' references (gst-launch-1.0, ffmpeg)
  gstreamer1.0-tools ffmpeg
  # Putting the floating window on every workspace of an X11 window manager, and following the
  # compositing manager's arrival and departure
  libxcb1-dev libxcb-xfixes0-dev
  # The window manager and compositor under Xvfb for scripts/screenshots.sh and the application benchmark
  openbox x11-utils xcompmgr
  # The desktop suite's pointer and keys (XTest)
  xdotool
)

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
