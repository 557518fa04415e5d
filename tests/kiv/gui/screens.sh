#!/usr/bin/env bash
# The screens of the GUI tests' pools: screens.sh start BASE COUNT | stop BASE COUNT [WINE]
#   start  starts COUNT virtual X screens (1280x1024, 24 bits, as the goldens' pixel sizes
#          assume), one a pool, and writes the display of pool K to BASE.displayK
#   stop   ends them, and the Wine server of each pool's prefix (BASEK), so that nothing of a
#          test run is left behind
# Each pool runs its cases one at a time in a Wine prefix and on a screen of its own: two kiv
# windows never share a screen's focus, a prefix's settings file or its temporary folder.
set -u
what=$1 base=$2 count=$3 wine=${4:-wine}
case $what in
  start)
    for ((k = 0; k < count; k++)); do
      rm -f "$base.display$k"
      # Detached, its output nowhere: ctest waits for every process that holds a test's output.
      setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$base.display$k" </dev/null >/dev/null 2>&1 &
      echo $! >"$base.xvfb$k"
    done
    for ((k = 0; k < count; k++)); do
      for _ in $(seq 100); do [ -s "$base.display$k" ] && break; sleep 0.1; done
      [ -s "$base.display$k" ] || { echo "screens.sh: the virtual screen of pool $k did not start" >&2; exit 1; }
      echo ":$(tr -d '\n' <"$base.display$k")" >"$base.display$k"
    done
    ;;
  stop)
    server=wineserver
    [ -x "$(dirname "$wine")/wineserver" ] && server=$(dirname "$wine")/wineserver
    for ((k = 0; k < count; k++)); do
      [ -d "$base$k" ] && WINEPREFIX=$base$k "$server" -k 2>/dev/null
      [ -f "$base.xvfb$k" ] && kill "$(cat "$base.xvfb$k")" 2>/dev/null
      rm -f "$base.display$k" "$base.xvfb$k"
    done
    exit 0
    ;;
esac
