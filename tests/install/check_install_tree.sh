#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree: every file
# in place and nothing else, the launcher and the metadata valid, the manual
# page rendered, and the installed program finding its help library from
# there, and not finding it once the library is taken away.
#   check_install_tree.sh BUILD_DIR VERSION DESKTOP_ID CATALOGUE
set -u
build=$1
version=$2
id=$3
catalogue=$4
here=$(dirname "$(realpath "$0")")
. "$here/installed_tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
if ! "${CMAKE_COMMAND:-cmake}" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install failed"
    exit 1
fi

echo "--- installed under $prefix"
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
check_files "$prefix" "$id"
check_icons "$prefix" "$id"
check_desktop_entry "$prefix" "$id"
check_metainfo "$prefix" "$id" "$version"
check_manual_page "$prefix" "$prefix"
check_readme_links "$prefix"
entry=$prefix/share/applications/$id.desktop
check_starts "$prefix/bin/brinekeg" "$catalogue" "$entry"

echo "--- without share/brinekeg/Brinekeg.HLP"
mv "$prefix/share/brinekeg/Brinekeg.HLP" "$work/"
result=$("$here/start_installed.sh" "$prefix/bin/brinekeg" "$catalogue")
echo "$result"
grep -qx 'start-up: message-box' <<<"$result" || fail "without its help library the program did not say so"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
