#!/usr/bin/env bash
# Retakes the user's guide's screenshots (docs/guide-*.png) from the real program: a private Xvfb display with openbox, Vanto started in copies of samples/,
# driven with xdotool, captured with ImageMagick and cropped to the main window, which the program
# always places at (100, 100) with an outer size of 640 x 500.
# Usage: docs/take-screenshots.sh [program]   (default: build/app/vanto)
# Needs xvfb, openbox, xdotool and imagemagick (scripts/packages.txt). The dialogs' own pictures,
# docs/dialog-*.png (docs/take-dialog-screenshots.sh), and the README's docs/screenshot-playing.png
# (tools/screenshot_playing.sh) are taken by their own scripts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/docs/screenshot_helpers.sh"
screenshots_begin "${1:-}"

# Three sets: the samples; four samples and a text file named like a bitmap; 101 files.
mkdir -p "$work/walk" "$work/mixed" "$work/many"
cp "$root"/samples/*.bmp "$work/walk/"
cp "$root"/samples/frame0[1-4].bmp "$work/mixed/"
echo "not a picture" > "$work/mixed/frame05.bmp"
for i in $(seq -w 1 101); do cp "$root/samples/frame01.bmp" "$work/many/f$i.bmp"; done

start "$work/walk"
shot guide-empty
open_all show
shot guide-loaded
xdotool key space
sleep 1.3
xdotool key space
xdotool key Right Right Right
shot guide-stepped
menu 1
shot guide-menu-functions
xdotool key Escape
menu 1 1
dialog=$(wait_for '프레임 편집')
origin "$dialog"
xdotool mousemove $((X + 332)) $((Y + 85)) click 1  # 짝수 선택
shot guide-frame-edit-even
xdotool mousemove $((X + 52)) $((Y + 313)) click 1  # 확인
shot guide-even-frames 1
xsession_end_launched

start "$work/mixed"
open_all
xdotool key Right Right Right Right
shot guide-not-bitmap
xsession_end_launched

start "$work/many"
open_all
wait_for '화일열기' >/dev/null
shot guide-too-many
xsession_end_launched
