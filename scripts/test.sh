#!/usr/bin/env bash
# Builds mirubo and runs every test (core, screens on the offscreen platform, benchmarks once).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure
