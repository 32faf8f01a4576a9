# Sourced by the tests that play the real game on an X server of their own
# (Xvfb) with a real X pointer and keyboard (xdotool), the clock fixed by
# libfaketime so that the first board is known. The sourcing script defines
# fail (message) and the folder $work, which holds the server's and the
# game's logs; it calls stop_x_session on its way out.
#
# The coordinates passed in are logical pixels of the game's 640 × 480
# picture, as tests/packaging/play_plan.cpp prints them.

: "${work:?the sourcing script names its folder in work}"

# 2024-01-01 00:00:00 UTC. The clock stands still there for the game; its own
# timing runs on the monotonic clock, which is left alone.
clock=1704067200

xvfb_pid=""
game_pid=""
window=""
scale=1
left=0
top=0

# Ends the game, if it still runs, and the X server.
stop_x_session() {
    [ -n "$game_pid" ] && kill -- -"$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    return 0
}

# Starts the tests' X server (scripts/x-server) and exports its DISPLAY.
# 1280 × 1024 fits the 640 × 480 picture twice, so the window opens at scale
# 2 and the pointer's mapping to logical pixels is exercised.
start_xvfb() {
    exec 4< <("$(dirname "${BASH_SOURCE[0]}")/../../scripts/x-server" 1280x1024 2>"$work/xvfb.log")
    xvfb_pid=$!
    read -r -t 20 -u 4 DISPLAY || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY
}

# start_game COMMAND...: starts the game with COMMAND (which may begin with
# env and its settings) on the clock above, output to $work/game.log, and
# waits for its window. COMMAND must exec the game, so that the one process
# started here is the game; it gets a session of its own, so that it can be
# ended whole.
start_game() {
    # libfaketime itself rather than its faketime wrapper, which would stand
    # between this script and the game as a process of its own.
    local libfaketime
    libfaketime=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$' | head -n1)
    [ -n "$libfaketime" ] || fail "libfaketime is not installed"
    setsid env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 \
        LD_PRELOAD="$libfaketime" FAKETIME="$clock" FAKETIME_FMT=%s \
        FAKETIME_DONT_FAKE_MONOTONIC=1 "$@" >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tarvolin$' | head -n1) ||
        fail "the game's window did not appear: $(cat "$work/game.log")"
    # The picture is integer-scaled and centred in the window.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
    left=$(((WIDTH - 640 * scale) / 2))
    top=$(((HEIGHT - 480 * scale) / 2))
    # The window shows as the display opens; the game's windows follow.
    sleep 1
}

# Puts the X pointer on logical pixel (x, y) of the picture.
point_at() {
    xdotool mousemove --window "$window" $((left + $1 * scale + scale / 2)) \
        $((top + $2 * scale + scale / 2))
    sleep 0.1
}

click_at() {
    point_at "$1" "$2"
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.2
}

# drag x1 y1 x2 y2: presses at the first pixel, moves through the middle and
# releases at the second.
drag() {
    point_at "$1" "$2"
    xdotool mousedown 1
    sleep 0.1
    point_at $((($1 + $3) / 2)) $((($2 + $4) / 2))
    point_at "$3" "$4"
    xdotool mouseup 1
    sleep 0.2
}

# choose file_x file_y item_x item_y: opens the menu of the bar item at the
# first pixel and chooses the item at the second.
choose() {
    click_at "$1" "$2"
    click_at "$3" "$4"
}

# Waits for the game to end, as it does once Exit is chosen, and checks that
# its status is 0.
wait_for_exit() {
    local status=0
    for _ in $(seq 200); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after Exit"
    wait "$game_pid" || status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$work/game.log")"
}
