#!/bin/sh
# Installs Purrview into a temporary prefix and runs the installed program offscreen: it finds its
# skins and hook script there, a second start says it is already running and has the running copy
# show its window, and SIGTERM ends it cleanly. Arguments: the cmake program and the build folder.
set -u
cmake=$1
build=$2
prefix="$TMPDIR/prefix"
fail() { echo "FAIL: $*"; exit 1; }

# Waits up to 60 s for `$2` to appear in the file `$1`, or for the file `$1` to exist when no `$2`.
wait_for() {
  tries=0
  while [ $tries -lt 600 ]; do
    if [ -z "${2:-}" ]; then [ -e "$1" ] && return 0; else grep -qF "$2" "$1" 2>/dev/null && return 0; fi
    sleep 0.1
    tries=$((tries + 1))
  done
  return 1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
for file in bin/purrview share/purrview/hooks/status_writer.py share/applications/purrview.desktop \
  share/icons/hicolor/scalable/apps/purrview.svg; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/purrview" ] || fail "the program is not executable"
ls "$prefix"/share/purrview/Skins/*/metadata.json >/dev/null 2>&1 || fail "no skins installed"
[ ! -e "$prefix/share/purrview/desktop" ] || fail "the desktop entry's folder went into the data"
grep -qx "Exec=purrview" "$prefix/share/applications/purrview.desktop" || fail "desktop entry without Exec"

"$prefix/bin/purrview" >"$TMPDIR/first.txt" 2>&1 &
pid=$!
# The launch is done once the status watcher has made its file.
wait_for "$HOME/.purrview/status.json" || fail "the installed program did not start: $(cat "$TMPDIR/first.txt")"
second=$("$prefix/bin/purrview" 2>&1)
status=$?
[ $status -eq 0 ] || fail "a second start exited with $status"
expected=$(printf 'Purrview is already running.\nIts window is shown.')
[ "$second" = "$expected" ] || fail "a second start printed: $second"
kill -TERM $pid
wait $pid
status=$?
[ $status -eq 0 ] || fail "SIGTERM ended the program with $status: $(cat "$TMPDIR/first.txt")"
if grep -q "Bundled skins directory not found" "$TMPDIR/first.txt"; then
  fail "the installed program did not find its skins"
fi
grep -q "analyticsLastHeartbeatDate" "$XDG_CONFIG_HOME/Purrview/Purrview.ini" || fail "no settings written"

# The check above can fail: the same program without its data (but with its libraries, in a build
# of shared areas) says so.
mkdir -p "$TMPDIR/bare/bin"
cp "$prefix/bin/purrview" "$TMPDIR/bare/bin/"
[ ! -d "$prefix/lib" ] || cp -r "$prefix/lib" "$TMPDIR/bare/"
"$TMPDIR/bare/bin/purrview" >"$TMPDIR/bare.txt" 2>&1 &
pid=$!
wait_for "$TMPDIR/bare.txt" "Bundled skins directory not found"
found=$?
kill -TERM $pid
wait $pid
[ $found -eq 0 ] || fail "a program without its data did not say so: $(cat "$TMPDIR/bare.txt")"
echo "PASS"
