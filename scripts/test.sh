#!/usr/bin/env bash
# Sets up, then builds and runs the whole suite twice: a normal build (build/) and a sanitizer build
# (build-asan/); then builds and runs the tests that start threads under ThreadSanitizer
# (build-tsan/, no report allowed). Then packs the normal build into a .deb, checks it with lintian,
# lets apt-get resolve its dependencies without installing anything (--simulate), unpacks a copy of
# it, validates the copy's desktop files, and runs the smoke test against the copy's program on X11
# and a second time on Wayland; then, in a clang sanitizer build, fuzzes each decoder, the bitmap
# path as the open command takes it and the frame writers, a minute in all, and in a clang coverage
# build fails a decoder whose target's corpus runs less than 90 % of its lines. The package is
# installed system-wide only under CI (CI=true) or when asked: scripts/test.sh --install. Whatever
# fails, it ends with a recap of every step, why skipped cases were skipped, lintian's remaining
# info tags, each decoder's line coverage and, last, CTest's own summary lines of the normal, the
# sanitizer and the thread sanitizer build, in that order; the exit status is not 0 when any step
# failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

install=no
[ "${CI:-}" = "true" ] && install=yes
for argument in "$@"; do
  case $argument in
    --install) install=yes ;;
    *)
      echo "usage: scripts/test.sh [--install]   (--install: also install the package system-wide)" >&2
      exit 2
      ;;
  esac
done

jobs=$(nproc)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
status=0
recap=()
summaries=()
notes=()

step() { echo "== $1 (${SECONDS}s)"; }
# Runs a named check; a failure is recorded and the remaining steps still run.
check() {
  local name=$1
  shift
  if "$@"; then
    recap+=("ok      $name")
    return 0
  fi
  recap+=("FAILED  $name")
  status=1
  return 1
}
skip() { recap+=("skipped $1 ($2)"); }
# The recap comes last whatever happened before it.
finish() {
  step "recap"
  printf '%s\n' "${recap[@]}" "${notes[@]}" "${summaries[@]}"
  exit $status
}
trap finish EXIT

step "set-up"
check "set-up (scripts/setup.sh)" "$root/scripts/setup.sh"

built=()
for variant in normal sanitize; do
  folder=build
  # Forced, not taken from the cache: a folder configured without tests would otherwise stay so.
  options=(-DVANTO_WERROR=$werror -DVANTO_TESTS=ON)
  if [ "$variant" = sanitize ]; then
    folder=build-asan
    options+=(-DVANTO_SANITIZE=ON)
  else
    options+=(-DVANTO_SANITIZE=OFF)
  fi
  step "$variant build"
  if ! check "$variant build" "$root/scripts/build.sh" "$folder" "${options[@]}"; then
    skip "$variant tests" "the build failed: its folder's test programs are not of this commit"
    continue
  fi
  built+=("$variant")
  step "$variant tests"
  log=$(mktemp)
  check "$variant tests" bash -c 'set -o pipefail; ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$2" | tee "$3"' \
    _ "$root/$folder" "$jobs" "$log"
  summaries+=("$(grep -E 'tests passed|tests failed|No tests were found' "$log" | tail -1)")
  # Why the skipped cases did not run, from their own output.
  while IFS= read -r reason; do
    notes+=("note    $variant: skipped: $reason")
  done < <(awk '/: Skipped$/ { getline; print }' "$root/$folder/Testing/Temporary/LastTest.log" 2>/dev/null | sort -u)
  rm -f "$log"
done

# Only the test programs that hold threaded tests are built; Qt is not instrumented, and what only its
# modules touch is ignored (tests/CMakeLists.txt).
step "thread sanitizer build"
tsan_build() {
  cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTO_TSAN=ON \
    -DVANTO_SANITIZE=OFF -DVANTO_TESTS=ON -DVANTO_WERROR=$werror && cmake --build "$root/build-tsan" --target thread_tests
}
if check "thread sanitizer build (target thread_tests)" tsan_build; then
  step "thread sanitizer tests"
  log=$(mktemp)
  check "thread sanitizer tests (label threads), no report" bash -c \
    'set -o pipefail; ctest --test-dir "$1" -L threads --output-on-failure --no-tests=error -j "$2" | tee "$3"' \
    _ "$root/build-tsan" "$jobs" "$log"
  summaries+=("$(grep -E 'tests passed|tests failed|No tests were found' "$log" | tail -1) (thread sanitizer)")
  rm -f "$log"
