#!/bin/sh
# The first process of the boot that runs the program itself: the floppy
# driver and the network card, a VNC X server (the host's test sends keys to
# it and watches its screen), then the program on that server with A: and B:
# the emulated floppy drives. What the host waits for goes out on ttyS1: the
# copy log's lines as they are written, and the names of the windows on the
# screen and of the one with the keyboard focus whenever they change. When the program has ended, its log is
# printed on the console and the machine powers off.
export PATH=/bin:/usr/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mkdir -p /dev/pts /dev/shm /tmp
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm

verdict() {
    echo "FLOPPY-VM-VERDICT: $1"
    sync
    poweroff -f
}

for m in $(cat /modules/order); do
    insmod "/modules/$m" || verdict "FAIL insmod $m"
done
n=0
while [ ! -b /dev/fd0 ] || [ ! -b /dev/fd1 ] || [ ! -e /sys/class/net/eth0 ]; do
    n=$((n + 1))
    [ $n -gt 100 ] && verdict "FAIL no /dev/fd0, /dev/fd1 and eth0"
    sleep 0.1
done
ifconfig lo 127.0.0.1 up
ifconfig eth0 10.0.2.15 netmask 255.255.255.0 up
stty -F /dev/ttyS1 raw -echo

export HOME=/home/user XDG_CONFIG_HOME=/config XDG_DATA_HOME=/home/user/.local/share \
    XDG_STATE_HOME=/home/user/.local/state XDG_RUNTIME_DIR=/tmp/runtime
mkdir -p "$XDG_DATA_HOME" "$XDG_STATE_HOME/brinekeg" "$XDG_RUNTIME_DIR" /var/lib/xkb
chmod 700 "$XDG_RUNTIME_DIR"
log="$XDG_STATE_HOME/brinekeg/copies.log"
: > "$log"

Xtigervnc :1 -geometry 1024x768 -depth 24 -rfbport 5900 -SecurityTypes None -AlwaysShared \
    -nolisten tcp -noreset > /tmp/xvnc.log 2>&1 &
n=0
while [ ! -S /tmp/.X11-unix/X1 ]; do
    n=$((n + 1))
    [ $n -gt 300 ] && { cat /tmp/xvnc.log; verdict "FAIL the X server did not start"; }
    sleep 0.1
done
export DISPLAY=:1

tail -f "$log" | while read -r line; do echo "log $line"; done > /dev/ttyS1 &
(
    last=
    last_focus=
    while :; do
        now=$(for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
                  xdotool getwindowname "$id" 2>/dev/null
              done | sort | tr '\n' '|')
        focus=$(xdotool getwindowfocus getwindowname 2>/dev/null)
        if [ "$now" != "$last" ]; then
            echo "windows |$now"
            last=$now
        fi
        if [ "$focus" != "$last_focus" ]; then
            echo "focus $focus"
            last_focus=$focus
        fi
        sleep 0.2
    done
) > /dev/ttyS1 &

echo "FLOPPY-VM-GUEST: starting the program"
cd /home/user
QT_QPA_PLATFORM=xcb /guest/brinekeg > /tmp/program.log 2>&1
status=$?
echo "FLOPPY-VM-GUEST: the program ended with status $status"
sed 's/^/program: /' /tmp/program.log
sed 's/^/copies.log: /' "$log"
tr -d '\r' < /home/user/PIRATE.DAT | sed 's/^/PIRATE.DAT: /'
[ $status -eq 0 ] && verdict PASS
verdict "FAIL the program ended with status $status"
