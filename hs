#!/usr/bin/env bash
# Hollowstrike's entry script.
#
#   ./hs run [game options]   set up, build (release) and play the game
#   ./hs test                 set up, build and run every test (debug, then sanitizers),
#                             and write the content review pictures
#   ./hs setup                install the Debian packages the build needs (idempotent)
#   ./hs build [preset]       configure and build one preset (debug, release, asan)
#   ./hs bench [filter]       build (release) and run the benchmarks
#   ./hs tool ARGS...         the content authors' tool (plist2json, check-level, ...)
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${HS_JOBS:-$(nproc)}

# Everything the build, the content generators and the tests use.
PACKAGES=(
  build-essential cmake pkg-config git ca-certificates
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libpng-dev zlib1g-dev libsqlite3-dev libpugixml-dev libfreetype-dev libcairo2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-cairo python3-numpy python3-pil
  vorbis-tools libvorbis-dev libogg-dev
  fonts-dejavu-core fonts-blankenburg fonts-gamaliel fonts-yanone-kaffeesatz fonts-bebas-neue fonts-cabin fonts-ebgaramond fonts-league-spartan fonts-open-sans python3-fonttools python3-scipy
  glslang-tools xvfb xauth openjdk-17-jdk-headless default-jdk-headless
)

log() { printf '== %s\n' "$*" >&2; }

setup() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    log "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build() {
  local preset=${1:-debug}
  log "configure and build ($preset)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
}

run_tests() {
  local preset=$1
  log "tests ($preset)"
  ctest --preset "$preset" -j "$JOBS" --timeout 600
}

cmd=${1:-help}
shift || true
case "$cmd" in
  setup) setup ;;
  build) setup; build "${1:-debug}" ;;
  test)
    setup
    presets=${HS_TEST_PRESETS:-debug asan}
    for p in $presets; do
      build "$p"
      if [ "$p" = debug ]; then
        # Contact sheets and composed scenes of the content just built, for review by eye.
        log "review pictures (build/debug/content-review)"
        cmake --build --preset debug -j "$JOBS" --target content_review >/dev/null
      fi
      run_tests "$p"
    done
    ;;
  run)
    setup
    build release
    exec build/release/app/hollowstrike --resources build/release/Resources "$@"
    ;;
  bench)
    setup
    build release
    for b in build/release/bench/bench_*; do
      [ -x "$b" ] || continue
      log "$b"
      "$b" --benchmark_filter="${1:-.}"
    done
    ;;
  tool)
    setup >/dev/null
    [ -x build/release/tools/hstool/hollowstrike-tool ] || build release >/dev/null
    exec build/release/tools/hstool/hollowstrike-tool "$@"
    ;;
  *)
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    [ "$cmd" = help ] || exit 2
    ;;
esac
