#!/usr/bin/env bash
# The built program's answers to its command line, as a shell sees them, with no display at all:
# --help and --version on standard output with status 0, a usage error (an unknown option, a bad zoom
# or background too) in one line and a pointer to --help on standard error with status 2. The answers
# come before Qt opens a display, so none is needed; "--" ends the options, and Qt's own options
# before it are Qt's. Then the view's start options on a private Xvfb display under openbox: paths
# piped in one a line or NUL-ended, a folder tree with --recursive, full screen on a background, and
# the pixel-exact window zoomed, each seen on the screen. Between them, --export writes a set with no
# display and says so in one line; its errors say so in one line with status 1.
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
