#!/bin/sh
# SPDX-License-Identifier: MIT
# lint-man.sh PAGE: fails when groff or mandoc has anything to say about a
# manual page (warnings included, style notes of mandoc aside).
page=${1:?usage: lint-man.sh PAGE}
status=0
out=$(groff -man -ww -z "$page" 2>&1) || status=1
[ -n "$out" ] && { echo "groff: $out"; status=1; }
if command -v mandoc >/dev/null; then
    out=$(mandoc -T lint -W warning "$page" 2>&1) || status=1
    [ -n "$out" ] && { echo "mandoc: $out"; status=1; }
else
    echo "mandoc is not installed: groff only"
fi
exit $status
