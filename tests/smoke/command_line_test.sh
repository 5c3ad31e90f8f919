#!/usr/bin/env bash
# The built program's answers to its command line, as a shell sees them, with no display at all:
# --help and --version on standard output with status 0, a usage error (an unknown option, a bad zoom
# or background too) in one line and a pointer to --help on standard error with status 2. The answers
# come before Qt opens a display, so none is needed; "--" ends the options, and Qt's own options
# before it are Qt's. Then the view's start options on a private Xvfb display under openbox: paths
# piped in one a line or NUL-ended, a folder tree with --recursive, full screen on a background, and
# the pixel-exact window zoomed, each seen on the screen. Between them, --export writes a set with no
# display and says so in one line, whatever kind of set it is (frame files, an animated file's frames,
# a sheet's cells, an atlas's frames), each frame for as long as it plays; its errors say so in one
# line with status 1.
# command_line_test.sh PROGRAM. The second half needs Xvfb, openbox, xdotool, xwininfo and
# ImageMagick (scripts/packages.txt).
set -uo pipefail
program=$1
runtime=$(mktemp -d)
out=$runtime/out
err=$runtime/err
trap 'rm -rf "$runtime"' EXIT
status=0

# expect ARGUMENTS... :: STATUS STDOUT-PATTERN STDERR-PATTERN (an empty pattern: nothing at all)
expect() {
  local arguments=()
  while [ "$1" != "::" ]; do arguments+=("$1"); shift; done
  local want=$2 out_pattern=$3 err_pattern=$4
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" timeout 30 "$program" "${arguments[@]}" \
    >"$out" 2>"$err"
  local code=$?
  local what="vanto ${arguments[*]}"
  [ "$code" -eq "$want" ] || { echo "$what: exit status $code, not $want"; status=1; }
  for stream in out err; do
    local pattern file=${!stream}
    [ "$stream" = out ] && pattern=$out_pattern || pattern=$err_pattern
    if [ -z "$pattern" ]; then
      [ ! -s "$file" ] || { echo "$what: standard $stream is not empty:"; cat "$file"; status=1; }
    else
      grep -q -z -E "$pattern" "$file" || { echo "$what: standard $stream does not match $pattern:"; cat "$file"; status=1; }
    fi
  done
}

expect --help :: 0 '^Usage: vanto \[options\] \[file\].*--open PATH.*--delay MS.*--play' ''
expect -v :: 0 '^Vanto [0-9]+\.[0-9]+\.[0-9]+
$' ''
expect --delay 0 :: 2 '' '^vanto: --delay takes a whole number of milliseconds from 1 to 1000, not .0.\.
Try .vanto --help.\.
$'
expect --play --delay :: 2 '' '^vanto: --delay needs a number'
expect --dleay 50 :: 2 '' "^vanto: unknown option '--dleay'
Try 'vanto --help'\.
$"
expect --open walk -q :: 2 '' "^vanto: unknown option '-q'
Try"
expect -f --zoom 5 :: 2 '' "^vanto: --zoom takes one of the zoom steps 1, 2, 3, 4, 6 or 8, not '5'\.
Try 'vanto --help'\.
\$"
expect -x -z :: 2 '' '^vanto: --zoom needs one of the zoom steps'
expect --background pink :: 2 '' "^vanto: --background takes black, checker, grey, white or magenta, not 'pink'\."
expect -0 --open walk :: 2 '' "^vanto: -0 is for paths read from standard input"
expect --delay -- :: 2 '' "^vanto: --delay takes .*not '--'\."
# Qt's own options stay Qt's, wherever they stand before "--".
expect -platform xcb --version :: 0 '^Vanto [0-9.]+
$' ''
expect --version --style fusion -reverse :: 0 '^Vanto [0-9.]+
$' ''
# After "--" nothing is an option, not even a help: the start goes on to look for a display.
expect -- --help :: 1 '' '^vanto: Vanto needs a graphical display'
expect --export-zoom 9 :: 2 '' "^vanto: --export-zoom takes a whole factor from 1 to 8, not '9'\."
expect --export-background pink :: 2 '' "^vanto: --export-background takes black, checker"
expect --open walk --export :: 2 '' '^vanto: --export needs the name'

# --export writes the set without any display: three frames of the samples, 48 x 48.
frames=$runtime/frames
mkdir -p "$frames"
cp "$(dirname "$0")/../../samples/frame01.bmp" "$(dirname "$0")/../../samples/frame02.bmp" \
  "$(dirname "$0")/../../samples/frame10.bmp" "$frames/"
expect --open "$frames" --sort natural --delay 50 --export "$runtime/out.gif" :: 0 \
  "^vanto: wrote $runtime/out.gif: 3 frames, 48 x 48, [0-9]+ KB
