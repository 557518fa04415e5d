#!/usr/bin/env bash
# examples.sh SOURCE BUILD: runs the README's examples as a new user would.
#
# Every command line of a ```sh block of SOURCE/README.md runs as written, in the README's
# order, in one shell started with a bare environment (no QVLIB, no HC05_BUILD) at the top of
# a fresh tree: a copy of what the examples use of the checkout (examples/, runtime/,
# tests/run-c.sh) with the build folder BUILD as its build/, where the build by hand leaves
# its programs and the run-time library's objects. A command must end with status 0, or with
# the one its comment names ("# status N"). The lines of a ```text block right after a ```sh
# block must all be among the lines that the block's commands print on standard output, in
# their order. A command line of the package's tools in any other block (an indented one)
# must be a synopsis, with a word in capitals or a '[' for what a user fills in, so that no
# example escapes the run. Each failure is printed with its README line and what the command
# printed; status 0 when every example held, 1 otherwise, 2 on a usage error.
set -u
tree=$(cd "${1:?usage: examples.sh SOURCE BUILD}" && pwd) || exit 2
build=$(cd "${2:?usage: examples.sh SOURCE BUILD}" && pwd) || exit 2
readme=$tree/README.md
[ -f "$readme" ] || { echo "no $readme" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/readme.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
trap 'exit 2' INT TERM

failed=0
fail() {
  echo "FAIL README.md:$*"
  failed=1
}

# The words a command line of the package begins with.
tools='^(cc05|cp05|cg05|co05|ca05|ld05|jumptab|objdump05|kivdis|kivstep|kivcore|kivrun|kivdbg|kiv|cptokens|cpexpr|tests/run-c\.sh)( |$)'

# What a user fills in: a word in capitals (not a variable's name) or an optional part.
placeholder='(^|[^$A-Za-z_])[A-Z][A-Z]+|\['

# synopsis LINE: a line of a block that is not run may show a tool's command line only as a
# synopsis.
synopsis() {
  local trimmed=${1#"${1%%[![:space:]]*}"}
  if [[ $trimmed =~ $tools ]] && ! [[ $trimmed =~ $placeholder ]]; then
    fail "$lineno: a command line outside a \`\`\`sh block, which the test would not run: $trimmed"
  fi
}

# The README read once: the commands of the ```sh blocks (a line ending in a backslash joined
# to the next), each with its line and block; the ```text block after a block; the check of
# the other blocks' lines.
cmds=() where=() blockof=() expect=()
blocks=0 fence= lastsh=0 joined= joinedat= previous=blank
lineno=0
while IFS= read -r line || [ -n "$line" ]; do
  lineno=$((lineno + 1))
  if [ -n "$fence" ]; then
    if [ "$line" = '```' ]; then
      previous=closed-$fence
      fence=
      continue
    fi
    case $fence in
      sh)
        if [ -n "$joined" ]; then
          joined="$joined"$'\n'"$line"
        else
          joined=$line
          joinedat=$lineno
        fi
        if [ "${line%\\}" != "$line" ]; then continue; fi
        trimmed=${joined#"${joined%%[![:space:]]*}"}
        if [ -n "$trimmed" ] && [ "${trimmed#\#}" = "$trimmed" ]; then
          cmds+=("$joined")
          where+=("$joinedat")
          blockof+=("$blocks")
        fi
        joined=
        ;;
      text) expect[$lastsh]+="$line"$'\n' ;;
      *) synopsis "$line" ;;
    esac
    continue
  fi
  if [[ $line =~ ^\`\`\`(.*)$ ]]; then
    fence=${BASH_REMATCH[1]:-other}
    if [ "$fence" = sh ]; then
      blocks=$((blocks + 1))
      lastsh=$blocks
    elif [ "$fence" = text ]; then
      if [ "$previous" = closed-sh ]; then
        expect[$lastsh]=
      else
        fail "$lineno: a \`\`\`text block that does not follow a \`\`\`sh block at once"
        fence=other
      fi
    fi
    continue
  fi
  # An indented block begins after a blank line and goes on while its lines stay indented.
  if [ -z "$line" ]; then
    previous=blank
  elif [[ $line =~ ^'    ' ]] && { [ "$previous" = blank ] || [ "$previous" = code ]; }; then
    previous=code
    synopsis "$line"
  else
    previous=text
  fi
done <"$readme"
[ ${#cmds[@]} -gt 0 ] || fail "0: no \`\`\`sh block of examples"

# The fresh tree, and the script that runs the commands in one shell, each command's output
# and status in files of its own.
top=$work/top
mkdir -p "$top/tests" "$work/out" "$work/home" &&
  cp -R "$tree/examples" "$tree/runtime" "$top/" &&
  cp "$tree/tests/run-c.sh" "$top/tests/" &&
  ln -s "$build" "$top/build" || exit 2
runner=$work/runner.sh
{
  echo "cd \"$top\" || exit 2"
  for k in "${!cmds[@]}"; do
    printf '{ %s\n} >"%s/%d.out" 2>"%s/%d.err" </dev/null\necho $? >"%s/%d.status"\n' \
      "${cmds[$k]}" "$work/out" "$k" "$work/out" "$k" "$work/out" "$k"
  done
} >"$runner"
# A sanitizer build's tools keep the options the test run gives them.
keep=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  [ -n "${!name+set}" ] && keep+=("$name=${!name}")
done
env -i HOME="$work/home" PATH=/usr/local/bin:/usr/bin:/bin TMPDIR="$work" LANG=C "${keep[@]}" \
  timeout 600 bash "$runner" >"$work/runner.log" 2>&1

# The statuses, then the output each block shows.
for k in "${!cmds[@]}"; do
  at=${where[$k]}
  want=0
  if [[ ${cmds[$k]} =~ \#[[:space:]]+status[[:space:]]+([0-9]+) ]]; then want=${BASH_REMATCH[1]}; fi
  if [ ! -f "$work/out/$k.status" ]; then
    fail "$at: did not run (the shell ended first): ${cmds[$k]}"
    continue
  fi
  got=$(cat "$work/out/$k.status")
  if [ "$got" != "$want" ]; then
    fail "$at: status $got, not $want: ${cmds[$k]}"
    sed 's/^/    stdout: /' "$work/out/$k.out" | head -n 20
    sed 's/^/    stderr: /' "$work/out/$k.err" | head -n 20
  fi
done
for b in "${!expect[@]}"; do
  shown=$work/block$b.out
  : >"$shown"
  first=
  for k in "${!cmds[@]}"; do
    [ "${blockof[$k]}" = "$b" ] || continue
    [ -n "$first" ] || first=${where[$k]}
    [ -f "$work/out/$k.out" ] && cat "$work/out/$k.out" >>"$shown"
  done
  # Each expected line must come after the one before it.
  missing=$(printf '%s' "${expect[$b]}" | awk -v shown="$shown" '
    BEGIN { while ((getline line < shown) > 0) out[++n] = line; at = 0 }
    { for (at++; at <= n && out[at] != $0; at++) ; if (at > n) { print; exit } }')
  if [ -n "$missing" ]; then
    fail "${first:-?}: the block's output lacks the line \"$missing\" (or has it out of order)"
    sed 's/^/    stdout: /' "$shown" | head -n 40
  fi
done
echo "${#cmds[@]} command lines of $blocks blocks run, ${#expect[@]} outputs compared"
exit $failed
