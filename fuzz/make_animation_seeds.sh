#!/usr/bin/env bash
# Seeds for animation_fuzzer: small GIF, WebP and animated PNG files made by tools that are not ours
# (ImageMagick, Debian's webp tools, ffmpeg), each disposal the tools write among them, and each cut short.
# make_animation_seeds.sh FOLDER
set -euo pipefail
out=$1
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
mkdir -p "$out"
for i in 0 1 2; do
  convert -size 16x12 xc:none -fill "rgba($((i * 80)),100,200,0.$((5 + i * 2)))" \
    -draw "rectangle $i,$i $((8 + i)),$((6 + i))" "$frames/f$i.png"
done
convert -delay 10 -dispose None "$frames"/f*.png "$out/none.gif"
convert -delay 0 -dispose Background "$frames"/f*.png "$out/background.gif"
convert -delay 5 -dispose Previous -interlace GIF "$frames"/f*.png "$out/previous.gif"
img2webp -lossless -loop 0 -d 40 "$frames"/f0.png "$frames"/f1.png "$frames"/f2.png -o "$out/lossless.webp" >/dev/null 2>&1
img2webp -lossy -q 50 -d 30 "$frames"/f0.png "$frames"/f1.png "$frames"/f2.png -o "$out/lossy.webp" >/dev/null 2>&1
ffmpeg -loglevel error -y -framerate 10 -i "$frames/f%d.png" -pix_fmt rgba -f apng -plays 0 "$out/frames.apng"
# Files cut short, as a download or a save stopped part-way leaves them: the frames before the cut are
# kept, and what follows it is read as damage.
head -c $(($(stat -c %s "$out/lossless.webp") * 3 / 4)) "$out/lossless.webp" >"$out/cut.webp"
head -c $(($(stat -c %s "$out/none.gif") * 3 / 4)) "$out/none.gif" >"$out/cut.gif"
head -c $(($(stat -c %s "$out/frames.apng") * 3 / 4)) "$out/frames.apng" >"$out/cut.apng"
