#!/usr/bin/env bash
# Hollowstrike's entry script.
#
#   ./hs run [game options]   set up, build the game and its content (optimised) and play
#   ./hs test                 set up, build and run every test (debug, the browser version
#                             in headless Chromium, then sanitizers), and write the content
#                             review pictures (HS_TEST_WEB=0 leaves the browser out)
#   ./hs setup [play]         install the Debian packages the build needs (idempotent;
#                             play: only those building and playing the game need)
#   ./hs build [preset]       configure and build one preset (debug, release, asan)
#   ./hs bench [filter]       build (release) and run the benchmarks
#   ./hs tool ARGS...         the content authors' tool (plist2json, check-level, ...)
#   ./hs web [PORT]           build the browser version and serve it on 127.0.0.1:PORT (8080)
#   ./hs web test             build it and play it in headless Chromium (part of ./hs test)
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${HS_JOBS:-$(nproc)}

# What building and playing the game needs: the compiler, the libraries and
# the content generators (./hs run installs only these).
PLAY_PACKAGES=(
  build-essential cmake pkg-config ca-certificates
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libpng-dev zlib1g-dev libsqlite3-dev libpugixml-dev libfreetype-dev libcairo2-dev
  python3 python3-cairo python3-numpy python3-pil
  vorbis-tools libvorbis-dev libogg-dev
  fonts-dejavu-core fonts-blankenburg fonts-gamaliel fonts-yanone-kaffeesatz fonts-bebas-neue fonts-cabin fonts-ebgaramond fonts-league-spartan fonts-open-sans python3-fonttools python3-scipy
)
# Everything the tests and benchmarks use on top of that.
PACKAGES=(
  "${PLAY_PACKAGES[@]}" git
  libgtest-dev libgmock-dev libbenchmark-dev
  glslang-tools xvfb xauth openjdk-17-jdk-headless default-jdk-headless
  desktop-file-utils appstream xdotool evilwm
)

# The browser build and its test (./hs web, and ./hs test unless HS_TEST_WEB=0).
WEB_PACKAGES=(emscripten chromium dpkg-dev nodejs)

log() { printf '== %s\n' "$*" >&2; }

# setup [play]: every package, or only what playing needs.
setup() {
  local missing=() wanted=("${PACKAGES[@]}")
  [ "${1:-}" = play ] && wanted=("${PLAY_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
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

# The game and its content only (the `play` preset: no tests, no benchmarks),
# with one progress line; the full log stays in build/play/build.log and its
# end is shown when something fails.
build_play() {
  local logfile=build/play/build.log
  mkdir -p build/play
  : >"$logfile"
  local fail=0 pct="" last=""
  if ! cmake --preset play >>"$logfile" 2>&1; then
    fail=1
  else
    while IFS= read -r line; do
      printf '%s\n' "$line" >>"$logfile"
      if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
        pct=${BASH_REMATCH[1]}
        if [ "$pct" != "$last" ] && [ -t 2 ]; then printf '\r== building the game and its content: %3s%%' "$pct" >&2; fi
        last=$pct
      fi
    done < <(cmake --build --preset play -j "$JOBS" --target hollowstrike content 2>&1; echo "hs-build-status $?")
    tail -n 1 "$logfile" | grep -qx 'hs-build-status 0' || fail=1
  fi
  [ -t 2 ] && printf '\r\033[K' >&2
  if ((fail)); then
    log "the build failed; the end of $logfile:"
    tail -n 40 "$logfile" >&2
    exit 1
  fi
  log "game and content built (log: $logfile)"
}

run_tests() {
  local preset=$1
  log "tests ($preset)"
  ctest --preset "$preset" -j "$JOBS" --timeout 600
}

# The browser build's packages; without them the browser stage fails here,
# saying which, rather than being skipped.
web_setup() {
  local missing=()
  for p in "${WEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    log "installing for the browser version: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    if ! { $sudo apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
      log "the browser version needs ${missing[*]} (Debian packages), and they could not be installed;"
      log "HS_TEST_WEB=0 ./hs test runs the other tests without it"
      exit 1
    fi
  fi
}

# The site in build/web/site: the debug build's content, the libraries built
# from Debian's sources (once), the game linked by emscripten.
web_build() {
  web_setup
  log "content for the page (debug preset)"
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j "$JOBS" --target content >/dev/null
  log "WebAssembly libraries from Debian's source packages (build/web-libs)"
  tools/web/build-libs.sh build/web-libs
  build web
}

web_test() {
  local out=build/web/browser-test
  log "browser test (headless Chromium; pictures and console in $out)"
  local flags=()  # Node 20's WebSocket; the driver brings its own for older ones
  node --experimental-websocket -e 0 2>/dev/null && flags=(--experimental-websocket)
  if ! node "${flags[@]}" tools/web/browser-test.mjs build/web/site "$out" "$@"; then
    if [ -s "$out/console.log" ]; then
      log "the browser test failed; the end of the page's console ($out/console.log):"
      tail -n 25 "$out/console.log" >&2
    fi
    return 1
  fi
}

# The browser stage of ./hs test: the site from the debug build's content,
# played in headless Chromium.
web_stage() {
  local start=$SECONDS
  web_build
  web_test
  log "browser stage: $((SECONDS - start)) s"
}

cmd=${1:-help}
shift || true
case "$cmd" in
  setup) setup "${1:-}" ;;
  build) setup; build "${1:-debug}" ;;
  test)
    setup
    web=${HS_TEST_WEB:-1}
    [ "$web" = 0 ] && log "the browser version is left out (HS_TEST_WEB=0)"
    [ "$web" = 0 ] || web_setup
    presets=${HS_TEST_PRESETS:-debug asan}
    for p in $presets; do
      build "$p"
      if [ "$p" = debug ]; then
        # Contact sheets and composed scenes of the content just built, for review by eye.
        log "review pictures (build/debug/content-review)"
        cmake --build --preset debug -j "$JOBS" --target content_review >/dev/null
      fi
      run_tests "$p"
      # The browser version packs the content the debug build generated.
      # On a fresh clone it builds its libraries from Debian's sources first
      # (about a minute on two cores), later runs reuse them.
      if [ "$p" = debug ] && [ "$web" != 0 ]; then web_stage; fi
    done
    ;;
  run)
    setup play
    build_play
    exec build/play/app/hollowstrike --resources build/play/Resources "$@"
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
  web)
    setup
    web_build
    case "${1:-}" in
      test) web_test ;;
      figures) web_test --figures ;;
      *) exec node tools/web/serve.mjs build/web/site "${1:-8080}" ;;
    esac
    ;;
  *)
    sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
    [ "$cmd" = help ] || exit 2
    ;;
esac
