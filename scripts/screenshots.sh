#!/usr/bin/env bash
# Remakes the README's pictures of the floating window: runs the real application under Xvfb with a
# window manager, once per scene, in a made-up home folder connected to Claude Code, where the
# installed hook script has written the sessions' files from recorded hook payloads; saves the
# window as PNG in docs/screenshots/ (or the folder given). A compositing manager runs, so that the
# pictures keep the window's transparency as most desktops show it. Needs openbox, xcompmgr and
# xwininfo (scripts/setup.sh test installs them).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/screenshots}
build=$top/build/release
mkdir -p "$out"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPURRVIEW_BUILD_TESTS=OFF -DPURRVIEW_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" --target purrview purrview_screenshot purrview_install_hooks >/dev/null
payloads=$top/tests/status/fixtures/hook-payloads.jsonl

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
sleep 1
openbox >/dev/null 2>&1 &
xcompmgr >/dev/null 2>&1 &

# scene name, compact, multi-instance, layout, sessions
scenes=(
  "single false false horizontalBar 1"
  "pill true false horizontalBar 1"
  "horizontal-bar false true horizontalBar 3"
  "vertical-stack false true verticalStack 3"
  "list false true list 3"
)
# The hook event that puts each session in its status, as Claude Code sends it.
events=(PreToolUse PermissionRequest SessionStart)
folders=(purrview skingen website)

# Runs the installed hook script for `event` with the recorded payload of that event, moved to a
# session of its own in /home/dev/<folder>.
run_hook() {
  local event=$1 session=$2 folder=$3
  python3 - "$payloads" "$event" "$session" "/home/dev/$folder" <<'PY' | python3 "$HOME/.claude/hooks/status_writer.py" "$event"
import json, sys
payloads, event, session, cwd = sys.argv[1:]
for line in open(payloads, encoding="utf-8"):
    entry = json.loads(line)
    if entry["argv_event"] == event:
        payload = dict(entry["stdin"], session_id=session, cwd=cwd)
        payload["transcript_path"] = "/home/dev/.claude/projects/%s.jsonl" % session
        print(json.dumps(payload))
        break
PY
}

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
  "$build/tools/screenshot/purrview_install_hooks"
  for ((i = sessions - 1; i >= 0; i--)); do
    run_hook "${events[$i]}" "$(cat /proc/sys/kernel/random/uuid)" "${folders[$i]}"
  done
  "$build/src/app/purrview" >"$work/$name.log" 2>&1 &
  app=$!
  # The window appears once the application has loaded its views; the tool waits for its frames.
  # The floating window has a depth of its own: grab it by its id. awk reads to the end, so that
  # xwininfo never writes into a closed pipe.
  window=
  for ((try = 0; try < 60 && ${#window} == 0; try++)); do
    sleep 0.5
    window=$(xwininfo -root -tree | awk '/"Purrview": \("purrview"/ && !found {print $1; found = 1}')
  done
  "$build/tools/screenshot/purrview_screenshot" "$out/$name.png" "$window"
  kill -TERM "$app"
  wait "$app" || true
  echo "$out/$name.png"
done
