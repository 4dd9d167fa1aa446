#!/usr/bin/env bash
# Runs the tools of an unpacked package: installed-checks.sh ROOT WORK_DIR VERSION
set -euo pipefail
ROOT="$1"
WORK="$2"
VERSION="$3"
cd "$WORK"
BIN="$ROOT/usr/bin"
MODULES="$(echo "$ROOT"/usr/lib/*/nexar)"
TOOLS=(nexar-report nexar-sql nexar-demo-host nexar-contracts nexar-report-dump)
fail() { echo "installed-checks: $*" >&2; exit 1; }

# The environment of a scheduled job: no display, no runtime folder.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_RUNTIME_DIR
export HOME="$WORK"

# Runs a command; its standard error must stay empty (no noise from Qt or anyone).
quiet() {
    local err="$WORK/stderr"
    "$@" 2>"$err" || { cat "$err" >&2; fail "failed: $*"; }
    [ ! -s "$err" ] || { cat "$err" >&2; fail "printed on standard error: $*"; }
}

[ -f "$MODULES/libnexar_expedicao.so.${VERSION%%.*}" ] || fail "no module library in $MODULES"
[ -f "$MODULES/libnexar_oracle_sqlite.so" ] || fail "no dialect extension in $MODULES"
[ -f "$ROOT/usr/include/nexar_module.h" ] || fail "no host header"
SONAME="$(objdump -p "$MODULES/libnexar_expedicao.so" | awk '$1 == "SONAME" { print $2 }')"
[ "$SONAME" = "libnexar_expedicao.so.${VERSION%%.*}" ] || fail "module SONAME is '$SONAME'"

for tool in "${TOOLS[@]}"; do
    quiet "$BIN/$tool" --version >version.txt
    [ "$(cat version.txt)" = "$tool $VERSION" ] || fail "$tool --version: $(cat version.txt)"
    quiet "$BIN/$tool" --help >help.txt
    grep -q -- "--version" help.txt || fail "$tool --help does not list --version"
    page="$ROOT/usr/share/man/man1/$tool.1.gz"
    [ -f "$page" ] || fail "no man page for $tool"
    MANWIDTH=80 quiet man --warnings -l "$page" >/dev/null
done

quiet "$BIN/nexar-sql" --generate erp.db --scale tiny >/dev/null
quiet "$BIN/nexar-sql" --tsv erp.db "select count(*) from nexar_fis.empresa" >companies.txt
[ "$(tail -n 1 companies.txt)" -gt 0 ] || fail "nexar-sql found no company"

quiet "$BIN/nexar-report" --db erp.db --romaneio 100 --pdf report.pdf >/dev/null
[ "$(head -c 5 report.pdf)" = "%PDF-" ] || fail "nexar-report wrote no PDF"

# Through Debian's SQLite ODBC driver, loading the installed extension: the same pages.
DRIVER="$(echo /usr/lib/*/odbc/libsqlite3odbc.so)"
if [ -f "$DRIVER" ]; then
    quiet "$BIN/nexar-report" --db erp.db --romaneio 100 --dump embedded.txt >/dev/null
    quiet "$BIN/nexar-report" --odbc "DRIVER=$DRIVER;Database=$WORK/erp.db;NoCreat=1;LoadExt=$MODULES/libnexar_oracle_sqlite.so" \
        --romaneio 100 --dump odbc.txt >/dev/null
    moment='s#[0-9][0-9]/[0-9][0-9]/[0-9]\{4\} [0-9][0-9]:[0-9][0-9]\(:[0-9][0-9]\)\?#<printed>#g'
    diff <(sed "$moment" embedded.txt) <(sed "$moment" odbc.txt) >/dev/null ||
        fail "the report through ODBC differs from the embedded one"
else
    echo "installed-checks: libsqliteodbc is not installed; the ODBC run is left out"
fi

# The demo host finds the installed module by itself.
QT_QPA_PLATFORM=offscreen quiet "$BIN/nexar-demo-host" --db erp.db --smoke 300 >host.txt
grep -qF "loaded $MODULES/libnexar_expedicao.so" host.txt || { cat host.txt; fail "demo host did not load the installed module"; }
grep -q "LibExit done" host.txt || fail "the demo host's run did not end"

# A host's build finds the header through pkg-config and through CMake.
PKG_CONFIG_PATH="$(echo "$ROOT"/usr/lib/*/pkgconfig)" pkg-config --cflags nexar-expedicao >cflags.txt
INCLUDE="$(sed -n 's/^-I\([^ ]*\).*/\1/p' cflags.txt)"
[ -n "$INCLUDE" ] && [ "$(realpath "$INCLUDE")" = "$(realpath "$ROOT/usr/include")" ] ||
    fail "pkg-config: $(cat cflags.txt)"
mkdir host && cat >host/CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(host C)
find_package(NexarExpedicao 2 REQUIRED)
file(WRITE ${CMAKE_BINARY_DIR}/host.c "#include <nexar_module.h>\nint main(void) { return 0; }\n")
add_executable(host ${CMAKE_BINARY_DIR}/host.c)
target_link_libraries(host PRIVATE Nexar::module)
if(NOT EXISTS "${NEXAR_EXPEDICAO_MODULE}")
    message(FATAL_ERROR "no module at ${NEXAR_EXPEDICAO_MODULE}")
endif()
CMAKE
cmake -S host -B host/build -DCMAKE_PREFIX_PATH="$ROOT/usr" >host/configure.log 2>&1 ||
    { cat host/configure.log; fail "a host's CMake build does not find the package"; }
cmake --build host/build >host/build.log 2>&1 || { cat host/build.log; fail "a host does not compile"; }
echo "installed-checks: all passed"
