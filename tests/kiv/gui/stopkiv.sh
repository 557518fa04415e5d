# Sourced by the GUI test scripts: the Wine server of a test's prefix, and the end of a kiv
# started under Wine.
#   testserver WINE    ends what an earlier test left in the prefix ($WINEPREFIX) and starts
#                      the server kept up for this test until the script ends (and with it
#                      every program the test left). A server that each program started and
#                      that ended three seconds after the last one would, under load, end just
#                      as the next program connects, which then dies with "wine client
#                      error:0: recvmsg: Connection reset by peer".
#   stopkiv PID WINE   asks the process to end, waits a few seconds, then kills it and every
#                      other program left in the prefix, so that no window of a failed run is
#                      left for the next test's driver to find
wineserverof() {
  local server=wineserver
  [ -x "$(dirname "$1")/wineserver" ] && server=$(dirname "$1")/wineserver
  echo "$server"
}
endserver() {
  local server
  server=$(wineserverof "$1")
  "$server" -k 2>/dev/null
  "$server" -w 2>/dev/null
}
testserver() {
  endserver "$1"
  "$(wineserverof "$1")" -p 2>/dev/null
  trap "endserver '$1'" EXIT
}
stopkiv() {
  local pid=$1 wine=$2
  kill "$pid" 2>/dev/null
  for _ in $(seq 25); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill -9 "$pid" 2>/dev/null
  endserver "$wine"
  wait "$pid" 2>/dev/null
}
