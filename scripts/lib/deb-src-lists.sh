# deb_src_lists APT_ETC APT_LISTS CODENAME
#
# Writes deb-src entries for the Debian archives of release CODENAME (its own suite and
# CODENAME-updates, -security, -backports...) that the sources under APT_ETC fetch binary
# packages from but no sources yet: the stanzas of the deb822 files (*.sources) into
# APT_ETC/sources.list.d/kelove-deb-src.sources, the one-line entries (sources.list and
# *.list) into kelove-deb-src.list, and prints the names of the files it wrote (none when
# nothing was missing). The kelove- files are rewritten from the others on every call.
#
# An archive counts as Debian's when the Release file that apt fetched for it into
# APT_LISTS says "Origin: Debian...": a third-party archive, even one with a suite named
# after the release, may publish no sources at all, and a deb-src entry for it would make
# every apt-get update fail. cdrom: entries are left alone for the same reason.
#
# Sourced by scripts/build-windows.sh (with apt's own folders) and by its test (with
# fixture folders).

deb_src_lists() {
    local etc="${1%/}" lists="${2%/}" code="$3"
    local sources_out="$etc/sources.list.d/kelove-deb-src.sources"
    local list_out="$etc/sources.list.d/kelove-deb-src.list"
    local inputs=() f tmp
    for f in "$etc/sources.list" "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
        [[ -f "$f" && "$f" != "$sources_out" && "$f" != "$list_out" ]] && inputs+=("$f")
    done
    tmp="$(mktemp -d)"
    if ((${#inputs[@]})); then
        awk -v code="$code" -v lists="$lists" \
            -v out_sources="$tmp/sources" -v out_list="$tmp/list" \
            -f "$(dirname "${BASH_SOURCE[0]}")/deb-src-lists.awk" "${inputs[@]}"
    fi
    _deb_src_put "$tmp/sources" "$sources_out"
    _deb_src_put "$tmp/list" "$list_out"
    rm -rf "$tmp"
}

# Installs FILE as DEST when it holds entries (and prints DEST); removes an old DEST
# otherwise. Through sudo only where the folder is not ours to write.
_deb_src_put() {
    local file="$1" dest="$2" sudo=()
    [[ -w "$(dirname "$dest")" ]] || sudo=(sudo)
    if [[ -s "$file" ]]; then
        { echo "# Added by Kelové's scripts/build-windows.sh: Debian's source packages, from which"
          echo "# it builds the libraries of the Windows zip. Delete this file to undo."
          echo
          cat "$file"; } >"$file.full"
        "${sudo[@]}" install -m 644 "$file.full" "$dest"
        echo "$dest"
    elif [[ -e "$dest" ]]; then
        "${sudo[@]}" rm -f "$dest"
    fi
}
