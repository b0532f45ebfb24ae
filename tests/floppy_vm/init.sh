#!/bin/sh
# The guest's first process: load the floppy driver, run the guest tests the
# kernel command line names, print the verdict on the serial console and
# power off. Whatever happens, the last line the host looks for is a verdict.
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev

verdict() {
    echo "FLOPPY-VM-VERDICT: $1"
    sync
    poweroff -f
}

for m in $(cat /modules/order); do
    insmod "/modules/$m" || verdict "FAIL insmod $m"
done

# The driver registers its drives asynchronously; wait for both nodes.
n=0
while [ ! -b /dev/fd0 ] || [ ! -b /dev/fd1 ]; do
    n=$((n + 1))
    [ $n -gt 50 ] && { ls -l /dev; verdict "FAIL no /dev/fd0 and /dev/fd1"; }
    sleep 0.1
done

filter=
for word in $(cat /proc/cmdline); do
    case "$word" in
        floppy_vm.filter=*) filter="${word#floppy_vm.filter=}" ;;
    esac
done

[ -n "$filter" ] || verdict "FAIL no floppy_vm.filter on the kernel command line"

export HOME=/tmp XDG_CONFIG_HOME=/config XDG_DATA_HOME=/tmp/data
mkdir -p "$XDG_DATA_HOME"
echo "FLOPPY-VM-GUEST: running $filter"
if /guest/floppy_vm_guest --gtest_filter="$filter" --gtest_color=no; then
    verdict PASS
else
    verdict "FAIL guest tests"
fi
