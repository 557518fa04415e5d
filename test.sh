#!/usr/bin/env bash
# Builds everything (native, sanitizer and 32-bit Windows builds) and runs every test: the
# native and sanitizer builds natively, the Windows tests under Wine. Ends with ctest's
# summary of all of them; exits non-zero on any failure.
# The Windows tests run from the 32-bit build under 32-bit Wine where this machine can execute
# 32-bit programs; elsewhere (or with HC05_WIN64=1) from a 64-bit build of the same sources
# under 64-bit Wine, while the 32-bit build is still built.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/winenv.sh
if [ "$hc05_way" = 32 ]; then
  echo "Windows tests: 32-bit build under 32-bit Wine (this machine runs 32-bit programs)"
else
  echo "Windows tests: 64-bit build under 64-bit Wine (${HC05_WIN64:+forced by HC05_WIN64=1}${HC05_WIN64:-this machine cannot run 32-bit programs})"
fi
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

# The Windows tests: the shipped build where it runs, else a 64-bit build of the same sources.
wintests=win
if [ "$hc05_way" = 64 ]; then
  cmake -S . -B "$top/win64" -DCMAKE_TOOLCHAIN_FILE="$hc05_winebuild" -DCMAKE_BUILD_TYPE=Release \
    -DHC05_WERROR=ON >/dev/null
  cmake --build "$top/win64" -j"$jobs"
  wintests=win64
fi
hc05_wineprep
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1

# One ctest run over the builds gives one summary line.
echo "subdirs(native asan $wintests)" > "$top/CTestTestfile.cmake"
cd "$top"
exec xvfb-run -a ctest --output-on-failure -j"$jobs"
