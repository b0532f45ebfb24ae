#!/usr/bin/env bash
# Starts an installed PROGRAM on an X server of its own, in an empty folder
# that holds only CATALOGUE as PIRATE.DAT, with an empty profile and no HELP,
# and prints which of the two ends of start-up it reaches:
#   start-up: main-window    the main window is shown: help was found
#   start-up: message-box    a message box stands before the main window
#                            (message 13: no help library)
#   wm-class: CLASS          the class of the window that appeared
# Start-up shows the main window only after the help instance is made, so one
# of the two appears first and the other not before it.
#   start_installed.sh PROGRAM CATALOGUE
set -u
program=$1
catalogue=$2
work=$(mktemp -d)
xvfb=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and writes its number. -noreset: by default
# it resets when its last client leaves, and the program's display probe is
# a client that comes and goes just before Qt connects.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -p "$work/run" "$work/config" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
cp "$catalogue" "$work/run/PIRATE.DAT"
cd "$work/run"
env -u HELP -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
    "$program" >"$work/program.log" 2>&1 &
app=$!

# "id name" of each top-level window that is on the screen.
shown_windows() {
    xwininfo -root -children 2>/dev/null | awk '/^ +0x/{print $1}' | while read -r id; do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        name=$(xprop -id "$id" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p')
        echo "$id $name"
    done
}

# A watchdog, not a measurement: start-up takes well under a second.
for _ in $(seq 600); do
    if ! kill -0 "$app" 2>/dev/null; then
        wait "$app"
        echo "start-up: exited with status $?"
        cat "$work/program.log"
        exit 1
    fi
    windows=$(shown_windows)
    if grep -q ' ARRGH!$' <<<"$windows"; then
        ending=message-box
        id=$(grep ' ARRGH!$' <<<"$windows" | head -n1 | cut -d' ' -f1)
        break
    fi
    if grep -q ' Brinekeg$' <<<"$windows"; then
        ending=main-window
        id=$(grep ' Brinekeg$' <<<"$windows" | head -n1 | cut -d' ' -f1)
        break
    fi
    sleep 0.1
done
if [ -z "${ending:-}" ]; then
    echo "start-up: neither window appeared in 60 seconds"
    cat "$work/program.log"
    exit 1
fi
echo "start-up: $ending"
echo "wm-class: $(xprop -id "$id" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')"
