#!/bin/sh
# SPDX-License-Identifier: MIT
# Formats each manual page with every warning on; any warning, or a placeholder the
# build left unfilled, fails the test.
set -u
status=0
for page in "$@"; do
  out=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  if [ -n "$out" ]; then
    echo "$page:" >&2
    echo "$out" >&2
    status=1
  fi
  if grep -n '@[A-Z_]*@' "$page" >&2; then
    echo "$page: placeholder left" >&2
    status=1
  fi
done
[ $# -gt 0 ] || { echo "no manual page given" >&2; status=1; }
exit $status
