#!/usr/bin/env bash
# Builds the package and shows the furthest it goes so far: each tool's version line.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh build
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/demo -j"$(nproc)" >/dev/null
bin=build/demo/bin

echo "== version lines of the built tools"
for tool in cp05 cg05 co05 ca05 cc05 jumptab; do
  if [ -x "$bin/$tool" ]; then "$bin/$tool" -vers || true; fi
done
