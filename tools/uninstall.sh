#!/bin/sh
# SPDX-License-Identifier: MIT
# Removes what `make install` put under DESTDIR/PREFIX: the files the build installs are
# listed by installing it once more into a scratch folder with the same prefix, and each
# of them is removed from the real place; the folders of the project's own (the
# documentation folder) go too when they are left empty. Shared folders (bin, man1)
# are left alone.
# Usage: uninstall.sh BUILD_DIR PREFIX [DESTDIR]
set -eu
build=$1
prefix=$2
destdir=${3:-}

[ -f "$build/cmake_install.cmake" ] || {
  echo "uninstall: $build is not a configured build (run make first)" >&2
  exit 1
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qp-uninstall-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null

root=$destdir$prefix
(cd "$scratch$prefix" && find . ! -type d) | while IFS= read -r f; do
  target=$root/${f#./}
  if [ -e "$target" ] || [ -L "$target" ]; then
    rm -f "$target"
    echo "Removed: $target"
  fi
done
# The project's own folders, deepest first, when nothing else is left in them.
(cd "$scratch$prefix" && find . -mindepth 1 -type d -path '*quizplayer*' | sort -r) | while IFS= read -r d; do
  rmdir "$root/${d#./}" 2>/dev/null || true
done
