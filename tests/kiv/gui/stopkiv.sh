# Sourced by the GUI test scripts: ends a kiv started under Wine for certain.
#   stopkiv PID WINE   asks the process to end, waits a few seconds, then kills it and every
#                      other program left in the test's Wine prefix ($WINEPREFIX), so that no
#                      window of a failed run is left for the next test's driver to find
stopkiv() {
  local pid=$1 wine=$2 server=wineserver
  kill "$pid" 2>/dev/null
  for _ in $(seq 25); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill -9 "$pid" 2>/dev/null
  [ -x "$(dirname "$wine")/wineserver" ] && server=$(dirname "$wine")/wineserver
  "$server" -k 2>/dev/null
  "$server" -w 2>/dev/null
  wait "$pid" 2>/dev/null
}
