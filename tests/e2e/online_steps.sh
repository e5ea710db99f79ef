# Sourced by the online end-to-end tests: the steps of hosting and joining through the
# menus. The caller defines on_host and on_join (each runs a command on its side's
# display) and $out (where screenshots go).

# Main menu -> "Hra po síti" (the entry below the painted ones).
# The click waits until the menu is drawn where it belongs (a window manager may still be
# placing and sizing the window when it first has the keyboard) and is given again while
# the menu stays up without the online screen: a click that reached a window SDL was
# just replacing is lost.
open_online() {
    local side="$1" try
    echo "$side: main menu -> Hra po síti"
    for try in 1 2 3 4; do
        "$side" e2e_wait_menu "$out/${side}_menu.png" >/dev/null
        "$side" e2e_click 300 500
        "$side" wait_window_for 10 "Kelové - Hra po síti" && return 0
        "$side" e2e_find_window "Kelové - Hra po síti" >/dev/null && return 0
        echo "$side: the click on the menu was lost (try $try)"
    done
    e2e_fail "$side: the menu never opened 'Hra po síti'"
}
wait_window_for() {  # seconds name: succeeds once the window is up, fails after the time
    local start=$SECONDS
    until e2e_find_window "$2" >/dev/null; do
        (( SECONDS - start < $1 )) || return 1
        sleep 0.1
    done
}
host_game() {
    open_online on_host
    on_host e2e_click 340 288  # "Založit hru"
}
join_game() {
    open_online on_join
    on_join e2e_click 340 368  # "Připojit se"
    on_join e2e_click 440 254  # the address box, which keeps the last address
    on_join xdotool key ctrl+a
    on_join xdotool type --delay 20 "127.0.0.1"
    on_join e2e_click 390 304  # "Připojit"
}
# Waits until FILE has a line matching the extended regular expression, and prints it.
wait_log() {
    local start=$SECONDS
    until grep -E -- "$2" "$1"; do
        (( SECONDS - start < $3 )) || e2e_fail "no line like '$2' in $1 within $3 s"
        sleep 0.1
    done
}

