#!/usr/bin/env bash
# kivsession.sh WINBIN KIV.EXE OUTFILE SHOT [KIV ARGUMENTS...]: runs one debugger session of the
# demos under Wine and Xvfb, in the current folder. kiv runs its start-up command file, which
# ends by closing its output redirection file OUTFILE (a last line "output"); then a screenshot
# is taken to SHOT and kiv is closed through kivdrive (from WINBIN) as a user closes it.
#
# A first start of Wine on a busy machine can take minutes: the wait is generous (HC05_KIV_WAIT
# seconds, default 900) and says every 30 seconds that it is still waiting. On a real failure it
# says what was seen and what to try, and exits with 1. Wine's prefix is the one WINEPREFIX
# (WINEPREFIX64 for 64-bit Wine) names, as scripts/winenv.sh chooses it.
set -u
winbin=$1 kiv=$2 out=$3 shot=$4
shift 4
limit=${HC05_KIV_WAIT:-900}
source "$(dirname "$0")/winenv.sh"
server=wineserver
[ -x "$(dirname "$hc05_wine")/wineserver" ] && server=$(dirname "$hc05_wine")/wineserver
# kivdrive closes kiv as a user does, with real input through the X server (xdotool), and reads
# the tool's status in this folder.
HC05_XDOTOOL=$(command -v xdotool || true)
export HC05_XDOTOOL HC05_UNIXWORK=$PWD

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  wine=$1 winbin=$2 kiv=$3 out=$4 shot=$5 limit=$6 server=$7
  shift 7
  # Wine ends while the screen is still there: its programs would otherwise lose their display
  # when the screen goes ("X connection ... broken").
  endwine() { timeout 60 "$server" -w 2>/dev/null || "$server" -k 2>/dev/null; }
  "$wine" "$kiv" "$@" &
  pid=$!
  began=$SECONDS said=0 done=
  while [ $((SECONDS - began)) -lt "$limit" ]; do
    if tail -n 1 "$out" 2>/dev/null | tr -d "\r" | grep -qx output; then done=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    if [ $((SECONDS - began - said)) -ge 30 ]; then
      said=$((SECONDS - began))
      if [ -f "$out" ]; then echo "   ... kiv is running its command file ($said s)"
      else echo "   ... waiting for Wine to start kiv ($said s; a first start may take minutes)"; fi
    fi
    sleep 0.2
  done
  if [ -z "$done" ]; then
    if kill -0 "$pid" 2>/dev/null; then
      echo "kiv did not finish its command file within $limit s." >&2
      import -window root "$shot" 2>/dev/null && echo "a screenshot of what it showed: $shot" >&2
      kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    else
      wait "$pid"; echo "kiv ended (status $?) before finishing its command file." >&2
    fi
    echo "Try again when the machine is less busy, or allow a longer wait (HC05_KIV_WAIT=1800 in the environment)." >&2
    echo "What kiv wrote so far is in $PWD/$out." >&2
    endwine
    exit 1
  fi
  sleep 1
  import -window root "$shot"
  # Close as a user does; if kiv does not answer, end it: the session itself is complete.
  if ! printf "wait 120 KIV Kiv\nclose\ngone 60\n" | "$wine" "$winbin/kivdrive.exe"; then
    echo "   (kiv did not close when asked; ended)" >&2
    kill "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
  endwine
  exit 0' kivsession "$hc05_wine" "$winbin" "$kiv" "$out" "$shot" "$limit" "$server" "$@"
