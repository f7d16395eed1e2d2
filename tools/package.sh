#!/bin/sh
# SPDX-License-Identifier: MIT
# package.sh OUT [JOBS]: the Debian package of this tree, as a distribution
# builds it (dpkg-buildpackage -b, debian/), into OUT: lumalister and
# lumalister-dbgsym, with their .buildinfo and .changes.
# dpkg-buildpackage builds inside the source tree and writes its results into
# the folder above it, so it runs on a copy in OUT/src: nothing lands beside
# the tree, and the tree itself is never cleaned or changed.
# CPPFLAGS, CXXFLAGS and LDFLAGS of the environment are added to the
# distribution's flags (dpkg-buildflags reads only its DEB_*_APPEND forms).
set -eu
out=${1:?usage: package.sh OUT [JOBS]}
jobs=${2:-$(nproc)}
tree=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
case $out/ in "$tree"/debian/*) echo "package.sh: OUT inside debian/" >&2; exit 1 ;; esac

rm -rf "$out/src" "$out"/lumalister_* "$out"/lumalister-dbgsym_*
mkdir "$out/src"
# The working tree as it is (changes and new files included), without its
# build trees: the files git knows of or would take, else all but build*/.
if git -C "$tree" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$tree" && git ls-files -z --cached --others --exclude-standard) |
        (cd "$tree" && xargs -0 sh -c 'for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\n" "$f"; done' sh) |
        tar -C "$tree" -cf - --no-recursion -T - | tar -C "$out/src" -xf -
else
    tar -C "$tree" -cf - --exclude='./build*' --exclude=./debian/build --exclude=./.git . |
        tar -C "$out/src" -xf -
fi

cd "$out/src"
export DEB_CPPFLAGS_APPEND="${CPPFLAGS:-}" DEB_CXXFLAGS_APPEND="${CXXFLAGS:-}" \
    DEB_LDFLAGS_APPEND="${LDFLAGS:-}"
unset CPPFLAGS CXXFLAGS CFLAGS LDFLAGS
# nocheck: the package needs no test package; `make test` runs the tests.
DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc -b -Pnocheck "-J$jobs"
ls "$out"/*.deb
