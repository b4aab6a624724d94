#!/usr/bin/env bash
# Builds the reader fuzzer (clang, libFuzzer, address and undefined-behaviour sanitizers) in its
# own folder build-fuzz and runs it for FUZZ_SECONDS (60 by default). The seeds are the test
# fixtures and the files of a fresh installation, each behind the byte that makes the fuzzer read
# it as that file (the order of kFileNames in fuzz/readers_fuzz.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMIRUBO_BUILD_FUZZERS=ON -DMIRUBO_BUILD_GUI=OFF -DMIRUBO_BUILD_BENCHMARKS=OFF
cmake --build build-fuzz --target readers_fuzz mirubo-data

seeds=build-fuzz/seeds
rm -rf "$seeds" build-fuzz/install
mkdir -p "$seeds" build-fuzz/corpus
build-fuzz/mirubo-data catch-up build-fuzz/install --today 1997-03-05 >/dev/null
index=0
for name in mirubo.dat kouza1.dat card1.dat mirubo.703 memo.703 clicp.dat money.dat mirubo.jnl \
  ginkou1.dat; do
  selector=$(printf '\\%03o' "$index")
  if [ -f "build-fuzz/install/$name" ]; then
    { printf "$selector"; cat "build-fuzz/install/$name"; } >"$seeds/$index-$name"
  fi
  for fixture in tests/fixtures/*/*; do
    { printf "$selector"; cat "$fixture"; } >"$seeds/$index-$(basename "$fixture")"
  done
  index=$((index + 1))
done
build-fuzz/readers_fuzz -seed=1 -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
  build-fuzz/corpus "$seeds"
