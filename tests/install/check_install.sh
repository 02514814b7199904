#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make install` as a technician runs it, into a scratch folder (DESTDIR and
# a prefix of its own): every file lands where the desktop and the station
# look for it, nothing lands outside the prefix, the desktop's own tools
# accept the menu entry, the software centre data and the file types, and the
# installed station chooses the installed layout.
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

prefix=/opt/tevrix
DESTDIR="$scratch/root" cmake --install "$build" --prefix "$prefix" >/dev/null
root=$scratch/root$prefix
[[ $(ls "$scratch/root") == opt ]] || fault "files outside the prefix: $(ls "$scratch/root")"

for file in bin/tevrix-student bin/tvf bin/tevrix-teacher share/man/man1/tevrix-teacher.1.gz \
    share/tevrix-student/help/index.html \
    share/tevrix-student/locale/uk/LC_MESSAGES/default.mo \
    share/tevrix-student/locale/be/LC_MESSAGES/default.mo \
    share/applications/tevrix-student.desktop \
    share/mime/packages/tevrix-student.xml \
    share/icons/hicolor/scalable/apps/tevrix-student.svg \
    share/metainfo/org.tevrix.student.metainfo.xml \
    share/man/man1/tevrix-student.1.gz share/man/man1/tvf.1.gz \
    share/bash-completion/completions/tvf \
    share/doc/tevrix-student/copyright share/doc/tevrix-student/tvf-json.md \
    share/tevrix-student/examples/demo.tvf share/tevrix-student/examples/demo/demo.json; do
  [[ -f $root/$file ]] || fault "not installed: $file"
done

# The licence: a link to Debian's one copy of the GPL, right once installed.
licence=$root/share/tevrix-student/LICENSE
if [[ -L $licence ]]; then
  [[ $(realpath -m "$prefix/share/tevrix-student/$(readlink "$licence")") \
    == /usr/share/common-licenses/GPL-3 ]] || fault "LICENSE links to $(readlink "$licence")"
else
  [[ -f $licence ]] || fault "not installed: share/tevrix-student/LICENSE"
fi

desktop-file-validate "$root/share/applications/tevrix-student.desktop" || fault "desktop entry"

# The icon drawn in every size a menu asks for.
for size in 16 24 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x$size/apps/tevrix-student.png
  [[ $(file -b "$icon" 2>&1) == "PNG image data, $size x $size,"* ]] \
    || fault "icon $size: $(file -b "$icon" 2>&1)"
done

# What software centres read: valid without a remark, with screenshots that
# are the pictures of docs/images.
metainfo=$root/share/metainfo/org.tevrix.student.metainfo.xml
verdict=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) \
  && [[ $verdict != *[EWIP]:* ]] || fault "appstreamcli validate: $verdict"
screenshots=$(grep -o '<image[^>]*>[^<]*' "$metainfo" | sed 's/.*>//')
[[ -n $screenshots ]] || fault "no screenshot"
for url in $screenshots; do
  [[ -f $source/docs/images/$(basename "$url") ]] || fault "screenshot not in docs/images: $url"
done

# The file types, compiled as the desktop compiles them: a test is known by
# its name in any case (one glob) and by its content; protected results too.
update-mime-database "$root/share/mime" >/dev/null 2>&1 || fault "update-mime-database"
[[ $(grep -c ':application/x-tevrix-test:' "$root/share/mime/globs2") == 1 ]] \
  && grep -q '^50:application/x-tevrix-test:\*\.tvf$' "$root/share/mime/globs2" \
  || fault "*.tvf is not application/x-tevrix-test once: $(cat "$root/share/mime/globs2")"
grep -q '^50:application/x-tevrix-result:\*\.tvpr$' "$root/share/mime/globs2" \
  || fault "*.tvpr is not application/x-tevrix-result"
mkdir "$scratch/files"
cp "$root/share/tevrix-student/examples/demo.tvf" "$scratch/files/DEMO.TVF"
cp "$root/share/tevrix-student/examples/demo.tvf" "$scratch/files/mailed-test"
printf 'TevrixProtectionResult\x78\xda' > "$scratch/files/results"
printf 'Tevrix, but not a test' > "$scratch/files/other"
while read -r name type; do
  got=$(GIO_USE_VFS=local XDG_DATA_DIRS=$root/share XDG_DATA_HOME=$scratch/nothing \
    gio info -a standard::content-type "$scratch/files/$name" | sed -n 's/.*content-type: //p')
  [[ $got == "$type" ]] || fault "$name is $got, not $type"
done <<'TYPES'
DEMO.TVF application/x-tevrix-test
mailed-test application/x-tevrix-test
results application/x-tevrix-result
other text/plain
TYPES
for page in tevrix-student tvf tevrix-teacher; do
  zcat "$root/share/man/man1/$page.1.gz" | grep -q "^\.TH \"$page\" \"1\"" || fault "manual page $page"
done

folders=$(env -u DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$scratch/home" \
  "$root/bin/tevrix-student" --folders)
expected="layout: installed
station: $scratch/home/TevrixStudent/
data: $root/share/tevrix-student/
starting configuration: /etc/tevrix-student/TevrixStudent_Config.txt"
[[ $folders == "$expected" ]] || fault "installed station's folders: $folders"

# The installed tool reads the installed example.
dump=$("$root/bin/tvf" dump "$root/share/tevrix-student/examples/demo.tvf") \
  && [[ $dump == *'"Tasks": ['* ]] || fault "tvf dump of the installed demo"

((faults == 0)) && echo "installed into $prefix: every file in place"
exit $((faults > 0))
