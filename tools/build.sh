#!/usr/bin/env bash
# Configures (Ninja) and builds in build/: everything, or only the targets named (tools/build.sh
# veltor builds the program and the folders it needs next to it).
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/tools/setup.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build --parallel "$(nproc)" --target "$@"
else
  cmake --build build --parallel "$(nproc)"
fi
