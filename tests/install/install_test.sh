#!/bin/sh
# Installs the build into a temporary DESTDIR with the prefix /usr, stripping as a
# package build does, checks that every file is in its place, and runs the installed
# programs from there.
# Usage: install_test.sh BUILD_DIR INSTALLED_PLAYER_TESTS VERSION
set -eu
build=$1
player_tests=$2
version=$3

dest=$(mktemp -d "${TMPDIR:-/tmp}/qp-install-XXXXXX")
trap 'rm -rf "$dest"' EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}

DESTDIR=$dest cmake --install "$build" --prefix /usr --strip >"$dest/install.log" 2>&1 ||
  { cat "$dest/install.log" >&2; fail "cmake --install failed"; }
root=$dest/usr
grep -q "Installing: $root/bin/quizplayer" "$dest/install.log" || fail "DESTDIR was not honoured"

docs=$root/share/doc/quizplayer/examples
for f in bin/quizplayer bin/quizmake share/man/man1/quizplayer.1 share/man/man1/quizmake.1 \
  share/doc/quizplayer/quiz-source.md; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done
for f in "$root/bin/quizplayer" "$root/bin/quizmake"; do
  [ -x "$f" ] || fail "$f is not executable"
done
# Every example source and the quiz file built from it.
ls "$docs"/*.toml >/dev/null 2>&1 || fail "no example sources in $docs"
for built in "$build"/examples/*; do
  name=$(basename "$built")
  cmp -s "$built" "$docs/$name" || fail "example $name is not installed as built"
done
ls "$docs"/*.QIZ >/dev/null 2>&1 || fail "no matching quiz among the installed examples"

# The install stripped the player, so the check below is of a stripped program.
[ "$(wc -c <"$root/bin/quizplayer")" -lt "$(wc -c <"$build/quizplayer")" ] ||
  fail "the installed player was not stripped"

out=$("$root/bin/quizplayer" --version </dev/null)
[ "$out" = "quizplayer $version" ] || fail "quizplayer --version said '$out'"

# A real start of the installed player, in a pseudo-terminal, in the installed examples.
QP_INSTALLED_PLAYER=$root/bin/quizplayer QP_INSTALLED_EXAMPLES=$docs "$player_tests"
