#!/usr/bin/env bash
# Retakes the pictures of the artist's view in the user's guide (docs/view-*.png) from the real
# program on a private 1920 x 1080 Xvfb display with openbox, driven with xdotool and captured with
# ImageMagick: zoom 4x on the checkerboard with the onion skin, the pixel-exact window beside the
# standard one, full screen and the help panel; and the checks (docs/check-*.png): the pixel readout,
# the grid, the difference and the alignment; and a tagged atlas playing one of its tags
# (docs/view-atlas-tag.png), the atlas written by the program's own --export.
# Usage: docs/take-view-screenshots.sh [program]   (default: build/app/vanto)
# Needs xvfb, openbox, xdotool and imagemagick (scripts/packages.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/docs/screenshot_helpers.sh"
XSESSION_SCREEN=1920x1080 screenshots_begin "${1:-}"

mkdir -p "$work/walk"
cp "$root"/samples/*.bmp "$work/walk/"

frame_shot() {  # the main window with its frame, whatever its size, as $1
  sleep 0.7
  origin "$main"
  local width height left right top bottom
  width=$(xwininfo -id "$main" | awk '/Width:/ {print $2}')
  height=$(xwininfo -id "$main" | awk '/Height:/ {print $2}')
  # openbox's frame: its title bar above the client window and a border around it.
  read -r left right top bottom < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  import -window root -crop "$((width + left + right))x$((height + top + bottom))+$((X - left))+$((Y - top))" +repage "$1"
}

start "$work/walk"
main=$(wait_for 'Vanto Version1.0')
open_all
xdotool key Right Right Right
frame_shot "$session/standard.png"
xdotool key 1
frame_shot "$session/exact.png"
convert "$session/standard.png" "$session/exact.png" -background white -gravity north +append +repage "$out/view-pixel-exact.png"
echo "took docs/view-pixel-exact.png"
xdotool key 1
xdotool key plus plus plus b o
frame_shot "$out/view-zoom-checker-onion.png"
echo "took docs/view-zoom-checker-onion.png"
xdotool key F1
frame_shot "$out/view-help.png"
echo "took docs/view-help.png"
xdotool key F1 F11
sleep 1
import -window root "$out/view-full-screen.png"
echo "took docs/view-full-screen.png"
xdotool key Escape
sleep 0.5

# The checks at 4x on black, paused on the fourth frame; the pointer on the sprite for the readout.
xdotool key b b b b o
origin "$main"
xdotool mousemove $((X + 330)) $((Y + 250))
xdotool key i
frame_shot "$out/check-readout.png"
echo "took docs/check-readout.png"
xdotool key i plus plus g
frame_shot "$out/check-grid.png"
echo "took docs/check-grid.png"
xdotool key g minus minus d
frame_shot "$out/check-difference.png"
echo "took docs/check-difference.png"
xdotool key d a
frame_shot "$out/check-alignment.png"
echo "took docs/check-alignment.png"
xdotool key a
xsession_end_launched

# The sample frames as a sheet with its JSON atlas, given two tags, opened, its first tag chosen with T.
mkdir -p "$work/atlas"
"$program" --open "$work/walk" --export "$work/atlas/walk.json" >/dev/null
python3 - "$work/atlas/walk.json" <<'TAGS'
import json, sys
with open(sys.argv[1]) as f:
    atlas = json.load(f)
atlas["meta"]["frameTags"] = [{"name": "step", "from": 0, "to": 5, "direction": "forward"},
                              {"name": "turn", "from": 6, "to": 11, "direction": "pingpong"}]
with open(sys.argv[1], "w") as f:
    json.dump(atlas, f, indent=1)
TAGS
xsession_launch "$work/atlas" "$program" --open walk.json
main=$(wait_for 'Vanto Version1.0')
xdotool windowactivate --sync "$main"
sleep 1
xdotool key t plus plus space
sleep 0.3
frame_shot "$out/view-atlas-tag.png"
echo "took docs/view-atlas-tag.png"
xsession_end_launched
