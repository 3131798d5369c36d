#!/bin/sh
# SPDX-License-Identifier: MIT
# The package's Build-Depends are exactly the packages the Makefile installs for a build:
# a package added to one and not the other builds here and fails on a packager's machine.
# Usage: build_depends_test.sh SOURCE_DIR
set -eu
src=$1
makefile=$(make -s -C "$src" --no-print-directory -f Makefile -f - print-deb-pkgs <<'MK'
print-deb-pkgs:
	@echo $(DEB_PKGS)
MK
)
makefile=$(printf '%s\n' $makefile | sort -u)
control=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/debian/control" | sed '$d' |
  sed 's/^Build-Depends://; s/([^)]*)//g' | tr ',' '\n' | tr -d ' \t' | grep -v '^$' |
  grep -v '^debhelper-compat$' | sort -u)
if [ "$makefile" != "$control" ]; then
  echo "Makefile DEB_PKGS and debian/control Build-Depends differ:" >&2
  printf '%s\n' "$makefile" >"${TMPDIR:-/tmp}/qp-bd-make.$$"
  printf '%s\n' "$control" | diff "${TMPDIR:-/tmp}/qp-bd-make.$$" - >&2 || true
  rm -f "${TMPDIR:-/tmp}/qp-bd-make.$$"
  exit 1
fi
