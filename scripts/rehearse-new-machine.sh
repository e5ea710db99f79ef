#!/usr/bin/env bash
# Rehearses a new contributor's first run, on this machine: a fresh clone of the committed
# HEAD, an empty home and cache (no Windows libraries built earlier, no compiler cache),
# and apt as it was before any run of ours. For the last, the run happens in a private
# mount namespace where /etc/apt, /var/lib/apt/lists and /var/cache/apt are copies: without
# the deb-src lists that scripts/build-windows.sh adds (kelove-deb-src.*) and without the
# source indexes fetched for them. Whatever apt does in there (apt-get update with the
# entries added again) stays in the copies; the machine's own apt files are not touched.
# Then README's test command, `bash scripts/test.sh`, must pass; the wall time from the
# start to "all tests passed" is printed at the end.
#
# Usage: rehearse-new-machine.sh [--until windows-libs] [--keep]
#   --until windows-libs  the set-up and the Windows libraries only (scripts/setup.sh, then
#                         scripts/build-windows.sh --libraries), not the whole test command
#   --keep                keeps the temporary folder (the clone, its builds and the log)
# Needs root (the mount namespace); KELOVE_REHEARSAL_DIR names the folder to work in
# (default: a new one under /var/tmp, as the builds take a few GB).
set -euo pipefail
source "$(dirname "$0")/lib/steps.sh"
started=$SECONDS

step "reading the options" "usage: rehearse-new-machine.sh [--until windows-libs] [--keep]"
until_step="" keep=0
while (($#)); do
    case "$1" in
        --until) until_step="${2:-}"; shift 2 ;;
        --keep) keep=1; shift ;;
        *) die "unknown option $1" ;;
    esac
done
[[ -z "$until_step" || "$until_step" == windows-libs ]] || die "--until knows only windows-libs"
[[ "$(id -u)" == 0 ]] || die "run it as root (sudo): it needs a mount namespace of its own"
command -v unshare >/dev/null || die "unshare (util-linux) is missing"

step "cloning the committed HEAD" "check that this is a git work tree with at least one commit"
source_tree="$(cd "$(dirname "$0")/.." && pwd)"
head="$(git -C "$source_tree" rev-parse HEAD)"
work="${KELOVE_REHEARSAL_DIR:-$(mktemp -d /var/tmp/kelove-rehearsal.XXXXXX)}"
mkdir -p "$work"
[[ -z "$(ls -A "$work")" ]] || die "$work is not empty"
git -c safe.directory='*' clone -q --no-hardlinks "$source_tree" "$work/kelove"
git -C "$work/kelove" checkout -q --detach "$head"
echo "== rehearsal in $work: $(git -C "$work/kelove" log -1 --format='%h %s' | cut -c1-80)"

step "copying apt's folders without our changes" "check the free space in $work"
mkdir -p "$work/apt" "$work/home/.cache"
cp -a /etc/apt "$work/apt/etc"
hidden=("$work"/apt/etc/sources.list.d/kelove-*)
[[ -e "${hidden[0]}" ]] || hidden=()
for f in "${hidden[@]}"; do echo "-- hidden: /etc/apt/sources.list.d/$(basename "$f")"; done
rm -f "${hidden[@]}"
# The indexes apt fetched: the binary ones as a fresh install has them, no source ones.
mkdir -p "$work/apt/lists/partial"
find /var/lib/apt/lists -maxdepth 1 -type f ! -name lock ! -name '*_Sources*' \
    -exec cp -a -t "$work/apt/lists" {} +
mkdir -p "$work/apt/cache/archives/partial"

if [[ "$until_step" == windows-libs ]]; then
    run='bash scripts/setup.sh && bash scripts/build-windows.sh --libraries'
    goal="the Windows libraries"
else
    run='bash scripts/test.sh'
    goal="all tests passed"
fi

step "running '$run' on the rehearsed machine" "the log is $work/rehearsal.log; run again with --keep to look at the clone"
# The namespace's mounts are private to it (unshare's default propagation), so they vanish
# with it and no other process sees them.
unshare --mount --propagation private env -u CCACHE_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME \
    HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" \
    WORK="$work" RUN="$run" bash -c '
        set -euo pipefail
        mount --bind "$WORK/apt/etc" /etc/apt
        mount --bind "$WORK/apt/lists" /var/lib/apt/lists
        mount --bind "$WORK/apt/cache" /var/cache/apt
        cd "$WORK/kelove"
        eval "$RUN"
    ' 2>&1 | tee "$work/rehearsal.log"

step "checking the log" "the log is $work/rehearsal.log"
if [[ -z "$until_step" ]]; then
    grep -qx "== all tests passed" "$work/rehearsal.log" || die "no \"all tests passed\" in $work/rehearsal.log"
fi
wall=$((SECONDS - started))
echo "== rehearsal: $goal, from a fresh clone with empty caches and apt's added lists hidden:" \
     "$((wall / 60)) min $((wall % 60)) s wall time"
if ((keep)); then echo "-- kept: $work"; else rm -rf "$work"; fi
