#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every
# test (unit, asset, end-to-end, monkey, fuzz smoke runs) with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

JOBS="$(nproc)"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPANFEAST_SANITIZE=ON -DPANFEAST_BENCH=OFF
cmake --build build-test -j "$JOBS"

# LeakSanitizer's exit scan misreads the dynamic thread-local blocks of
# libraries the program opens at run time (the GL and audio drivers) and
# crashes on some memory layouts, so it does not follow __tls_get_addr.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Mesa without worker or shader-cache threads: they trip LeakSanitizer at exit.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
ctest --test-dir build-test --output-on-failure -j "$JOBS"

# Fuzz targets built with clang's libFuzzer, each run briefly on its seeds.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPANFEAST_FUZZ=ON -DPANFEAST_TESTS=OFF -DPANFEAST_BENCH=OFF
cmake --build build-fuzz -j "$JOBS" --target fuzz_targets
ctest --test-dir build-fuzz --output-on-failure -j "$JOBS"
