#!/bin/sh
# Installs the build into a fresh prefix and uses the installed tree as a
# user would: both programs started in an empty folder find their parameter
# file, the desktop entry validates, the MIME types compile, the man page renders.
#   tests/install/install_test.sh BUILD_DIR SOURCE_DIR
set -eu
build_dir=$1
source_dir=$2
work=$(mktemp -d /tmp/dezoduvo-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

for file in bin/dezoduvo bin/dezoduvo-cli share/dezoduvo/pm3r.txt share/dezoduvo/am1.txt share/dezoduvo/mndo.txt \
    share/applications/dezoduvo.desktop share/mime/packages/dezoduvo-mopac.xml \
    share/icons/hicolor/scalable/apps/dezoduvo.svg share/man/man1/dezoduvo-cli.1; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
# Every data file goes, whatever the folder holds.
(cd "$source_dir/data" && find . -type f \( -name '*.txt' -o -name '*.tsv' \)) | while read -r file; do
  cmp -s "$source_dir/data/$file" "$prefix/share/dezoduvo/$file" || fail "data/$file differs or is missing"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/dezoduvo.desktop" || fail "desktop entry does not validate"
else
  echo "desktop-file-validate is not installed (scripts/install-deps.sh installs it); entry not validated"
fi
if command -v update-mime-database >/dev/null; then
  report=$(XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime" 2>&1) || fail "MIME types do not compile: $report"
  [ -z "$report" ] || fail "MIME types: $report"
  grep -q '^chemical/x-mopac-out' "$prefix/share/mime/types" || fail "MOPAC output type not registered"
  if command -v gio >/dev/null; then
    # By their first lines: a MOPAC ".out" is a MOPAC output, another ".out" is not.
    printf 'Just some text\n' >"$work/other.out"
    for pair in "$source_dir/examples/benzene.out chemical/x-mopac-out" \
        "$source_dir/examples/benzene-mopac7.OUT chemical/x-mopac-out" "$work/other.out text/plain"; do
      set -- $pair
      type=$(XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS="$prefix/share:/usr/share" \
        gio info -a standard::content-type "$1" 2>/dev/null | sed -n 's/.*content-type: //p')
      [ "$type" = "$2" ] || fail "$1 is seen as $type, not $2"
    done
  fi
fi
groff_warnings=$(groff -man -ww -z "$prefix/share/man/man1/dezoduvo-cli.1" 2>&1)
[ -z "$groff_warnings" ] || fail "man page: $groff_warnings"
MANWIDTH=80 man -l "$prefix/share/man/man1/dezoduvo-cli.1" 2>/dev/null | grep -q -- '--parameters FILE' ||
  fail "man -l does not show the options"

# A folder with the MOPAC output and nothing else: the home folder of a
# program started from a menu, say.
mkdir "$work/empty"
cp "$source_dir/examples/benzene.out" "$work/empty/"
cd "$work/empty"
status=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/dezoduvo" --calculate benzene.out 2>"$work/window.err") ||
  fail "the installed window program did not calculate: $(cat "$work/window.err") $status"
echo "$status"
# Found beside the program itself, not in the source tree or /usr/local.
echo "$status" | grep -qx "Parameters: $prefix/share/dezoduvo/pm3r.txt" ||
  fail "the window did not use the installed parameter file"
echo "$status" | grep -q "^Wrote $work/empty/benzene-mo15.pov: orbital 15, [1-9][0-9]* triangles" ||
  fail "the window did not report its scene"
grep -q smooth_triangle benzene-mo15.pov || fail "no surface in the window's scene"

"$prefix/bin/dezoduvo-cli" -q --homo -o cli.pov benzene.out || fail "the installed command line did not calculate"
cmp -s cli.pov benzene-mo15.pov || fail "the two programs drew different scenes"
[ "$(ls | sort | tr '\n' ' ')" = "benzene-mo15.pov benzene.out cli.pov " ] || fail "stray files: $(ls)"
echo "installed tree works"
