#!/bin/sh
# Preprocessor benchmark: cp05 -e against Debian's sdcpp -P (package sdcc) on generated
# sources: a macro-heavy source of about 100,000 lines (ten nested headers, function-like
# macros built on each other, conditional groups, '##'; cpp/gen.py), 50,000 lines of X-macro
# lists with '#' and '##' and calls nested six deep (cpp/xmacro.py), and a device-header set
# of 20,000 and of 80,000 lines (eight headers of register, bit-number and mask definitions,
# field macros and `#if defined` variant checks, with small functions using them;
# cpp/devhdr.py), and 20,000 small functions each after an #include of one of four guarded
# headers of some 250 lines, against the same functions with the headers included once
# (cpp/guarded.py: a header read again at each include shows as the difference of the two).
# Then single lines that expand to megabytes (cpp/large.py): a chain of object-like macros and
# one of function-like macros each making 2.2 MB, a line of 4.4 MB that cp05 refuses (past
# the tokens a line may hold) and a header that includes itself with such a line, which cp05
# refuses at each level until it gives up after 100 errors (sdcpp fails at its include depth
# of 200; 3 rounds, no instruction count: sdcpp writes 890 MB).
# The two tools run in turn (bench/paired.py): the median of the per-round
# processor time ratios with their lowest and highest, the peak memory of each and, with
# valgrind, the ratio of instructions executed. The last lines repeat the time ratios.
# Then cp05 -e at twice and four times the first source, and the header set at four times its
# size, against itself at the smaller size: a pass that grows linearly shows ratios near 2
# (and 4), and its memory should grow no faster than its output.
# Usage: bench/cpp.sh [build-folder [rounds]]   (default: build, 11 rounds; a Release build
# gives fair figures)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${2:-11}
cp05=$build/bin/cp05
out=$here/out/cpp
command -v sdcpp >/dev/null || { echo "sdcpp not found (scripts/deps.sh bench)"; exit 1; }
[ -x "$cp05" ] || { echo "$cp05 not found"; exit 1; }

for scale in 1 2 4; do
  python3 "$here/cpp/gen.py" $((100000 * scale)) "$out/x$scale"
done
python3 "$here/cpp/xmacro.py" 50000 "$out/xmacro"
python3 "$here/cpp/devhdr.py" 20000 "$out/dev20k"
python3 "$here/cpp/devhdr.py" 80000 "$out/dev80k"
python3 "$here/cpp/guarded.py" 20000 "$out/guarded"
python3 "$here/cpp/large.py" "$out/large"

# The outputs hold the same text once comments (kept by -e) and white space are dropped.
agree() {
  python3 - "$1/cp05.i" "$1/sdcpp.i" <<'PY'
import re, sys
ours = re.sub(r"\s+", "", re.sub(r"/\*.*?\*/", "", open(sys.argv[1]).read(), flags=re.S))
peer = re.sub(r"\s+", "", open(sys.argv[2]).read())
print("  outputs agree:", "yes" if ours == peer else "NO")
PY
}

summary=""
# Each case: its name, its folder under out/cpp and its source there.
for case in x1:x1:main.c xmacro:xmacro:main.c dev20k:dev20k:main.c dev80k:dev80k:main.c \
            guarded:guarded:main.c guarded-once:guarded:once.c; do
  source=${case%%:*}
  rest=${case#*:}
  folder=${rest%%:*}
  file=${rest#*:}
  lines=$(cat "$out/$folder"/*.h "$out/$folder/$file" 2>/dev/null | wc -l)
  echo "$source: $lines lines"
  result=$(python3 "$here/paired.py" -n "$rounds" -C "$out/$folder" --name "$source" \
    "$cp05" -e -o cp05.i "$file" --vs sdcpp -P "$file" -o sdcpp.i)
  echo "$result"
  agree "$out/$folder"
  summary="$summary$(echo "$result" | sed -n 's/^ *\([^:]*\): time ratio \([^:]*\): median \([0-9.]*\) .*$/  \1: \2 \3/p')
"
done

# Each case: its folder under out/cpp/large, then how both exit and the rounds: pass, refused
# (cp05 fails), failing (both fail).
for case in objlike:pass funclike:pass refused:refused selfinc:failing; do
  folder=${case%%:*}
  how=${case#*:}
  flags=
  n=$rounds
  [ "$how" = pass ] || flags=--fail
  if [ "$how" = failing ]; then
    flags="$flags --peer-fails --no-count"
    n=$((rounds < 3 ? rounds : 3))
  fi
  echo "$folder: $(cat "$out/large/$folder"/*.h "$out/large/$folder/main.c" 2>/dev/null | wc -l) lines"
  result=$(python3 "$here/paired.py" -n "$n" -C "$out/large/$folder" --name "$folder" $flags \
    "$cp05" -e -o cp05.i main.c --vs sdcpp -P main.c -o sdcpp.i)
  echo "$result"
  if [ "$how" = pass ]; then
    agree "$out/large/$folder"
    echo "  output: $(wc -c < "$out/large/$folder/cp05.i") bytes"
  fi
  summary="$summary$(echo "$result" | sed -n 's/^ *\([^:]*\): time ratio \([^:]*\): median \([0-9.]*\) .*memory ratio \([0-9.]*\).*$/  \1: \2 \3 (memory \4)/p')
"
done

echo "growth of cp05 -e with the input (each size against a smaller one):"
for scale in 2 4; do
  half=$((scale / 2))
  python3 "$here/paired.py" -n 5 --no-count --name "${scale}x/${half}x" \
    "$cp05" -e -o "$out/x$scale/cp05.i" "$out/x$scale/main.c" \
    --vs "$cp05" -e -o "$out/x$half/cp05.i" "$out/x$half/main.c"
done
python3 "$here/paired.py" -n 5 --no-count --name "dev80k/dev20k" \
  "$cp05" -e -o "$out/dev80k/cp05.i" "$out/dev80k/main.c" \
  --vs "$cp05" -e -o "$out/dev20k/cp05.i" "$out/dev20k/main.c"
for scale in 1 2 4; do
  echo "  ${scale}x: $(wc -l < "$out/x$scale/main.c") lines, output $(wc -c < "$out/x$scale/cp05.i") bytes"
done

echo "processor time of cp05 -e against sdcpp -P (median of the paired rounds):"
printf '%s' "$summary"
