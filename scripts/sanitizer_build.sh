# Sourced by scripts/sanitize and scripts/fuzz (needs $root). The sanitizer builds use clang at -O1
# with line tables only: clang compiles them in about half gcc's time, -O1 runs the simulator six
# times faster than -O0 under AddressSanitizer (the crash-safety test and the short soak need real
# play between kills), and line tables are all a sanitizer report needs. Asserts stay on.
# The ASan build also carries the fuzz targets and their coverage, so one build serves the test
# suite and the fuzzers.

sanitizer_build_dir() {  # sanitizer_build_dir NAME
  echo "${SKY_BUILD_PREFIX:-$root/build/}$1"
}

configure_sanitized() {  # configure_sanitized asan|tsan
  local build
  build="$(sanitizer_build_dir "$1")"
  local san=address,undefined extra=(-DSKY_FUZZ=ON)
  if [ "$1" = tsan ]; then
    san=thread extra=(-DSKY_BUILD_APP=OFF)
  fi
  # A folder configured by another compiler cannot switch to clang in place.
  if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' "$build/CMakeCache.txt"; then
    rm -rf "$build"
  fi
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
    -DSKY_SANITIZE="$san" -DSKY_BUILD_BENCH=OFF "${extra[@]}" >/dev/null
}
