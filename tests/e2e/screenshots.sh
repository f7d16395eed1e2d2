#!/usr/bin/env bash
# make screenshots' pictures come out byte for byte as committed, run after
# run: tools/screenshots.sh on its fixture root (the free space, the dates and
# the drive report its own), twice for the pictures that show them. It leaves
# its temporary folder as it found it, a folder DEMO of the user's included.
source "$(dirname "$0")/lib.sh"
SKIPPED=77
SOURCE=$(cd "$HERE/../.." && pwd)
command -v ansilove >/dev/null || { echo "skipped: ansilove is not installed"; exit $SKIPPED; }
if [ "$(id -u)" != 0 ] && ! unshare --user --map-root-user --mount true 2>/dev/null; then
    echo "skipped: a mount namespace needs root or user namespaces"
    exit $SKIPPED
fi
mkdir -p "$WORK/tmp/DEMO"
echo mine >"$WORK/tmp/DEMO/mine"
(cd "$WORK/tmp" && find . | sort) >"$WORK/tmp-before"

TMPDIR=$WORK/tmp "$SOURCE/tools/screenshots.sh" "$BIN" "$WORK/first" >"$WORK/first.log" 2>&1
check "screenshots.sh: every picture" [ $? = 0 ]
for picture in "$SOURCE"/doc/images/*.png; do
    name=$(basename "$picture")
    check "$name as committed" cmp -s "$picture" "$WORK/first/$name"
done
fixture_pictures=(lister-2-columns lister-drive-report)
TMPDIR=$WORK/tmp "$SOURCE/tools/screenshots.sh" "$BIN" "$WORK/second" "${fixture_pictures[@]}" \
    >"$WORK/second.log" 2>&1
check "screenshots.sh: two pictures again" [ $? = 0 ]
check "only those two drawn" [ "$(ls "$WORK/second")" = "$(printf '%s.png\n' "${fixture_pictures[@]}")" ]
for name in "${fixture_pictures[@]}"; do
    check "$name again the same" cmp -s "$WORK/first/$name.png" "$WORK/second/$name.png"
done
(cd "$WORK/tmp" && find . | sort) >"$WORK/tmp-after"
check "the temporary folder as before, the user's DEMO kept" cmp -s "$WORK/tmp-before" "$WORK/tmp-after"
[ "$FAILURES" = 0 ] || cat "$WORK/first.log"
finish
