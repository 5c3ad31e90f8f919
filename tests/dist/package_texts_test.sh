#!/usr/bin/env bash
# The words that describe the program outside it agree, as configured in a build: the Debian
# package's summary is the desktop entry's comment and the AppStream summary, names every format
# read, the desktop entry claims the picture types AppStream provides and not JSON, and its description says what the AppStream description says, word for word, in lines a
# package manager shows whole; the configured desktop entry and metadata pass their validators.
# package_texts_test.sh BUILD-FOLDER APP-ID
set -uo pipefail
build=$1
app_id=$2
desktop=$build/dist/$app_id.desktop
metainfo=$build/dist/$app_id.metainfo.xml
status=0
fail() { echo "$*"; status=1; }

# A variable of CPack's configuration, as CPack reads it.
reader=$(mktemp --suffix=.cmake)
trap 'rm -f "$reader"' EXIT
cat >"$reader" <<'SCRIPT'
include(${CONFIG})
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${${NAME}}")
SCRIPT
cpack_value() { cmake -DCONFIG="$build/CPackConfig.cmake" -DNAME="$1" -P "$reader"; }
# Text as its words, one space between them.
words() { tr -s ' \n\t' '   ' | sed 's/^ //; s/ $//'; }

summary=$(cpack_value CPACK_PACKAGE_DESCRIPTION_SUMMARY)
comment=$(sed -n 's/^Comment=//p' "$desktop")
appstream_summary=$(sed -n 's:^ *<summary>\(.*\)</summary>$:\1:p' "$metainfo")
[ -n "$summary" ] || fail "no package summary"
[ "$summary" = "$comment" ] || fail "the desktop entry's comment '$comment' is not the summary '$summary'"
[ "$summary" = "$appstream_summary" ] || fail "the AppStream summary '$appstream_summary' is not the summary '$summary'"
for format in BMP PNG GIF WebP APNG JSON; do
  grep -q "$format" <<<"$summary" || fail "the summary does not name $format: $summary"
done

# A JSON file is claimed by every editor; an atlas is opened from within the program or by --open.
claimed=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)
provided=$(sed -n 's:^ *<mediatype>\(.*\)</mediatype>$:\1:p' "$metainfo" | sort)
[ "$claimed" = "$provided" ] || fail "the desktop entry claims '$(echo $claimed)', AppStream provides '$(echo $provided)'"
for type in image/bmp image/png image/gif image/webp image/apng; do
  grep -qx "$type" <<<"$claimed" || fail "the desktop entry does not claim $type"
done
grep -qx application/json <<<"$claimed" && fail "the desktop entry claims application/json"

description=$(cpack_value CPACK_PACKAGE_DESCRIPTION)
while IFS= read -r line; do
  [ ${#line} -le 78 ] || fail "a description line longer than a package manager shows: $line"
done <<<"$description"
# The Debian form without its list marks, the AppStream form without its markup.
debian_words=$(sed 's/^ \* //' <<<"$description" | words)
appstream_words=$(sed -n '/<description>/,/<\/description>/{p;/<\/description>/q}' "$metainfo" | sed 's/<[^>]*>//g; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g' | words)
[ -n "$debian_words" ] || fail "no package description"
[ "$debian_words" = "$appstream_words" ] || fail "the package and AppStream descriptions differ:
  $debian_words
  $appstream_words"
grep -q "PNG" <<<"$description" || fail "the description does not name PNG"

if command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null; then
  said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $said"
  [ -z "$said" ] || fail "desktop-file-validate: $said"
  said=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $said"
  grep -q 'Validation was successful' <<<"$said" || fail "appstreamcli validate: $said"
else
  echo "desktop-file-validate or appstreamcli missing (scripts/setup.sh installs them): not validated"
fi
[ $status -eq 0 ] && echo "package texts: one summary and one description in every form"
exit $status
