#!/usr/bin/env bash
# Builds the program (not the tests) with the templates, pictures and Projects folder next to it,
# and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x build/bin/veltor ]; then
  echo "Building Veltor: the first build takes a few minutes."
fi
tools/build.sh veltor
exec build/bin/veltor "$@"
