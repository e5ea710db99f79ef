#!/usr/bin/env bash
# Runs one libFuzzer target for SECONDS on a copy of its corpus (tests/fuzz/corpus/<name>),
# so the committed corpus is never written to, and prints its last lines as one block (the
# test command runs several at once). A failing target prints libFuzzer's whole report.
# Usage: tests/fuzz/run_bounded.sh SECONDS build-fuzz/tests/fuzz/fuzz_NAME
set -uo pipefail
seconds="${1:?usage: run_bounded.sh SECONDS FUZZ-TARGET}"
target="${2:?usage: run_bounded.sh SECONDS FUZZ-TARGET}"
name="$(basename "$target")"
corpus="$(dirname "$0")/corpus/${name#fuzz_}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
[[ -d "$corpus" ]] && cp -r "$corpus"/. "$work/corpus"/
ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1
rc=$?
if ((rc == 0)); then
    printf -- '-- %s\n%s\n' "$name" "$(tail -n 3 "$work/log")"
else
    printf -- '-- %s FAILED (exit status %d)\n%s\n' "$name" "$rc" "$(tail -n 60 "$work/log")" >&2
    for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
        [[ -e "$crash" ]] || continue
        mkdir -p build-fuzz/failures && cp "$crash" "build-fuzz/failures/$name-$(basename "$crash")"
        echo "-- the input that failed: build-fuzz/failures/$name-$(basename "$crash")" >&2
    done
fi
exit "$rc"
