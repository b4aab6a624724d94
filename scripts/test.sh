#!/usr/bin/env bash
# Builds mirubo and runs every test: core logic and file formats, and the screens on Qt's offscreen
# platform. The benchmarks are built too (build/mirubo_benchmarks) but not run here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure
