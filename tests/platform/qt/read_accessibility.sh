#!/bin/bash
# Starts the program on an X server of its own with the accessibility bus and
# reads it with read_accessibility.py, as a screen reader would.
#   tests/platform/qt/read_accessibility.sh PROGRAM [DISPLAY_NUMBER [DATA_FILE]]
# With DATA_FILE the program starts on a copy of that catalogue, else on none.
# Needs Xvfb, dbus (dbus-run-session), at-spi2-core and python3-pyatspi.
set -u
program=$(realpath "$1")
display=":${2:-73}"
data=${3:+$(realpath "$3")}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

# In an empty directory (no data file, unless one is given) with an empty
# profile, the program copied away from its help library.
mkdir -p "$work/run" "$work/config" "$work/bin"
cp "$program" "$work/bin/"
[ -n "$data" ] && cp "$data" "$work/run/PIRATE.DAT"
cd "$work/run"
export DISPLAY="$display" XDG_CONFIG_HOME="$work/config" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    "$0" & app=$!
    /usr/bin/python3 "$1"; read=$?
    wait "$app"; status=$?
    kill "$launcher" 2>/dev/null
    echo "--- the program exited with status $status"
    [ "$read" -eq 0 ] && [ "$status" -eq 0 ]
' "$work/bin/$(basename "$program")" "$here/read_accessibility.py" 2> >(grep -v -e "fd limit" -e "Activating service" -e "Successfully activated" -e XDG_RUNTIME_DIR >&2)
