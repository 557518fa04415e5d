#!/usr/bin/env bash
# Installs the Debian packages a job needs, only those that are missing.
#   scripts/deps.sh build   native build (demo)
#   scripts/deps.sh test    native, sanitizer and Windows builds with Wine, clang's libFuzzer
#                           for the fuzz targets, and the reference compilers and csmith of the
#                           differential tests (tests)
#   scripts/deps.sh bench   test packages plus the peer tools of the benchmarks
# The Windows tests run under 32-bit Wine where this machine can execute 32-bit programs, else
# from a 64-bit build under 64-bit Wine (scripts/wineway.sh): each way installs only its own.
set -euo pipefail
job=${1:-build}

packages=(cmake make ninja-build g++ libgtest-dev googletest)
case $job in
  test|bench)
    packages+=(g++-mingw-w64-i686-posix xvfb xauth xdotool imagemagick sdcc sdcc-ucsim csmith gcc-avr avr-libc simavr
      clang libclang-rt-dev)
    if [ "$("$(dirname "$0")/wineway.sh")" = 32 ]; then
      packages+=(wine wine32:i386)
    else
      packages+=(g++-mingw-w64-x86-64-posix wine64)
    fi ;;
esac
case $job in
  bench) packages+=(clang) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
  echo "missing packages: ${missing[*]} (run as root to install them)" >&2
  exit 1
fi
for p in "${missing[@]}"; do
  if [[ $p == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
done
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q "${missing[@]}"
