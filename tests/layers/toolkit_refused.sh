#!/usr/bin/env bash
# The match, replays, the computer, the network and the base see no UI toolkit: a file of
# theirs that includes a toolkit header does not compile with their include folder, while
# the same file does with play's (so the refusal is the missing folder, not the file).
#   toolkit_refused.sh CXX LAYERS_FOLDER
set -u
cxx=$1
layers=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#include "toolkit/toolkit.h"\nint main() { tk::doEvents(); }\n' \
  > "$work/uses_toolkit.cpp"
compiles() { "$cxx" -std=c++20 -fsyntax-only -I "$layers/$1" "$work/uses_toolkit.cpp" 2>"$work/$1.err"; }
status=0
for layer in platform match replay ai net; do
  if compiles "$layer"; then
    echo "FAIL: a file of $layer includes the toolkit and it compiles"
    status=1
  elif ! grep -q 'toolkit/toolkit.h' "$work/$layer.err"; then
    echo "FAIL: $layer refused the file for another reason:"; cat "$work/$layer.err"
    status=1
  else
    echo "ok: $layer cannot include the toolkit"
  fi
done
if compiles play; then echo "ok: play includes the toolkit"; else
  echo "FAIL: the same file does not compile for play:"; cat "$work/play.err"; status=1; fi
exit $status
