#!/usr/bin/env bash
# The step of the Windows build that gives apt Debian's sources (deb_src_lists), on a table
# of fixture folders under tests/fixtures/apt/, each a copy of an apt folder (etc/), the
# Release files apt would have fetched for it (lists/) and the deb-src entries expected
# (expected.sources, expected.list; a missing one means that file must not be written):
#   deb822-only      the bookworm default: debian.sources only (and a disabled stanza)
#   one-line-only    the installer's sources.list, a cdrom: entry and an option block
#   both             one kind for the main archive, the other for security updates
#   neither          no source list at all: nothing written, nothing failed
#   deb-src-present  some suites have sources already, in either kind of file
#   third-party      archives that publish no sources, one with a bookworm suite
# Each case runs twice (the second run must write the same again from the same input)
# and must leave every other file of the folder as it was.
# Usage: deb_src_lists_test.sh [SOURCE_DIR]
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
source "$root/scripts/lib/deb-src-lists.sh"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failed=0
case_failed=0
fail() {
    echo "FAIL $case: $*" >&2
    failed=1
    case_failed=1
}

# The files of a folder with their contents, the kelove- lists left out.
snapshot() {
    (cd "$1" && find . -type f ! -name 'kelove-deb-src.*' -print0 | sort -z | xargs -0 -r sha256sum)
}

check_written() {  # check_written KIND: the kelove- file of that kind against the expected one
    local got="$etc/sources.list.d/kelove-deb-src.$1" want="$fixture/expected.$1"
    if [[ -f "$want" ]]; then
        [[ -f "$got" ]] || { fail "no kelove-deb-src.$1 written"; return; }
        head -n 1 "$got" | grep -q "^# Added by Kelové's scripts/build-windows.sh" ||
            fail "kelove-deb-src.$1 does not say where it comes from"
        diff -u "$want" <(tail -n +4 "$got") >&2 || fail "kelove-deb-src.$1 differs (above)"
        grep -qxF "$got" <<<"$printed" || fail "kelove-deb-src.$1 written but not named"
    elif [[ -e "$got" ]]; then
        fail "kelove-deb-src.$1 written, none expected:"$'\n'"$(cat "$got")"
    fi
}

cases=0
for fixture in "$root"/tests/fixtures/apt/*/; do
    fixture="${fixture%/}"
    case="$(basename "$fixture")"
    cases=$((cases + 1))
    case_failed=0
    etc="$tmp/$case/etc"
    mkdir -p "$tmp/$case"
    cp -r "$fixture/etc" "$etc"
    mkdir -p "$etc/sources.list.d"
    before="$(snapshot "$etc")"
    for round in 1 2; do
        printed="$(deb_src_lists "$etc" "$fixture/lists" bookworm)" || fail "round $round failed"
        check_written sources
        check_written list
    done
    [[ "$(snapshot "$etc")" == "$before" ]] || fail "other files of the apt folder changed"
    ((case_failed)) || echo "ok $case"
done
((cases >= 6)) || { echo "FAIL: only $cases fixture folders found" >&2; exit 1; }
exit "$failed"
