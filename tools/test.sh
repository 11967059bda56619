#!/usr/bin/env bash
# Builds everything and runs every test; then checks every DXF file the tests wrote with ezdxf.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
rm -rf build/test-output
mkdir -p build/test-output
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
if [ -n "$(find build/test-output -name '*.dxf' -print -quit)" ]; then
  /usr/bin/python3 tools/dxf_check.py build/test-output
fi
