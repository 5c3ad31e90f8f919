#!/usr/bin/env bash
# Takes docs/screenshot-playing.png: Vanto on a private Xvfb display under openbox, the bundled
# samples opened through its menu and file dialog as a user would, playing. Run from the project root
# after a build: tools/screenshot_playing.sh [PROGRAM]   (default build/app/vanto)
set -euo pipefail
root=$(pwd)
program=$(realpath "${1:-build/app/vanto}")
if [ -z "${DISPLAY:-}" ] || [ "${VANTO_SCREENSHOT_INNER:-}" != 1 ]; then
  VANTO_SCREENSHOT_INNER=1 exec bench/under_xvfb.sh "$0" "$program"
fi

source "$root/scripts/xsession.sh"
cd "$root/samples"
"$program" >/dev/null 2>&1 &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
window=$(xsession_window 'Vanto Version1\.0')
xdotool windowactivate --sync "$window"
X=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')  # the window's top-left: its menu bar
Y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
sleep 0.5
xdotool mousemove $((X + 20)) $((Y + 9)) click 1           # 화일
sleep 0.5
xdotool mousemove $((X + 40)) $((Y + 30)) click 1          # 화일열기
xsession_window 'File Open' >/dev/null
sleep 1
xdotool type --delay 5 "$(for n in $(seq -w 1 12); do printf '"frame%s.bmp" ' "$n"; done)"
xdotool key Return
sleep 1
xdotool key space
sleep 3
import -window root -crop 640x500+100+100 +repage "$root/docs/screenshot-playing.png"
echo "docs/screenshot-playing.png written"
