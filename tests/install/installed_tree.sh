# Checks of an installed tree, shared by the install and package tests.
# Each check prints what it found; `fail` counts what is wrong.
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The files installed_files.txt lists, for desktop id ID, sorted.
expected_files() {
    local id=$1
    grep -v -e '^#' -e '^$' "$(dirname "${BASH_SOURCE[0]}")/installed_files.txt" | sed "s/@ID@/$id/g" | sort
}

# check_files ROOT ID: exactly the listed files, no more, no fewer.
check_files() {
    local root=$1 id=$2
    local actual
    actual=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
    if ! diff <(expected_files "$id") <(echo "$actual") >/dev/null; then
        fail "installed files differ from the list (< listed only, > installed only):"
        diff <(expected_files "$id") <(echo "$actual") | grep '^[<>]'
    fi
    [ -x "$root/bin/brinekeg" ] || fail "bin/brinekeg is not executable"
}

# Width and height from a PNG's header.
png_size() {
    local bytes
    bytes=($(od -An -tu1 -j16 -N8 "$1"))
    [ ${#bytes[@]} -eq 8 ] || return 1
    echo "$(( (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3] ))x$(( (bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7] ))"
}

# check_icons ROOT ID: each theme icon is a PNG of its folder's size.
check_icons() {
    local root=$1 id=$2 icon folder size
    for icon in "$root"/share/icons/hicolor/*/apps/"$id".png; do
        folder=$(basename "$(dirname "$(dirname "$icon")")")
        [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
            { fail "$icon is not a PNG"; continue; }
        size=$(png_size "$icon")
        [ "$size" = "$folder" ] || fail "$icon is $size, not $folder"
    done
}

# desktop_key FILE KEY: the value of KEY in the [Desktop Entry] group.
desktop_key() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$2"'=//p}' "$1" | head -n1
}

# check_desktop_entry ROOT ID: valid, and names what was installed.
check_desktop_entry() {
    local root=$1 id=$2
    local entry=$root/share/applications/$id.desktop output exec icon
    echo "--- desktop-file-validate $entry"
    output=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed"
    [ -z "$output" ] || fail "desktop-file-validate: $output"
    echo "${output:-(no output: no error, no warning)}"
    exec=$(desktop_key "$entry" Exec)
    [ -x "$root/bin/${exec%% *}" ] || fail "Exec=$exec names no installed program"
    [ "$exec" = "brinekeg --desktop" ] || fail "Exec=$exec: the launcher must keep the catalogue in the data folder"
    icon=$(desktop_key "$entry" Icon)
    [ "$icon" = "$id" ] || fail "Icon=$icon is not the installed icon $id"
    for key in Name GenericName Comment Categories Keywords StartupWMClass; do
        [ -n "$(desktop_key "$entry" "$key")" ] || fail "the desktop entry has no $key"
    done
}

# check_metainfo ROOT ID VERSION: valid, launches the entry, this release.
check_metainfo() {
    local root=$1 id=$2 version=$3
    local metainfo=$root/share/metainfo/$id.metainfo.xml output release
    echo "--- appstreamcli validate --no-net $metainfo"
    output=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate failed"
    echo "$output"
    grep -q '^[EW]: ' <<<"$output" && fail "appstreamcli reports errors or warnings"
    grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $id.desktop"
    release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)
    [ "$release" = "$version" ] || fail "the newest release in the metainfo is $release, the program is $version"
    grep -q '@' "$metainfo" && fail "the metainfo holds an unreplaced @placeholder@"
}

# check_manual_page ROOT PREFIX: renders cleanly, tells what it must, and
# the paths it names are where the files were installed (PREFIX as the
# installed system sees it).
check_manual_page() {
    local root=$1 prefix=$2
    local page=$root/share/man/man1/brinekeg.1.gz text warnings source section option path
    echo "--- man -l $page"
    warnings=$(mktemp)
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat PAGER=cat man --warnings -l "$page" 2>"$warnings") ||
        fail "man -l cannot render the page"
    warnings=$(cat "$warnings" && rm -f "$warnings")
    [ -z "$warnings" ] || fail "man -l warns: $warnings"
    echo "$text" | head -n 12
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
        grep -q "^$section\$" <<<"$text" || fail "the manual page has no $section section"
    done
    for option in --help --version --desktop; do
        grep -q -- "^ *$option\b" <<<"$text" || fail "the manual page does not describe $option"
    done
    source=$(zcat "$page")
    grep -q '@' <<<"$source" && fail "the manual page holds an unreplaced @placeholder@"
    for path in share/brinekeg/Brinekeg.HLP share/doc/brinekeg/drives.md; do
        grep -q "$prefix/$path" <<<"$source" || fail "the manual page does not name $prefix/$path"
        [ -f "$root/$path" ] || fail "the manual page names $path, which is not installed"
    done
}

# check_readme_links ROOT: the installed README, rendered to HTML as a
# browser or a file manager's preview shows it, links only to files that are
# installed beside it, the drives document among them.
check_readme_links() {
    local root=$1 doc=$1/share/doc/brinekeg html link links
    echo "--- links of $doc/README.md, rendered"
    html=$(cmark "$doc/README.md") || { fail "cmark cannot render the README"; return; }
    links=$(grep -o 'href="[^"]*"' <<<"$html" | sed 's/^href="//; s/"$//' | grep -v -e '^[a-z]*:' -e '^#' | sort -u)
    echo "$links"
    grep -qx 'drives.md' <<<"$links" || fail "the installed README does not link to drives.md beside it"
    while read -r link; do
        [ -z "$link" ] && continue
        [ -f "$doc/${link%%#*}" ] || fail "the installed README links to $link, which is not installed beside it"
    done <<<"$links"
}

# check_starts PROGRAM CATALOGUE ENTRY: reaches its main window without message 13,
# and its window class is the launcher's StartupWMClass (from ENTRY).
check_starts() {
    local program=$1 catalogue=$2 entry=$3 result class
    echo "--- $program started in an empty folder"
    result=$("$(dirname "${BASH_SOURCE[0]}")/start_installed.sh" "$program" "$catalogue")
    echo "$result"
    grep -qx 'start-up: main-window' <<<"$result" || fail "$program did not find its help library"
    class=$(desktop_key "$entry" StartupWMClass)
    grep -qx "wm-class: $class" <<<"$result" || fail "the window's class is not StartupWMClass=$class"
}
