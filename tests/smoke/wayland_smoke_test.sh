#!/usr/bin/env bash
# The smoke test on Wayland: a compositor of its own (weston, drawing into a window on the test's
# private Xvfb display, which lets the test activate it), the program on Qt's Wayland platform with a
# copy of the samples opened by --open, its first frame on screen (the frame dump's newest frame shows
# a sprite in the middle of the picture, and so does a screenshot of the compositor's output), then
# its window closed through the close button of its title bar, which ends it with exit code 0.
# Usage: wayland_smoke_test.sh PROGRAM SAMPLES_FOLDER. Needs weston, Qt's Wayland plugin (qt6-wayland),
# Xvfb, openbox, xdotool, xwininfo and ImageMagick (scripts/packages.txt). Everything it starts is
# stopped again, whatever happens.
set -euo pipefail

program=$(realpath "$1")
samples=$2
source "$(dirname "$0")/smoke_session.sh"
smoke_session_start "Wayland smoke test" Xvfb openbox xdotool xwininfo import convert weston
weston_pid=""
# weston goes first, before the session's own clean-up; its last words join the program's log.
stop_weston() {
  [ -n "$weston_pid" ] && { kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; }
  weston_pid=""
}
trap 'stop_weston; smoke_session_cleanup' EXIT
weston_failed() {
  [ -f "$work/weston.log" ] && tail -n 5 "$work/weston.log" | sed 's/^/weston: /' >>"$work/app.log"
  fail "$@"
}

# The compositor, on a socket of its own in a runtime folder of its own, drawing with the CPU (no GPU
# needed); no panel, one plain colour behind the windows, so that the program's window is what differs
# from it.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
background=204060
printf '[core]\nshell=desktop-shell.so\n[shell]\npanel-position=none\nbackground-color=0xff%s\n' "$background" \
  >"$work/weston.ini"
weston --backend=x11-backend.so --use-pixman --socket=vanto-test --width=800 --height=600 \
  --config="$work/weston.ini" --log="$work/weston.log" &
weston_pid=$!
xsession_wait 30 test -S "$XDG_RUNTIME_DIR/vanto-test" || weston_failed "weston did not open its socket"
# weston names its window in a way xdotool's name search misses; its class is plain.
find_output() { output=$(xdotool search --onlyvisible --class '^Weston Compositor$' | head -n 1) && [ -n "$output" ]; }
xsession_wait 30 find_output || weston_failed "no window of weston's on the X display"
xdotool windowactivate --sync "$output" >/dev/null 2>&1 || xdotool windowfocus --sync "$output"

# The pointer into the compositor's output at a point. weston takes the pointer's place from where it
# enters its window and follows it by its movements after that, so it comes in from outside.
point_at() {
  xdotool mousemove 0 0
  sleep 0.2
  xdotool mousemove --window "$output" "$1" "$2"
}
# weston places a new window at random, but an 800 x 600 output leaves its middle always inside the
# program's window: the pointer waits there from the start, so that weston's drawing of it never
# counts as part of what is not background.
point_at 400 300

mkdir "$work/frames" "$work/dump"
cp "$samples"/frame*.bmp "$work/frames/"
(cd "$work" && XDG_CONFIG_HOME="$work/config" WAYLAND_DISPLAY=vanto-test QT_QPA_PLATFORM=wayland \
  VANTO_FRAME_DUMP="$work/dump" exec "$program" --open "$work/frames" >"$work/app.log" 2>&1) &
app_pid=$!

# The middle of the newest dumped frame is the middle of the current sprite once a set shows.
centre_of_newest() {
  local newest
  newest=$(ls "$work/dump" | tail -n 1)
  [ -n "$newest" ] || return 1
  convert "$work/dump/$newest" -gravity center -crop 1x1+0+0 +repage -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-F]\{6\}' | head -n 1
}
sprite_shown() { local colour; colour=$(centre_of_newest) && [ -n "$colour" ] && [ "$colour" != "#000000" ]; }
xsession_wait 30 sprite_shown || fail "no sprite in the middle of the dumped frames (the newest: $(centre_of_newest || echo none))"

# The program's window in the compositor's output: everything that is not the background, once the
# window is there (the first frame may be composed before the compositor shows the window).
shot=$work/output.png
colour_at() { convert "$shot" -crop "1x1+$1+$2" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1; }
window_shown() {
  import -window "$output" "$shot" || return 1
  # The bottom-left pixel is never the window's; it shows the background once weston's shell drew it.
  [ "$(colour_at 0 599)" = "#${background^^}" ] || return 1
  window=$(convert "$shot" -bordercolor "#$background" -border 1 -fuzz 2% -trim -format '%w %h %X %Y' info:) ||
    return 1
  read -r width height left top <<<"${window//+/}"
  left=$((left - 1))
  top=$((top - 1))
  [ "$width" -ge 640 ] && [ "$height" -ge 480 ]
}
xsession_wait 30 window_shown || weston_failed "no window of the program's in the compositor's output (${window:-none})"
# The sprite, in the middle of the picture below the title and menu bars, on screen: colour there,
# where the overlay's texts are white and everything else black.
sprite_on_screen() {
  local x=$((left + width / 2)) y=$((top + 50 + (height - 50) / 2))
  import -window "$output" "$shot" &&
    convert "$shot" -crop "24x24+$((x - 12))+$((y - 12))" +repage -colorspace HSL -channel G -separate \
      -format '%[fx:maxima > 0.3]' info: | grep -q -x 1
}
xsession_wait 30 sprite_on_screen || fail "no sprite in the middle of the window in the compositor's output"
# The close button sits at the right end of the title bar that Qt draws above the menu bar.
point_at $((left + width - 16)) $((top + 13))
sleep 0.2
xdotool click 1
smoke_expect_exit 0 30 "its close button was clicked"
echo "Wayland smoke test: a set opened with --open shown on weston ($(ls "$work/dump" | wc -l) frames dumped), the close button, exit code 0"
