#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs either the main job or the tests.
#   ./build.sh [FILE]      install what is missing, build (release), render FILE's pages
#   ./build.sh test        install what is missing, build with ASan+UBSan (float casts too) and run every test,
#                          then build optimised (release) and run every test again
#   ./build.sh tsan [RE]   build with ThreadSanitizer, run the tests matching RE
#   ./build.sh bench       release build, run the benchmarks
#   ./build.sh fuzz        clang build of the libFuzzer harnesses in tools/fuzz/
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
          zlib1g-dev libminizip-dev libpng-dev libjpeg62-turbo-dev libexpat1-dev
          libfreetype-dev libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-nanum fonts-urw-base35 fonts-dejavu-core fonts-wqy-zenhei fonts-liberation2)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y "${missing[@]}" || { $sudo apt-get update && $sudo apt-get install -y "${missing[@]}"; }
}

JOBS=${JOBS:-$(nproc)}

# ccache, where installed, makes rebuilds of other checkouts cheap.
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

configure_build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "${LAUNCHER[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

mode=${1:-}
case "$mode" in
  test)
    install_missing
    configure_build build/asan -DCMAKE_BUILD_TYPE=Debug -DPL_SANITIZE=address,undefined -DPL_BUILD_BENCH=OFF
    # Test scratch files go under the build, so checkouts tested side by side
    # never share them.
    mkdir -p build/asan/test-tmp
    TEST_TMPDIR="$PWD/build/asan/test-tmp/" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build/asan --output-on-failure -j "$JOBS"
    # The same tests on the optimised build that users run: the optimiser
    # meets code (and warnings) that the Debug build never shows.
    configure_build build/release -DCMAKE_BUILD_TYPE=Release -DPL_BUILD_TESTS=ON -DPL_BUILD_BENCH=OFF
    mkdir -p build/release/test-tmp
    TEST_TMPDIR="$PWD/build/release/test-tmp/" ctest --test-dir build/release --output-on-failure -j "$JOBS"
    ;;
  tsan)
    install_missing
    configure_build build/tsan -DCMAKE_BUILD_TYPE=Debug -DPL_SANITIZE=thread -DPL_BUILD_BENCH=OFF
    mkdir -p build/tsan/test-tmp
    TEST_TMPDIR="$PWD/build/tsan/test-tmp/" TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -j "$JOBS" ${2:+-R "$2"}
    ;;
  bench)
    install_missing
    configure_build build/release -DCMAKE_BUILD_TYPE=Release -DPL_BUILD_TESTS=OFF
    for b in build/release/bin/bench_*; do [ -x "$b" ] && "$b"; done
    ;;
  fuzz)
    install_missing
    # Line tables are enough for the fuzzers' stack traces, and clang 14's
    # variable-location pass crashes on some of our files with full -g.
    CC=clang CXX=clang++ configure_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
      -DPL_BUILD_FUZZ=ON -DPL_BUILD_TESTS=OFF -DPL_BUILD_BENCH=OFF
    ;;
  *)
    install_missing
    configure_build build/release -DCMAKE_BUILD_TYPE=Release -DPL_BUILD_TESTS=OFF -DPL_BUILD_BENCH=OFF
    if [ -n "$mode" ]; then
      build/release/bin/paperlantern-render --out out "$mode"
    fi
    ;;
esac
