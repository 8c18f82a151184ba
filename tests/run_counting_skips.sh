#!/bin/sh
# Runs one test program, under its emulator where there is one, and exits
# 0 when every test in it passed, 77 when all that ran passed and some were
# skipped, and with the program's own status when it failed: a skip never
# hides a failure.
#
# Usage: run_counting_skips.sh COMMAND...
out="$("$@" 2>&1)"
status=$?
printf '%s\n' "$out"
[ "$status" = 0 ] || exit "$status"
case "$out" in
*'[  SKIPPED ]'*) exit 77 ;;
esac
exit 0
