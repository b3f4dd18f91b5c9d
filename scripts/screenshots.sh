#!/usr/bin/env bash
# Remakes the README's pictures of the floating window: runs the real application under Xvfb with a
# window manager and made-up session files, once per scene, and saves the window's area as PNG in
# docs/screenshots/ (or the folder given). Needs openbox and xwininfo (scripts/setup.sh installs them).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/screenshots}
build=$top/build/release
mkdir -p "$out"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPURRVIEW_BUILD_TESTS=OFF -DPURRVIEW_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" --target purrview purrview_screenshot >/dev/null

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
sleep 1
openbox >/dev/null 2>&1 &

# scene name, compact, multi-instance, layout, sessions
scenes=(
  "single false false horizontalBar 1"
  "pill true false horizontalBar 1"
  "horizontal-bar false true horizontalBar 3"
  "vertical-stack false true verticalStack 3"
  "list false true list 3"
)
statuses=(working needs_input idle)
folders=(purrview skingen website)

for scene in "${scenes[@]}"; do
  read -r name compact multi layout sessions <<<"$scene"
  home=$work/$name
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
  mkdir -p "$XDG_CONFIG_HOME/Purrview" "$HOME/.purrview/sessions" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  cat >"$XDG_CONFIG_HOME/Purrview/Purrview.ini" <<INI
[General]
windowPositionX=40
windowPositionY=40
isCompactMode=$compact
multiInstanceEnabled=$multi
layoutMode=$layout
windowSize=200
analyticsEnabled=false
INI
  now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
  printf '{"status":"working","timestamp":"%s","tool":"Bash"}' "$now" >"$HOME/.purrview/status.json"
  for ((i = 0; i < sessions; i++)); do
    id=screenshot-session-$i
    printf '{"session_id":"%s","status":"%s","cwd":"/home/dev/%s","title":"%s","timestamp":"%s"}' \
      "$id" "${statuses[$i]}" "${folders[$i]}" "${folders[$i]}" "$now" >"$HOME/.purrview/sessions/$id.json"
  done
  "$build/src/app/purrview" >"$work/$name.log" 2>&1 &
  app=$!
  sleep 5
  # The floating window has a depth of its own: grab it by its id.
  window=$(xwininfo -root -tree | awk '/"Purrview": \("purrview"/ {print $1; exit}')
  "$build/tools/screenshot/purrview_screenshot" "$out/$name.png" "$window"
  kill -TERM "$app"
  wait "$app" || true
  echo "$out/$name.png"
done
