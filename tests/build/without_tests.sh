#!/usr/bin/env bash
# The programs and their manual pages built as a packager or a new user
# builds them: BUILD_TESTING=OFF with nothing on PATH but make, CMake, Ninja,
# the compiler and gzip (so no tmux, python3 or git), and the environment's
# CPPFLAGS, CXXFLAGS and LDFLAGS in every compile and link: at a tree's first
# configure, and again through `make programs` when they have changed.
#   tests/build/without_tests.sh SOURCE
set -u
SOURCE=$(cd "${1:?usage: without_tests.sh SOURCE}" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/luma-build.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; FAILURES=$((FAILURES + 1)); fi
}
not() { ! "$@"; }

mkdir "$WORK/path"
for tool in make cmake ninja sh c++ g++ cc gcc as ld ld.bfd ar ranlib gzip; do
    where=$(command -v "$tool") && ln -s "$where" "$WORK/path/$tool"
done
TREE=$WORK/tree
# every_compile FLAG...: each compile command of the tree carries each FLAG
every_compile() {
    grep -q '"command"' "$TREE/compile_commands.json" || return 1
    local flag
    for flag in "$@"; do
        if grep '"command"' "$TREE/compile_commands.json" | grep -qv -e " $flag "; then return 1; fi
    done
}
# no_compile FLAG: no compile command carries FLAG
no_compile() { not grep -q -e " $1 " "$TREE/compile_commands.json"; }
# links: the link commands of the two programs
links() {
    (cd "$TREE" && for program in lumalst lumaset; do
        ninja -t commands "$program" | grep -e " -o bin/$program "
    done)
}

# A first configure takes the flags of the environment (CPPFLAGS included,
# which CMake itself never reads).
env PATH="$WORK/path" CPPFLAGS="-DLUMA_CPPFLAGS_FIRST" CXXFLAGS="-DLUMA_CXXFLAGS_FIRST" \
    LDFLAGS="-Wl,--defsym=luma_ldflags_first=0" \
    cmake -S "$SOURCE" -B "$TREE" -G Ninja -DBUILD_TESTING=OFF >"$WORK/configure.log" 2>&1
check "configures with BUILD_TESTING=OFF" [ $? = 0 ] || tail -20 "$WORK/configure.log"
check "first configure: CPPFLAGS and CXXFLAGS in every compile" \
    every_compile -DLUMA_CPPFLAGS_FIRST -DLUMA_CXXFLAGS_FIRST
check "first configure: LDFLAGS in both links" \
    [ "$(links | grep -c -e '-Wl,--defsym=luma_ldflags_first=0')" = 2 ]
check "no test configured" [ ! -d "$TREE/tests" ]
check "GoogleTest not looked for" not grep -q GTest "$TREE/CMakeCache.txt"

# `make programs` on that tree, with other flags now: they replace the first.
env PATH="$WORK/path" CPPFLAGS="-DLUMA_CPPFLAGS_MARKER -DLUMA_SECOND=1" \
    CXXFLAGS="-DLUMA_CXXFLAGS_MARKER" LDFLAGS="-Wl,--defsym=luma_ldflags_marker=0" \
    make -C "$SOURCE" programs BUILD="$TREE" JOBS="${JOBS:-$(nproc)}" >"$WORK/build.log" 2>&1
check "make programs builds" [ $? = 0 ] || tail -20 "$WORK/build.log"
for file in bin/lumalst bin/lumaset doc/lumalst.1.gz doc/lumaset.1.gz; do
    check "it gives $file" [ -s "$TREE/$file" ]
done
check "the environment's CPPFLAGS and CXXFLAGS in every compile" \
    every_compile -DLUMA_CPPFLAGS_MARKER -DLUMA_SECOND=1 -DLUMA_CXXFLAGS_MARKER
check "and the first ones gone" no_compile -DLUMA_CPPFLAGS_FIRST
check "the environment's LDFLAGS in both links" \
    [ "$(links | grep -c -e '-Wl,--defsym=luma_ldflags_marker=0')" = 2 ]
VERSION=$(sed -n 's/^project(Lumalister VERSION \([0-9.]*\).*/\1/p' "$SOURCE/CMakeLists.txt")
check "the lister built runs" [ "$("$TREE/bin/lumalst" --version)" = "lumalst $VERSION" ]

[ "$FAILURES" = 0 ] || { echo "$FAILURES check(s) failed"; exit 1; }
