# Sourced by test.sh (and by any script that runs Windows programs): chooses how Windows
# programs run on this machine and prepares Wine for it.
#   hc05_way       32: the i686 build under 32-bit Wine; 64: a x86_64 build under 64-bit Wine
#   hc05_wine      the Wine loader to start a program of that build with
#   hc05_winebuild the toolchain file of that build
#   hc05_wineprep  makes the way's private Wine prefix once (quiet, no Mono or Gecko prompts)
hc05_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
hc05_way=$("$hc05_root/scripts/wineway.sh")
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ "$hc05_way" = 32 ]; then
  hc05_wine=wine
  hc05_winebuild=cmake/mingw-i686.cmake
  export WINEPREFIX=${WINEPREFIX:-$hc05_root/build/wineprefix}
else
  # /usr/bin/wine and wineboot choose the 32-bit loader whenever it exists: name the 64-bit one.
  hc05_wine=/usr/lib/wine/wine64
  hc05_winebuild=cmake/mingw-x86_64.cmake
  export WINEPREFIX=${WINEPREFIX64:-$hc05_root/build/wineprefix64} WINEARCH=win64
fi
hc05_wineprep() {
  if [ ! -d "$WINEPREFIX" ]; then "$hc05_wine" wineboot -i >/dev/null 2>&1 || true; fi
}
# The prefix's server kept up between programs (hc05_wineserver -p), or ended (-k): each start
# of a server starts Wine's services again, seconds of work for a test that runs one program.
hc05_wineserver() {
  local server=wineserver
  [ -x "$(dirname "$hc05_wine")/wineserver" ] && server=$(dirname "$hc05_wine")/wineserver
  "$server" "$@" 2>/dev/null || true
}
