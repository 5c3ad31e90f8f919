#!/usr/bin/env bash
# Sets up, then builds and runs the whole suite twice: a normal build and a sanitizer build. Then packs
# the normal build into a .deb, installs it with apt-get, validates the installed desktop files, runs
# the smoke test against the installed program, and fuzzes the bitmap path for a minute in a clang
# sanitizer build. Ends with a recap of every step and, last, CTest's own summary lines of the normal
# and the sanitizer build, in that order.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

jobs=$(nproc)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
status=0
recap=()
summaries=()

step() { echo "== $1 (${SECONDS}s)"; }
# Runs a named check; a failure is recorded and the remaining steps still run.
check() {
  local name=$1
  shift
  if "$@"; then
    recap+=("ok      $name")
  else
    recap+=("FAILED  $name")
    status=1
  fi
}

for variant in normal sanitize; do
  folder=build
  options=(-DVANTO_WERROR=$werror)
  if [ "$variant" = sanitize ]; then
    folder=build-asan
    options+=(-DVANTO_SANITIZE=ON)
  fi
  step "$variant build"
  "$root/scripts/build.sh" "$folder" "${options[@]}"
  step "$variant tests"
  log=$(mktemp)
  check "$variant tests" bash -c 'set -o pipefail; ctest --test-dir "$1" --output-on-failure -j "$2" | tee "$3"' \
    _ "$root/$folder" "$jobs" "$log"
  summaries+=("$(grep -E 'tests passed|tests failed' "$log" | tail -1)")
  rm -f "$log"
done

app_id=io.github.vanto.Vanto
installed=(/usr/bin/vanto /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml
  /usr/share/icons/hicolor/48x48/apps/$app_id.png /usr/share/icons/hicolor/256x256/apps/$app_id.png
  /usr/share/man/man1/vanto.1.gz)

step "package"
rm -f "$root"/build/vanto_*.deb
(cd "$root/build" && cpack -G DEB)
package=$(ls "$root"/build/vanto_*_"$(dpkg --print-architecture)".deb)
dpkg-deb --info "$package" | grep -E '^ (Package|Version|Architecture|Depends):'

step "install"
# --reinstall: a package of the same version from an earlier run would otherwise be kept as it is.
check "apt-get install $(basename "$package")" \
  env DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --reinstall "$package"
check "installed files present" ls -l "${installed[@]}"

step "validate installed files"
check "desktop-file-validate" desktop-file-validate /usr/share/applications/$app_id.desktop
check "appstreamcli validate" appstreamcli validate --no-net /usr/share/metainfo/$app_id.metainfo.xml

step "smoke test of the installed program"
check "smoke test of /usr/bin/vanto" bash "$root/tests/smoke/smoke_test.sh" /usr/bin/vanto "$root/samples"

step "fuzz build"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTO_SANITIZE=ON -DVANTO_FUZZ=ON -DVANTO_TESTS=OFF
cmake --build "$root/build-fuzz" --target bitmap_fuzzer
step "fuzz the bitmap path for a minute"
fuzz_env=(env LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0")
fuzzer=("$root/build-fuzz/fuzz/bitmap_fuzzer" -rss_limit_mb=4096 -artifact_prefix="$root/build-fuzz/artifacts/")
mkdir -p "$root/build-fuzz/artifacts"
# The inputs of earlier findings run once each; as seeds they would slow the whole minute down, since
# each of them announces a large picture.
check "fuzz-regression inputs" "${fuzz_env[@]}" "${fuzzer[@]}" -runs=0 "$root/tests/data/fuzz-regressions"
# Seeded with the BMP conformance set where it lies beside the project. A small RLE file may announce
# a 16384 x 16384 picture, which takes about a minute under the sanitizers: the time-out is for real
# hangs only.
seeds=()
[ -d "$root/../shared/bmpsuite" ] && seeds=("$root/../shared/bmpsuite")
corpus=$(mktemp -d)
check "fuzzing the bitmap path for 60 s" "${fuzz_env[@]}" "${fuzzer[@]}" -max_total_time=60 -timeout=120 \
  -print_final_stats=1 "$corpus" "${seeds[@]}"
rm -rf "$corpus"

step "recap"
printf '%s\n' "${recap[@]}" "${summaries[@]}"
exit $status
