#!/usr/bin/env bash
# Builds the Debian package, unpacks it with dpkg-deb -x into a scratch root and runs the installed
# tools from there (installed-checks.sh), where the build and source folders cannot be reached.
#   check-package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
SOURCE="$(cd "$2" && pwd)"
SCRATCH="$(mktemp -d /tmp/nexar-package.XXXXXX)"
trap 'rm -rf "$SCRATCH"' EXIT

fail() { echo "check-package: $*" >&2; exit 1; }

if ! cmake --build "$BUILD" --target package >"$SCRATCH/package.log" 2>&1; then
    cat "$SCRATCH/package.log" >&2
    fail "the package target failed"
fi
DEB="$(ls -t "$BUILD"/nexar-expedicao_*.deb | head -n 1)"
echo "package: $DEB"
dpkg-deb -f "$DEB" Package Version Maintainer Depends
for field in Version Maintainer Description Depends; do
    [ -n "$(dpkg-deb -f "$DEB" "$field")" ] || fail "the package has no $field"
done
# Dependencies are read from the binaries: Qt and unixODBC among them.
for library in libqt6gui6 libodbc libsqlite3; do
    dpkg-deb -f "$DEB" Depends | grep -q "$library" || fail "Depends lacks $library"
done

ROOT="$SCRATCH/root"
dpkg-deb -x "$DEB" "$ROOT"
# Nothing installed may name the build or the source folder.
if grep -rlF -e "$BUILD" -e "$SOURCE" "$ROOT"; then
    fail "the files above name the build or the source folder"
fi
cp "$SOURCE/tests/package/installed-checks.sh" "$SCRATCH/"
mkdir "$SCRATCH/work"
VERSION="$(dpkg-deb -f "$DEB" Version)"
if [ "$(id -u)" = 0 ] && unshare --mount true 2>/dev/null; then
    # A mount namespace of this run only, where both folders are empty.
    unshare --mount bash -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 &&
        exec bash "$@"' hide "$BUILD" "$SOURCE" "$SCRATCH/installed-checks.sh" "$ROOT" \
        "$SCRATCH/work" "$VERSION"
else
    echo "check-package: cannot hide the build folder here; the check for its path stands in"
    bash "$SCRATCH/installed-checks.sh" "$ROOT" "$SCRATCH/work" "$VERSION"
fi
