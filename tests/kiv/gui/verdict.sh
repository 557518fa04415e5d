#!/usr/bin/env bash
# The verdict on the GUI tests of kiv.exe that failed in the pools and were run again alone:
#   verdict.sh POOLFAILED ALONESTATUS ALONEFAILED
#   POOLFAILED   ctest's list of the tests that failed in the pools ("number:name" a line)
#   ALONESTATUS  the exit status of the run of those tests alone (ctest --rerun-failed)
#   ALONEFAILED  ctest's list of the tests that failed alone (written by that run only when
#                some failed; read only then)
# A test that failed beside the others and passed alone is unsteady: it counts as passed, as a
# loaded machine made it fail where a quiet one passes it, and is named so. A test that failed
# alone too failed. Prints one line a test ("unsteady: NAME" or "failed: NAME") and ends with
# status 0 when no test failed alone, else 1; an alone run that failed without naming a test
# (it did not run) fails.
set -u
poolfailed=$1 alonestatus=$2 alonefailed=$3
names() { [ -f "$1" ] && sed -n 's/^[0-9]*:\(.*\)$/\1/p' "$1" | tr -d '\r'; }
stillfailed=
if [ "$alonestatus" != 0 ]; then
  stillfailed=$(names "$alonefailed")
  if [ -z "$stillfailed" ]; then
    echo "failed: the run alone (status $alonestatus) named no test"
    exit 1
  fi
fi
status=0
while read -r name; do
  [ -n "$name" ] || continue
  if grep -qxF -- "$name" <<<"$stillfailed"; then
    echo "failed: $name"
    status=1
  else
    echo "unsteady: $name"
  fi
done < <(names "$poolfailed")
# A test that failed alone without having failed in the pools (a fixture's setup) fails too.
while read -r name; do
  [ -n "$name" ] || continue
  names "$poolfailed" | grep -qxF -- "$name" && continue
  echo "failed: $name"
  status=1
done <<<"$stillfailed"
exit "$status"
