#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, libpng, pugixml, SQLite,
# SDL2, SDL2_mixer) for WebAssembly with Debian's emscripten, from the source
# packages of the same Debian release and suite the machine installs from.
#
#   tools/web/build-libs.sh PREFIX
#
# PREFIX gets include/, lib/ and a stamp; a second run with the same script
# and the same source versions does nothing. The sources come through apt
# (signed Release files, checked .dsc hashes) with a list and a state folder
# of our own, so the machine's apt configuration is left as it is.
set -euo pipefail

PREFIX=$(realpath -m "${1:?usage: $0 PREFIX}")
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$PREFIX/work
JOBS=${HS_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}   # emcc's JavaScript passes need acorn
PACKAGES=(zlib libpng1.6 pugixml sqlite3 libsdl2 libsdl2-mixer)

log() { printf "== web libs [%4ss]: %s\n" "$SECONDS" "$*" >&2; }

for tool in emcc emcmake emar dpkg-source; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (./hs setup installs it)" >&2; exit 1; }
done

# --- apt: deb-src entries mirroring the machine's deb entries ---
APT=$WORK/apt
mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
src_list=$APT/sources.list.d/hs-web-src.sources
: >"$src_list.new"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # deb822 stanzas: the same stanza with Types: deb-src.
  awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ {
         gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$src_list.new"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  # one-line entries: the deb lines as deb-src lines.
  sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$APT/sources.list.d/hs-web-src.list.new"
done
[ -f "$APT/sources.list.d/hs-web-src.list.new" ] && mv "$APT/sources.list.d/hs-web-src.list.new" "$APT/sources.list.d/hs-web-src.list"
mv "$src_list.new" "$src_list"
APT_OPTS=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$APT/sources.list.d"
          -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o "Debug::NoLocking=1")

versions=$APT/versions
if [ ! -s "$versions" ] || [ -n "$(find "$APT/lists" -maxdepth 1 -name '*Sources*' -mmin +1440 -print -quit)" ] \
   || [ -z "$(find "$APT/lists" -maxdepth 1 -name '*Sources*' -print -quit)" ]; then
  log "source lists"
  apt-get "${APT_OPTS[@]}" update -qq
fi
# The version to build: the one the machine has installed (so that the page
# links what the desktop build links and its tests ran against) when the
# suites still offer its source, then every other version they offer, newest
# first, as a mirror may lack one.
installed=$(dpkg-query -W -f '${source:Package} ${source:Version}\n' 2>/dev/null | sort -u)
: >"$versions.new"
for p in "${PACKAGES[@]}"; do
  offered=$(apt-cache "${APT_OPTS[@]}" showsrc "$p" | awk '/^Version:/{print $2}' | sort -uVr)
  [ -n "$offered" ] || { echo "$0: no source package $p in the configured suites" >&2; exit 1; }
  mine=$(awk -v p="$p" '$1 == p {print $2}' <<<"$installed" | sort -Vr | head -1)
  if [ -n "$mine" ] && grep -qxF "$mine" <<<"$offered"; then
    offered=$(printf '%s\n' "$mine"; grep -vxF "$mine" <<<"$offered" || true)
  fi
  echo "$p $(tr '\n' ' ' <<<"$offered")" >>"$versions.new"
done
mv "$versions.new" "$versions"

stamp_want=$( (cat "$versions"; sha256sum "$0"; emcc --version | head -1) | sha256sum | cut -d' ' -f1)
if [ -f "$PREFIX/stamp" ] && [ "$(cat "$PREFIX/stamp")" = "$stamp_want" ]; then
  log "up to date in $PREFIX ($(tr '\n' ' ' <"$PREFIX/versions"))"
  exit 0
fi

SRC=$WORK/src
rm -rf "$SRC" "$PREFIX/include" "$PREFIX/lib" "$PREFIX/stamp"
mkdir -p "$SRC" "$PREFIX/include/SDL2" "$PREFIX/lib"
# The source trees, checked against the signed indexes and unpacked (with
# Debian's patches) by apt-get source.
declare -A DIR
: >"$PREFIX/versions.new"
while read -r p candidates; do
  got=""
  for v in $candidates; do
    rm -rf "${SRC:?}/$p" && mkdir -p "$SRC/$p"
    if (cd "$SRC/$p" && apt-get "${APT_OPTS[@]}" source -qq "$p=$v" >"$SRC/$p.log" 2>&1); then got=$v; break; fi
    log "$p $v cannot be fetched ($(grep -m1 -o 'Failed to fetch.*' "$SRC/$p.log" || tail -n1 "$SRC/$p.log")), trying the next one"
  done
  [ -n "$got" ] || { cat "$SRC/$p.log" >&2; exit 1; }
  log "source $p $got"
  echo "$p $got" >>"$PREFIX/versions.new"
  DIR[$p]=$(find "$SRC/$p" -mindepth 1 -maxdepth 1 -type d | head -1)
done <"$versions"

INC=$PREFIX/include
LIB=$PREFIX/lib

