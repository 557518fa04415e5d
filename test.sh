#!/usr/bin/env bash
# Builds everything (native, sanitizer and 32-bit Windows builds) and runs every test: the
# native and sanitizer builds natively, the Windows build under Wine. Ends with ctest's
# summary of all three; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test

jobs=$(nproc)
top=build/all
mkdir -p "$top"

cmake -S . -B "$top/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHC05_WERROR=ON >/dev/null
cmake --build "$top/native" -j"$jobs"

cmake -S . -B "$top/asan" -DCMAKE_BUILD_TYPE=Debug -DHC05_SANITIZE=ON -DHC05_WERROR=ON >/dev/null
cmake --build "$top/asan" -j"$jobs"

cmake -S . -B "$top/win" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
  -DHC05_WERROR=ON >/dev/null
cmake --build "$top/win" -j"$jobs"

# Wine: a private prefix, quiet, with a virtual display for the windowed tests.
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$WINEPREFIX" ]; then wineboot -i >/dev/null 2>&1 || true; fi
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1

# One ctest run over the three builds gives one summary line.
cat > "$top/CTestTestfile.cmake" <<'CTEST'
subdirs(native asan win)
CTEST
cd "$top"
exec xvfb-run -a ctest --output-on-failure -j"$jobs"