else
  skip "thread sanitizer tests" "the build failed"
fi

app_id=io.github.vanto.vanto
# The package's files, as paths below its root.
packaged=(usr/bin/vanto usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml
  usr/share/icons/hicolor/48x48/apps/$app_id.png usr/share/icons/hicolor/256x256/apps/$app_id.png
  usr/share/man/man1/vanto.1.gz usr/share/doc/vanto/copyright usr/share/doc/vanto/changelog.gz
  usr/share/doc/vanto/guide.md)

package=""
pack() {
  rm -f "$root"/build/vanto_*.deb
  (cd "$root/build" && cpack -G DEB) || return 1
  package=$(ls "$root"/build/vanto_*_"$(dpkg --print-architecture)".deb) || return 1
  dpkg-deb --info "$package" | grep -E '^ (Package|Version|Architecture|Depends):'
}
# Errors and warnings fail; the info tags that remain are listed in the recap.
lint() {
  local output
  output=$(lintian --display-info --fail-on error,warning "$package" 2>&1)
  local lint_status=$?
  echo "$output"
  while IFS= read -r tag; do notes+=("lintian $tag"); done < <(grep -E '^[EWI]: ' <<<"$output")
  return $lint_status
}
# The package's files present below a root: "/" once installed, or an unpacked copy.
files_present() { (cd "$1" && ls -l "${packaged[@]}"); }
# Both validators say nothing but their success: no hint, no pedantic remark.
validate_desktop_files() {
  local desktop metainfo desktop_status metainfo_status
  desktop=$(desktop-file-validate "$1/usr/share/applications/$app_id.desktop" 2>&1)
  desktop_status=$?
  metainfo=$(appstreamcli validate --pedantic --no-net "$1/usr/share/metainfo/$app_id.metainfo.xml" 2>&1)
  metainfo_status=$?
  echo "desktop-file-validate: ${desktop:-nothing to say}"
  echo "appstreamcli validate --pedantic --no-net: $metainfo"
  [ $desktop_status -eq 0 ] && [ -z "$desktop" ] && [ $metainfo_status -eq 0 ] &&
    grep -q -x '.*Validation was successful\.' <<<"$metainfo"
}

step "package"
if [[ " ${built[*]} " != *" normal "* ]]; then
  skip "package and everything after it" "the normal build failed"
elif check "package (cpack)" pack; then
  step "lintian"
  check "lintian: no error, no warning" lint
  step "dependencies"
  check "apt-get install --simulate $(basename "$package")" \
    env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install --simulate -qq "$package"

  step "unpacked copy of the package"
  unpacked=$(mktemp -d)
  check "dpkg-deb -x $(basename "$package")" dpkg-deb -x "$package" "$unpacked"
  check "packaged files present" files_present "$unpacked"
  check "desktop-file-validate, appstreamcli validate --pedantic" validate_desktop_files "$unpacked"
  step "smoke tests of the unpacked program"
  check "smoke test of the package's vanto on X11" \
    bash "$root/tests/smoke/smoke_test.sh" "$unpacked/usr/bin/vanto" "$root/samples"
  check "smoke test of the package's vanto on Wayland" \
    bash "$root/tests/smoke/wayland_smoke_test.sh" "$unpacked/usr/bin/vanto" "$root/samples"
  rm -rf "$unpacked"

  if [ "$install" = yes ]; then
    step "install"
    # --reinstall: a package of the same version from an earlier run would otherwise be kept as it is.
    check "apt-get install $(basename "$package")" \
      env DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --reinstall "$package"
    check "installed files present" files_present /
    check "installed desktop files valid" validate_desktop_files /
    check "installed vanto answers --version" /usr/bin/vanto --version
  else
    skip "system-wide install" "neither CI=true nor --install"
  fi
