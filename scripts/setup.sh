#!/usr/bin/env bash
# Installs what the build and the tests need, configures and builds. Idempotent and quiet when
# everything is already there.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(
    cmake ninja-build g++ pkg-config python3
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-translations-l10n
    libsqlite3-dev sqlite3
    unixodbc unixodbc-dev odbcinst libsqliteodbc
    libxlsxwriter-dev unzip
    libcairo2-dev
    libedit-dev
    libgtest-dev libgmock-dev
    fonts-liberation fontconfig
    xvfb xauth poppler-utils
    ccache clang-format
    help2man man-db dpkg-dev file  # man pages and the Debian package
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A compiler cache shared by every checkout of the tree: paths are hashed relative to the parent
# folder, so a second clone or worktree reuses the first one's objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}" CCACHE_NOHASHDIR=1
# NEXAR_CMAKE_ARGS: further settings for the configuration (the test command's -DNEXAR_WERROR=ON),
# applied to a build folder that exists as well.
if [ ! -f "$BUILD/build.ninja" ] || [ -n "${NEXAR_CMAKE_ARGS:-}" ]; then
    # shellcheck disable=SC2086 # the settings are separate words
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
        ${NEXAR_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$BUILD" -j "${JOBS:-2}"
