#!/usr/bin/env bash
# Builds mirubo and starts it on the data directory: --data-dir DIR, else $MIRUBO_DATA_DIR, else
# $XDG_DATA_HOME/mirubo or ~/.local/share/mirubo. The first start makes a new installation there.
# Arguments are passed on to the program. Without a display the program runs under a virtual one
# (xvfb-run), which this script says before it starts.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${MIRUBO_BUILD_DIR:-build}
scripts/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja
cmake --build "$build_dir" --target mirubo mirubo-data
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting mirubo under a virtual display (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build_dir/mirubo" "$@"
fi
exec "$build_dir/mirubo" "$@"
