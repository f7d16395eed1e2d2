#!/bin/sh
# SPDX-License-Identifier: MIT
# stable_test_names.sh BIN-DIR: no parameterised test prints its parameter as
# raw object bytes (which hold addresses, so the test names would change from
# build to build). Every parameter type needs a PrintTo.
status=0
for program in "$1"/test_*; do
    [ -x "$program" ] || continue
    raw=$("$program" --gtest_list_tests | grep -E "GetParam\(\) = .*(object <|As Text)")
    if [ -n "$raw" ]; then
        echo "$(basename "$program"): parameters without a readable print:"
        echo "$raw"
        status=1
    fi
done
exit $status