\$" ''
# Every frame 5 hundredths.
gif_frames=$(convert "$runtime/out.gif" -coalesce -format '%T %w %h\n' info: 2>&1)
[ "$gif_frames" = "$(printf '5 48 48\n5 48 48\n5 48 48')" ] || { echo "the GIF reads back as: $gif_frames"; status=1; }
expect --open "$frames" --export "$runtime/out.png" --export-zoom 2 --export-background white :: 0 \
  "^vanto: wrote $runtime/out.png: 3 frames, 96 x 96, [0-9]+ KB" ''
corner=$(convert "$runtime/out.png[0]" -format '%w %[pixel:p{0,0}]' info: 2>&1)
[ "$corner" = "96 srgba(255,255,255,1)" ] || { echo "the flattened corner is $corner"; status=1; }
# Every kind of set exports as it plays: an animated GIF's frames with their own durations (70, 70,
# 120 ms) to a GIF and an animated PNG, unless --delay is given; a sheet's cells by --sheet with its
# margin and spacing; an atlas's frames with the durations its JSON gives them.
convert -size 8x6 -delay 7 xc:red xc:lime -delay 12 xc:blue -loop 0 "$runtime/anim.gif"
# apng_delays FILE: each frame's duration in milliseconds, from its frame control chunk (fcTL), the
# file walked chunk by chunk as hexadecimal digits.
apng_delays() {
  local hex at=16 delays=()
  hex=$(od -An -v -tx1 "$1" | tr -d ' \n')
  while [ $at -lt ${#hex} ]; do
    local length=$((16#${hex:at:8}))
    if [ "${hex:at+8:8}" = 6663544c ]; then
      local number=$((16#${hex:at+56:4})) denominator=$((16#${hex:at+60:4}))
      [ $denominator -ne 0 ] || denominator=100
      delays+=($((number * 1000 / denominator)))
    fi
    at=$((at + 24 + length * 2))
  done
  echo "${delays[*]}"
}
expect --open "$runtime/anim.gif" --export "$runtime/anim-out.gif" :: 0 \
  "^vanto: wrote $runtime/anim-out.gif: 3 frames, 8 x 6, [0-9]+ KB
\$" ''
played=$(identify -format '%T ' "$runtime/anim-out.gif" 2>&1)
[ "$played" = "7 7 12 " ] || { echo "the animated GIF exports to a GIF as: $played"; status=1; }
expect --open "$runtime/anim.gif" --export "$runtime/anim-out.apng" :: 0 "^vanto: wrote .*: 3 frames, 8 x 6" ''
played=$(apng_delays "$runtime/anim-out.apng" 2>&1)
[ "$played" = "70 70 120" ] || { echo "the animated GIF exports to an animated PNG as: $played"; status=1; }
expect --open "$runtime/anim.gif" --delay 50 --export "$runtime/anim-delay.gif" :: 0 "^vanto: wrote .*: 3 frames" ''
played=$(identify -format '%T ' "$runtime/anim-delay.gif" 2>&1)
[ "$played" = "5 5 5 " ] || { echo "the animated GIF at --delay 50 exports as: $played"; status=1; }
# Three 8 x 6 cells, red, lime and blue, with a margin of 1 and 2 between them, on transparency.
convert -size 30x8 xc:none -fill red -draw 'rectangle 1,1 8,6' -fill lime -draw 'rectangle 11,1 18,6' \
  -fill blue -draw 'rectangle 21,1 28,6' "$runtime/sheet.png"
expect --open "$runtime/sheet.png" --sheet 8x6 --sheet-margin 1 --sheet-spacing 2 --export "$runtime/sheet.gif" :: 0 \
  "^vanto: wrote $runtime/sheet.gif: 3 frames, 8 x 6, [0-9]+ KB
\$" ''
cells=$(convert "$runtime/sheet.gif" -coalesce -format '%w %h %[pixel:p{0,0}] %[pixel:p{7,5}]\n' info: 2>&1)
[ "$cells" = "$(printf '8 6 %s %s\n' 'srgb(255,0,0)' 'srgb(255,0,0)' 'srgb(0,255,0)' 'srgb(0,255,0)' \
  'srgb(0,0,255)' 'srgb(0,0,255)')" ] || { echo "the sheet exports as: $cells"; status=1; }
# The atlas packs its two frames in the order blue, red; its file plays red (40 ms), then blue (90 ms).
convert -size 8x6 xc:blue xc:red +append "$runtime/atlas.png"
cat >"$runtime/atlas.json" <<'JSON'
{"frames": [
  {"filename": "hero 0", "frame": {"x":8,"y":0,"w":8,"h":6}, "duration": 40},
  {"filename": "hero 1", "frame": {"x":0,"y":0,"w":8,"h":6}, "duration": 90}],
 "meta": {"app": "an editor", "image": "atlas.png", "size": {"w":16,"h":6}}}
JSON
expect --open "$runtime/atlas.json" --export "$runtime/atlas.gif" :: 0 \
  "^vanto: wrote $runtime/atlas.gif: 2 frames, 8 x 6, [0-9]+ KB
\$" ''
played=$(convert "$runtime/atlas.gif" -coalesce -format '%T %[pixel:p{3,3}]\n' info: 2>&1)
[ "$played" = "$(printf '4 srgb(255,0,0)\n9 srgb(0,0,255)')" ] || { echo "the atlas exports as: $played"; status=1; }
expect --open "$frames" --export "$runtime/out.bmp" :: 1 '' '^vanto: .*out\.bmp: no export format has this name'
expect --open "$runtime/none" --export "$runtime/out.gif" :: 1 '' 'vanto: there is nothing to export'
expect --open "$frames" --export "$runtime/no/out.gif" :: 1 '' '^vanto: cannot export to .*no/out\.gif: '
[ $status -eq 0 ] || exit $status
echo "command-line test: help, version, usage errors and exports as expected"
rm -rf "$runtime"
trap - EXIT

# The start options, seen on a screen of 1024 x 768.
source "$(dirname "$0")/smoke_session.sh"
smoke_session_start "command-line test" Xvfb openbox xdotool xwininfo import

# 48 x 48 frames, 24 bits, every pixel (0, 248, 248); two in a sub-folder of tree/, none in tree/ itself.
mkdir -p "$work/tree/sub"
for name in a b; do
  {
    printf 'BM\x36\x1b\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
    printf '\x28\x00\x00\x00\x30\x00\x00\x00\x30\x00\x00\x00\x01\x00\x18\x00'
    printf '\x00\x00\x00\x00\x00\x1b\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00'
    for _ in $(seq 2304); do printf '\xf8\xf8\x00'; done
  } >"$work/tree/sub/$name.bmp"
done
sprite="#00F8F8"

# What the shell pipes in: the folder's name one a line, or as find hands it NUL-ended.
tree_line() { printf 'tree\n'; }
tree_nul() { find tree -maxdepth 0 -print0; }
# start FEED ARGUMENTS...: the program in $work, FEED's output on its standard input; $window its window.
start() {
  local feed=$1
  shift
  (cd "$work" && XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb exec "$program" "$@" \
    < <("$feed") >"$work/app.log" 2>&1) &
  app_pid=$!
  window=$(xsession_window 'Vanto Version1\.0') || fail "no window for vanto $*"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
}
stop() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}
colour_at() {
  import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1
}
# colour_is X Y COLOUR: polls, as the window may still be changing.
colour_is() { [ "$(colour_at "$1" "$2")" = "$3" ]; }

# Full screen on white, the folder piped in one a line and walked with -r: the picture unscaled in
# the middle of the screen (2x would not fit), white around the sprite, black around the picture.
start tree_line -f -b white -r -
covers() { [ "$(xsession_geometry "$window")" = "0 0 1024 768" ]; }
xsession_wait 20 covers || fail "the window is $(xsession_geometry "$window"), not the whole screen"
xsession_wait 15 colour_is 512 384 "$sprite" || fail "no sprite in the middle of the screen: $(colour_at 512 384)"
xsession_wait 15 colour_is $((512 + 300)) $((384 + 220)) "#FFFFFF" || fail "the picture's corner is $(colour_at 812 604), not white"
xsession_wait 15 colour_is 5 5 "#000000" || fail "outside the picture is $(colour_at 5 5), not black"
stop
echo "command-line test: -f -b white -r - shows the piped folder's sub-folder in full screen on white"

# The pixel-exact window at 4x, the tree found by find -print0: 640 pixels across, and the sprite
# 192 pixels wide about the picture's middle (at 1x it would be 48).
start tree_nul -x --zoom 4 -r -0 -
exact() { read -r x y w h < <(xsession_geometry "$window") && [ "$w" -eq 640 ] && [ "$h" -gt 480 ]; }
xsession_wait 20 exact || fail "the pixel-exact window is $(xsession_geometry "$window")"
read -r x y w h < <(xsession_geometry "$window")
middle_x=$((x + 320))
middle_y=$((y + h - 240))
xsession_wait 15 colour_is $((middle_x + 90)) "$middle_y" "$sprite" ||
  fail "90 pixels right of the middle is $(colour_at $((middle_x + 90)) "$middle_y"), not the sprite zoomed 4x"
colour_is $((middle_x + 100)) "$middle_y" "#000000" || fail "the zoomed sprite is wider than 192 pixels"
stop
echo "command-line test: -x --zoom 4 -r -0 - shows the NUL-ended tree 4x in the pixel-exact window"
