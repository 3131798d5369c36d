#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian package from a copy of the tracked tree, as a packager would
# (dpkg-buildpackage -b), checks it with lintian (no error, no warning), and starts the
# packaged player from the unpacked package: its start-up check must survive dh_strip
# and dh_dwz. The package's own tests are the suite this runs in, so the package build
# here skips them (nocheck). Skips (exit 77) where the tools are missing, outside a git
# checkout, and inside a package build.
# Usage: package_test.sh SOURCE_DIR VERSION
set -eu
src=$1
version=$2

skip() { echo "skipped: $*"; exit 77; }
for tool in dpkg-buildpackage dh lintian git; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (make deb installs the packaging tools)"
done
[ -z "${DEB_BUILD_ARCH:-}" ] || skip "already inside a package build"
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || skip "$src is not a git checkout"

work=$(mktemp -d "${TMPDIR:-/tmp}/qp-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

mkdir "$work/quizplayer-$version"
(cd "$src" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) |
  tar -C "$work/quizplayer-$version" -xf -
cd "$work/quizplayer-$version"
DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; fail "dpkg-buildpackage failed"; }
arch=$(dpkg --print-architecture)
set -- "$work"/quizplayer_"$version"-*_"$arch".deb
deb=$1
[ -f "$deb" ] || fail "no package quizplayer_$version-*_$arch.deb was built"

lintian --fail-on error,warning --tag-display-limit 0 "${deb%.deb}.changes" \
  >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian reported errors or warnings"; }
cat "$work/lintian.log"

dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/quizplayer usr/bin/quizmake usr/share/man/man1/quizplayer.1.gz \
  usr/share/doc/quizplayer/quiz-source.md.gz usr/share/doc/quizplayer/copyright \
  usr/share/doc/quizplayer/changelog.gz usr/share/doc/quizplayer/changelog.Debian.gz \
  usr/share/doc/quizplayer/LICENSE; do
  [ -e "$work/root/$f" ] || fail "the package has no /$f"
done
ls "$work/root/usr/share/doc/quizplayer/examples/"*.QIZ >/dev/null 2>&1 || fail "the package has no example quizzes"
zcat "$work/root/usr/share/man/man1/quizplayer.1.gz" | grep -q "quizplayer $version" ||
  fail "the packaged manual page does not name version $version"
zcat "$work/root/usr/share/man/man1/quizplayer.1.gz" | grep -q '/usr/share/doc/quizplayer/examples' ||
  fail "the packaged manual page does not name /usr/share/doc/quizplayer/examples"
out=$("$work/root/usr/bin/quizplayer" --version </dev/null 2>&1) || fail "the packaged player did not start: $out"
[ "$out" = "quizplayer $version" ] || fail "the packaged player said '$out'"