fi

step "fuzz build"
fuzz_build() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTO_SANITIZE=ON -DVANTO_FUZZ=ON -DVANTO_FUZZ_COVERAGE=OFF -DVANTO_TESTS=OFF -DVANTO_WERROR=$werror &&
    cmake --build "$root/build-fuzz" --target fuzzers
}
# The same targets instrumented for llvm-cov, unoptimised and without Debian's flags, which would
# rename the sources in the profile.
fuzz_coverage_build() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz-coverage" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVANTO_SANITIZE=OFF -DVANTO_FUZZ=ON -DVANTO_FUZZ_COVERAGE=ON -DVANTO_TESTS=OFF -DVANTO_WERROR=$werror &&
    cmake --build "$root/build-fuzz-coverage" --target fuzzers
}
# Each target's seeds, in folders, and the decoder sources whose lines its corpus must run; the
# conformance sets the normal build's tests use join the seeds when they are there.
declare -A fuzz_seeds fuzz_decoder
fuzz_targets=(bitmap_fuzzer bmp_fuzzer png_quick_fuzzer png_qt_fuzzer png_stream_fuzzer animation_fuzzer atlas_fuzzer export_fuzzer)
fuzz_decoder=([bmp_fuzzer]="platform/gdi/bmp_decode.cpp platform/gdi/bmp_header.cpp"
  [png_quick_fuzzer]="platform/gdi/png_quick_decode.cpp platform/gdi/png_header.cpp"
  [png_qt_fuzzer]="platform/gdi/png_decode.cpp"
  [png_stream_fuzzer]="platform/gdi/png_row_stream.cpp platform/gdi/png_rows.cpp"
  [animation_fuzzer]="platform/gdi/gif_animation.cpp platform/gdi/webp_animation.cpp platform/gdi/apng_animation.cpp platform/gdi/apng_chunks.cpp platform/gdi/frame_canvas.cpp"
  [atlas_fuzzer]="viewer/JsonReading.cpp viewer/AtlasReading.cpp"
  [export_fuzzer]="platform/gdi/gif_export.cpp platform/gdi/webp_export.cpp platform/gdi/apng_export.cpp platform/gdi/sheet_export.cpp platform/gdi/frame_files_export.cpp platform/gdi/animation_export.cpp")
