#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the screenshot driver in a build folder and takes every shot into
# docs/screenshots. Arguments: the build folder (default build), then shot file names
# to take only those.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build" -j "$jobs" --target quizplayer examples screenshots >/dev/null
exec "$build/screenshots" --player "$build/quizplayer" --examples "$build/examples" \
  --out "$root/docs/screenshots" "$@"
