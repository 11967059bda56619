#!/usr/bin/env bash
# Builds everything and runs every test; then checks every DXF file the tests wrote with ezdxf.
# Then builds every test again in build-san/ with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole suite there: any report of either fails the run.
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

# Leaks are reported and fatal too, except those of the system libraries listed in the
# suppressions file. The options apply to the build as well, which runs the tests to list them.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTOR_SANITIZE=ON >/dev/null
cmake --build build-san --parallel "$(nproc)"
rm -rf build-san/test-output
mkdir -p build-san/test-output
ctest --test-dir build-san --output-on-failure --parallel "$(nproc)"
