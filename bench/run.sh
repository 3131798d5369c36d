#!/bin/sh
# Builds the player in release mode and measures it in a pseudo-terminal.
# Arguments go to the driver, e.g. bench/run.sh --runs 3 --only start-up
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}
jobs=$(nproc 2>/dev/null || echo 2)

# dialog is measured beside the player (start-up); the benchmark alone needs it.
if ! command -v dialog >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y -qq dialog >/dev/null || true
  elif command -v sudo >/dev/null 2>&1; then sudo apt-get install -y -qq dialog >/dev/null || true
  else echo "dialog is not installed (sudo apt-get install dialog): no figures beside it"; fi
fi

# The build's own output only when it fails.
log="$build/bench-build.log"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" -j "$jobs" --target quizplayer; } >"$log" 2>&1; then
  cat "$log"
  exit 1
fi

# The driver uses the end-to-end tests' pseudo-terminal harness, libvterm as the terminal.
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -Wall -Wextra -I"$root/tests" -I"$root/bench" -I"$root/src" \
  "$root/bench/main.cpp" "$root/bench/measures.cpp" "$root/bench/option_measures.cpp" \
  "$root/bench/proc_stats.cpp" "$root/bench/reward_measures.cpp" "$root/bench/file_measures.cpp" \
  "$root/tests/e2e/pty_player.cpp" "$root/src/platform/checksum.cpp" "$root/src/platform/read_all.cpp" \
  $(pkg-config --cflags --libs vterm) -lutil -o "$build/qp_bench"

echo "quizplayer $(git -C "$root" describe --always --dirty 2>/dev/null || echo '?'), release build, $(uname -srm)"
exec "$build/qp_bench" --player "$build/quizplayer" "$@"
