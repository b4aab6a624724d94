#!/usr/bin/env bash
# Builds mirubo and runs every test: core logic and file formats, and the screens on Qt's offscreen
# platform; then builds, installs and removes the Debian package (as root only); then fuzzes the
# readers for a minute. The benchmarks are built too
# (build/mirubo_benchmarks) but not run here. Under CI (CI set in the environment) any compiler
# warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B build -G Ninja -DMIRUBO_WARNINGS_AS_ERRORS=$werror
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure
scripts/package-check.sh
# One minute of fuzzing over every reader, in a build folder of its own.
scripts/fuzz.sh