fuzz_share=$((60 / ${#fuzz_targets[@]}))
fuzz_work=$(mktemp -d)
suite_of() { sed -n "s/^$1:PATH=//p" "$root/build/CMakeCache.txt" 2>/dev/null; }
for kind in bmp png; do
  suite=$(suite_of "VANTO_${kind^^}SUITE_DIR")
  [ -n "$suite" ] && [ -d "$suite" ] || suite=""
  printf -v "${kind}_seeds" '%s' "$fuzz_work/seeds/$kind${suite:+ $suite}"
done
fuzz_seeds=([bitmap_fuzzer]="$bmp_seeds $png_seeds" [bmp_fuzzer]="$bmp_seeds" [png_quick_fuzzer]="$png_seeds"
  [png_qt_fuzzer]="$png_seeds" [png_stream_fuzzer]="$png_seeds" [animation_fuzzer]="$fuzz_work/seeds/animation" [atlas_fuzzer]="$fuzz_work/seeds/atlas"
  [export_fuzzer]="$fuzz_work/seeds/export")
# Two small atlases within the target's 64 x 48 picture: an editor's export (an array, durations and a
# tag) and a packer's (frames by name, one trimmed and one rotated).
atlas_seeds() {
  mkdir -p "$1"
  cat >"$1/editor.json" <<'JSON'
{"frames": [
  {"filename": "walk 0.aseprite", "frame": {"x": 0, "y": 0, "w": 16, "h": 16}, "rotated": false, "trimmed": false,
   "spriteSourceSize": {"x": 0, "y": 0, "w": 16, "h": 16}, "sourceSize": {"w": 16, "h": 16}, "duration": 100},
  {"filename": "walk 1.aseprite", "frame": {"x": 16, "y": 0, "w": 16, "h": 16}, "rotated": false, "trimmed": false,
   "spriteSourceSize": {"x": 0, "y": 0, "w": 16, "h": 16}, "sourceSize": {"w": 16, "h": 16}, "duration": 150}],
 "meta": {"image": "walk.png", "size": {"w": 64, "h": 48},
  "frameTags": [{"name": "walk", "from": 0, "to": 1, "direction": "pingpong"}]}}
JSON
  cat >"$1/packer.json" <<'JSON'
{"frames": {
  "run_10.png": {"frame": {"x": 0, "y": 16, "w": 12, "h": 20}, "rotated": true, "trimmed": true,
   "spriteSourceSize": {"x": 2, "y": 1, "w": 20, "h": 12}, "sourceSize": {"w": 24, "h": 16}},
  "run_9.png": {"frame": {"x": 32, "y": 0, "w": 10, "h": 14}, "rotated": false, "trimmed": true,
   "spriteSourceSize": {"x": 3, "y": 1, "w": 10, "h": 14}, "sourceSize": {"w": 16, "h": 16}}},
 "meta": {"image": "run.png", "size": {"w": 64, "h": 48}}}
JSON
}
# Hostile sets for the frame writers, as export_fuzzer reads them: the format and flags (bit 3 cancels,
# bit 4 trims a sheet, bit 5 counts durations in 400 ms, bit 6 adds a tag, bit 7 spoils the export with
# a frame of 0 ms), width - 1, height - 1,
# frames - 1, WebP quality, sheet columns, eight durations in 4 ms, then the RGBA bytes repeated: a 1 x 1
# wholly transparent GIF, a trimmed 16 x 16 sheet of opaque and transparent pixels with a tag whose name
# has a quote and a control character, a lossy WebP cancelled, a 32 x 1 animated PNG of opaque grey
# shades with a frame of 100 s, 1 x 64 frame files of mixed alpha, a 2 x 2 GIF spoiled, and 4 x 4 frames
# that change from one to the next.
export_seeds() {
  mkdir -p "$1"
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$1/transparent.bin"
  printf '\x53\x0f\x0f\x03\x00\x00\x19\x19\x19\x19\x00\x00\x00\x00\x22\x01\x00\xff\x00\x00\x00\x00' >"$1/sheet.bin"
  printf '\x09\x07\x07\x02\x32\x00\x0a\x14\x1e\x00\x00\x00\x00\x00\x10\x20\x30\x80\xf0\xe0\xd0\x40' >"$1/webp.bin"
  printf '\x22\x1f\x00\x05\x00\x00\x00\x01\xff\x7f\x02\x03\x00\x00\x40\x40\x40\xff\x80\x80\x80\xff' >"$1/apng.bin"
  printf '\x04\x00\x3f\x07\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08\x00\xff\x00\x01\x00\x00\xff\xfe' >"$1/frames.bin"
  # Two opaque 32 x 32 GIF frames of 1024 colours each, which the palette has to be found for.
  { printf '\x00\x1f\x1f\x01\x00\x00\x05\x05\x00\x00\x00\x00\x00\x00'
    LC_ALL=C awk 'BEGIN { for (i = 0; i < 2048; ++i) printf "%c%c%c%c", i % 256, int(i / 256) * 32, (i * 7) % 256, 255 }'
  } >"$1/colours.bin"
  printf '\x80\x01\x01\x01\x00\x00\x05\x05\x00\x00\x00\x00\x00\x00\x10\x20\x30\xff' >"$1/spoiled.bin"
  # 4 x 4 frames that differ from one another by their rectangles that change, as a lossless WebP and
  # an animated PNG finished, and a GIF whose pixels turn transparent and opaque again.
  local changing='\x10\x20\x30\xff\x40\x50\x60\xff\x00\x00\x00\x00\x70\x80\x90\xff\xa0\xb0\xc0\x80'
  printf "\x01\x03\x03\x02\x00\x00\x05\x0a\x0f\x00\x00\x00\x00\x00$changing" >"$1/webp-changing.bin"
  printf "\x02\x03\x03\x02\x00\x00\x05\x0a\x0f\x00\x00\x00\x00\x00$changing" >"$1/apng-changing.bin"
  printf "\x00\x03\x03\x03\x00\x00\x05\x0a\x0f\x14\x00\x00\x00\x00$changing" >"$1/gif-changing.bin"
}
# The share of the lines of a target's decoder that its corpus and seeds run, in per cent.
line_coverage() {
  local target=$1 seeds sources=()
  read -ra seeds <<<"${fuzz_seeds[$target]}"
  for source in ${fuzz_decoder[$target]}; do sources+=("$root/$source"); done
  LLVM_PROFILE_FILE="$fuzz_work/$target.profraw" "$root/build-fuzz-coverage/fuzz/$target" -runs=0 \
    "$fuzz_work/corpus/$target" "${seeds[@]}" >/dev/null 2>&1 &&
    llvm-profdata-14 merge -sparse -o "$fuzz_work/$target.profdata" "$fuzz_work/$target.profraw" &&
    llvm-cov-14 report "$root/build-fuzz-coverage/fuzz/$target" -instr-profile="$fuzz_work/$target.profdata" \
      "${sources[@]}" | awk '$1 == "TOTAL" { sub("%", "", $10); print $10 }'
}
at_least_90() { [ -n "$1" ] && awk -v share="$1" 'BEGIN { exit !(share >= 90) }'; }

if check "fuzz build (target fuzzers)" fuzz_build; then
  step "fuzz each target for its share of a minute"
  fuzz_env=(env LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0")
  fuzzer_options=(-rss_limit_mb=4096 -artifact_prefix="$root/build-fuzz/artifacts/")
  mkdir -p "$root/build-fuzz/artifacts"
  check "fuzz seeds (make_seeds)" "$root/build-fuzz/fuzz/make_seeds" "$fuzz_work/seeds"
  check "fuzz seeds of files of frames (make_animation_seeds.sh)" \
    bash "$root/fuzz/make_animation_seeds.sh" "$fuzz_work/seeds/animation"
  check "fuzz seeds of atlases" atlas_seeds "$fuzz_work/seeds/atlas"
  check "fuzz seeds of frame writers" export_seeds "$fuzz_work/seeds/export"
  # The inputs of earlier findings run once each; as seeds they would slow the whole minute down, since
  # each of them announces a large picture.
  check "fuzz-regression inputs" "${fuzz_env[@]}" "$root/build-fuzz/fuzz/bitmap_fuzzer" "${fuzzer_options[@]}" \
    -runs=0 "$root/tests/data/fuzz-regressions"
  # A small RLE file may announce a 16384 x 16384 picture, which takes about a minute under the
  # sanitizers along the whole path: the time-out is for real hangs only. libpng tells of each file it
  # refuses on the standard error, hundreds of thousands of lines a run: that is closed, while the
  # fuzzer's own lines and the sanitizers' reports still come (run a finding's artifact alone to see
  # the target's own message too).
  for target in "${fuzz_targets[@]}"; do
    mkdir -p "$fuzz_work/corpus/$target"
    read -ra seeds <<<"${fuzz_seeds[$target]}"
    check "fuzzing $target for $fuzz_share s" "${fuzz_env[@]}" "$root/build-fuzz/fuzz/$target" \
      "${fuzzer_options[@]}" -max_total_time=$fuzz_share -timeout=120 -close_fd_mask=2 -print_final_stats=1 \
      "$fuzz_work/corpus/$target" "${seeds[@]}"
  done

  step "line coverage of each decoder by its target's corpus"
  if check "fuzz coverage build (target fuzzers)" fuzz_coverage_build; then
    for target in "${fuzz_targets[@]}"; do
      [ -n "${fuzz_decoder[$target]:-}" ] || continue
      share=$(line_coverage "$target")
      check "line coverage by $target: ${share:-unknown} % of ${fuzz_decoder[$target]} (90 % at least)" \
        at_least_90 "$share"
    done
  else
    skip "line coverage of the decoders" "the coverage build failed"
  fi
fi
rm -rf "$fuzz_work"