# archive LIBRARY COMPILER "FLAGS" SOURCES...: the sources compiled JOBS at a
# time in the current folder, then one static library. FLAGS are split at
# spaces. Every library is built straight from its source files with the
# configuration it ships for this target: their configure scripts would run
# one emcc link per check, minutes of them.
archive() {
  local lib=$1 cc=$2 flags=$3
  shift 3
  rm -rf hs-obj && mkdir hs-obj
  printf '%s\0' "$@" | CC=$cc FLAGS=$flags xargs -0 -P "$JOBS" -I{} \
    sh -c 'o=hs-obj/$(printf %s "$1" | tr / _).o; $CC $FLAGS -c "$1" -o "$o"' sh {} ||
    { echo "$0: compiling $(basename "$lib") failed" >&2; return 1; }
  emar rcs "$lib" hs-obj/*.o
}

# SQLite: Debian ships the source tree, and the amalgamation is generated by
# its native build, which runs beside the others. One connection per page and
# no threads: WAL keeps its index in the heap (exclusive locking) instead of
# a shared-memory file.
(
  set -e
  cd "${DIR[sqlite3]}"
  mkdir -p hs-native
  cd hs-native
  ../configure --disable-tcl --disable-readline
  make -j "$JOBS" sqlite3.c
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -c sqlite3.c -o sqlite3.o
  emar rcs "$LIB/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$INC/"
) >"$WORK/sqlite.log" 2>&1 &
sqlite_pid=$!
log "build sqlite (in the background, log: $WORK/sqlite.log)"

log "build zlib"
(
  set -e
  cd "${DIR[zlib]}"
  archive "$LIB/libz.a" emcc "-O2 -DZ_HAVE_UNISTD_H" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c \
    gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp zlib.h zconf.h "$INC/")

# libpng: its prebuilt configuration header, no assembly (there is none for WebAssembly).
log "build libpng"
(
  set -e
  cd "${DIR[libpng1.6]}"
  cp scripts/pnglibconf.h.prebuilt pnglibconf.h
  archive "$LIB/libpng16.a" emcc "-O2 -DPNG_ARM_NEON_OPT=0 -I$INC" png.c pngerror.c pngget.c pngmem.c pngpread.c \
    pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
  ln -sf libpng16.a "$LIB/libpng.a"
  cp png.h pngconf.h pnglibconf.h "$INC/")

log "build pugixml"
(
  set -e
  cd "${DIR[pugixml]}"
  archive "$LIB/libpugixml.a" em++ "-O2 -std=c++17" src/pugixml.cpp
  cp src/pugixml.hpp src/pugiconfig.hpp "$INC/")

# SDL2 with the configuration it ships for Emscripten (SDL_config.h picks
# SDL_config_emscripten.h): the Emscripten video, audio, joystick, power,
# file system and locale back ends, WebGL through GLES2, no threads; the
# generic and dummy parts those back ends need. A folder listed here holds
# only sources of that back end, so a newer SDL's new files come along.
# Loading shared objects is switched off: without emscripten's dynamic
# linking a dlopen aborts the page (SDL tries one when it opens GL).
log "build SDL2"
(
  set -e
  cd "${DIR[libsdl2]}"
  sed -i 's/^#define SDL_LOADSO_DLOPEN 1$/#define SDL_LOADSO_DISABLED 1/' include/SDL_config_emscripten.h
  grep -q '^#define SDL_LOADSO_DISABLED 1$' include/SDL_config_emscripten.h ||
    { echo "$0: SDL's Emscripten configuration has changed: its dlopen line is not where it was" >&2; exit 1; }
  folders=(src src/atomic src/audio src/cpuinfo src/dynapi src/events src/file src/haptic src/hidapi
    src/joystick src/libm src/locale src/misc src/power src/render src/render/opengles2 src/render/software
    src/sensor src/stdlib src/thread src/timer src/video src/video/yuv2rgb
    src/audio/disk src/audio/dummy src/audio/emscripten src/filesystem/emscripten src/haptic/dummy
    src/joystick/emscripten src/loadso/dummy src/locale/emscripten src/main/dummy src/misc/emscripten
    src/power/emscripten src/sensor/dummy src/thread/generic src/timer/unix src/video/dummy
    src/video/emscripten)
  sources=()
  for f in "${folders[@]}"; do sources+=("$f"/*.c); done
  archive "$LIB/libSDL2.a" emcc "-O2 -w -fvisibility=hidden -DSDL_STATIC_LIB -Iinclude -idirafter src/video/khronos" \
    "${sources[@]}"
  cp include/*.h "$INC/SDL2/")

# SDL2_mixer: Ogg Vorbis through its bundled decoder and WAVE; the other formats are not used.
log "build SDL2_mixer"
(
  set -e
  cd "${DIR[libsdl2-mixer]}"
  archive "$LIB/libSDL2_mixer.a" emcc "-O2 -w -fvisibility=hidden -DBUILD_SDL -DMUSIC_OGG -DOGG_USE_STB -DMUSIC_WAV
    -Iinclude -Isrc -Isrc/codecs -I$INC/SDL2" src/*.c src/codecs/*.c
  cp include/SDL_mixer.h "$INC/SDL2/")

if ! wait "$sqlite_pid"; then
  tail -n 30 "$WORK/sqlite.log" >&2
  echo "$0: building sqlite failed (log: $WORK/sqlite.log)" >&2
  exit 1
fi
log "sqlite built"

mv "$PREFIX/versions.new" "$PREFIX/versions"
echo "$stamp_want" >"$PREFIX/stamp"
log "done: $PREFIX ($(tr '\n' ' ' <"$PREFIX/versions"))"
