#!/usr/bin/env bash
# The verdict on GUI tests run again alone (verdict.sh), over ctest's lists as it writes them:
# one case a row of the table below, each with the lists of the pools and of the run alone,
# the run alone's status, and the lines and status expected.
set -u
verdict=$(cd "$(dirname "$0")" && pwd)/verdict.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
# check NAME POOLFAILED ALONESTATUS ALONEFAILED EXPECTED-LINES EXPECTED-STATUS
# (lists with "|" between their lines; "-" for a list ctest did not write)
check() {
  local name=$1 pool=$2 status=$3 alone=$4 want=$5 wantstatus=$6
  rm -f "$dir/pool" "$dir/alone"
  [ "$pool" = - ] || tr '|' '\n' <<<"$pool" >"$dir/pool"
  [ "$alone" = - ] || tr '|' '\n' <<<"$alone" >"$dir/alone"
  local got gotstatus=0
  got=$(bash "$verdict" "$dir/pool" "$status" "$dir/alone") || gotstatus=$?
  if [ "$got" != "$(tr '|' '\n' <<<"$want")" ] || [ "$gotstatus" != "$wantstatus" ]; then
    echo "FAILED: $name: got status $gotstatus and:"
    echo "$got"
    echo "expected status $wantstatus and:"
    tr '|' '\n' <<<"$want"
    failures=$((failures + 1))
  fi
}
# A stale list of the run alone (left by an earlier run) is not read when that run passed.
check "both pass alone" "44:kivgui_startup|70:kivext_session" 0 "9:kivgui_other" \
  "unsteady: kivgui_startup|unsteady: kivext_session" 0
check "one fails alone" "44:kivgui_startup|70:kivext_session" 8 "70:kivext_session" \
  "unsteady: kivgui_startup|failed: kivext_session" 1
check "all fail alone" "44:kivgui_startup" 8 "44:kivgui_startup" "failed: kivgui_startup" 1
check "windows line ends" $'44:kivgui_startup\r' 8 $'44:kivgui_startup\r' "failed: kivgui_startup" 1
check "the run alone did not run" "44:kivgui_startup" 8 - "failed: the run alone (status 8) named no test" 1
check "a setup test fails alone" "44:kivgui_startup" 8 "42:kivgui_screens" \
  "unsteady: kivgui_startup|failed: kivgui_screens" 1
check "names that are prefixes" "44:kivgui_session|45:kivgui_sessionwin" 8 "45:kivgui_sessionwin" \
  "unsteady: kivgui_session|failed: kivgui_sessionwin" 1
[ "$failures" = 0 ] && echo "all verdicts as expected"
exit $((failures > 0))
