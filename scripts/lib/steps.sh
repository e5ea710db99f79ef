# Sourced by the scripts in scripts/, so that none of them ends silently: a script names
# the step it is in, and when it stops (an error under `set -e`, `die`, a signal) one line
# on the standard error says which step stopped it and what to do about it.
#   step NAME [ADVICE]   the step from here on, and what to do if it fails
#   die MESSAGE          stops the script; MESSAGE takes the advice's place in that line
#   steps_times          prints how long each step took so far (where the time goes)
# A script that sets an EXIT trap of its own calls `steps_report "$rc"` at its end.

steps_script="$(basename "$0" .sh)"
steps_name="starting"
steps_advice=""
steps_began=$SECONDS
steps_timed=()

step() {
    steps_timed+=("$(printf '%6d s  %s' "$((SECONDS - steps_began))" "$steps_name")")
    steps_began=$SECONDS
    steps_name="$1"
    steps_advice="${2:-}"
}

steps_times() {
    ((${#steps_timed[@]} == 0)) || printf '%s\n' "${steps_timed[@]}"
    printf '%6d s  %s\n' "$((SECONDS - steps_began))" "$steps_name"
}

die() {
    # In a subshell the line is printed here: the main shell reports only its own step.
    if ((BASH_SUBSHELL)); then echo "$steps_script: $*" >&2; else steps_advice="$*"; fi
    exit 1
}

steps_report() {
    (($1 == 0)) && return 0
    echo "$steps_script: stopped at \"$steps_name\" (exit status $1): ${steps_advice:-the lines above say why}" >&2
}

trap 'steps_report $?' EXIT
