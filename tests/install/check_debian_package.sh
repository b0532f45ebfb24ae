#!/usr/bin/env bash
# Builds the Debian package from the build and checks it: its summary, its
# files (the installed tree under /usr), its dependencies (the run-time
# libraries, no development package), and the unpacked program finding its
# help library. Where the machine is disposable (CI=true), it also installs
# the package with apt-get, runs the installed program and removes it again.
#   check_debian_package.sh BUILD_DIR VERSION DESKTOP_ID CATALOGUE
set -u
build=$1
version=$2
id=$3
catalogue=$4
here=$(dirname "$(realpath "$0")")
. "$here/installed_tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "${CPACK_COMMAND:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack failed"
    exit 1
fi
debs=("$work"/out/brinekeg_"$version"-*_"$(dpkg --print-architecture)".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single brinekeg_${version}-*.deb:"; ls "$work/out"; exit 1; }
deb=${debs[0]}

echo "--- dpkg-deb -I $(basename "$deb")"
dpkg-deb -I "$deb"
[ "$(dpkg-deb -f "$deb" Package)" = brinekeg ] || fail "the package is not called brinekeg"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "the package's version is not $version-1"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
for field in Depends Recommends; do
    grep -q -e '-dev\b' -e 'cmake' -e 'gtest' -e 'gmock' <<<"$(dpkg-deb -f "$deb" "$field")" &&
        fail "$field drags in a build dependency: $(dpkg-deb -f "$deb" "$field")"
done

echo "--- dpkg-deb -c $(basename "$deb")"
dpkg-deb -c "$deb"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/')
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
mkdir -p "$work/root"
dpkg-deb -x "$deb" "$work/root"
check_files "$work/root/usr" "$id"
check_icons "$work/root/usr" "$id"
check_manual_page "$work/root/usr" /usr
check_readme_links "$work/root/usr"
entry=$work/root/usr/share/applications/$id.desktop
check_starts "$work/root/usr/bin/brinekeg" "$catalogue" "$entry"

if [ "${CI:-}" = true ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    echo "--- apt-get install $deb"
    if DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "$deb"; then
        # What the program needs to run and be found; a machine may be set
        # to leave out manual pages and documentation (path-exclude).
        for path in bin/brinekeg share/brinekeg/Brinekeg.HLP share/applications/$id.desktop \
                    share/metainfo/$id.metainfo.xml share/icons/hicolor/48x48/apps/$id.png; do
            [ -f "/usr/$path" ] || fail "apt-get install left out /usr/$path"
        done
        # --version needs no display.
        if answer=$(env -u DISPLAY -u WAYLAND_DISPLAY brinekeg --version 2>&1); then
            echo "brinekeg --version: $answer"
            [ "$answer" = "brinekeg $version" ] || fail "brinekeg --version says \"$answer\""
        else
            fail "brinekeg --version failed with status $?: $answer"
        fi
        check_starts /usr/bin/brinekeg "$catalogue" /usr/share/applications/$id.desktop
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge -y brinekeg >/dev/null ||
            fail "apt-get purge brinekeg failed"
    else
        fail "apt-get install $deb failed"
    fi
else
    echo "--- not installed: CI is not set to true, and only CI's machine is disposable"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
