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
: >"$versions.new"
for p in "${PACKAGES[@]}"; do
  # Every version the suites offer, newest first: a mirror may lack one.
  v=$(apt-cache "${APT_OPTS[@]}" showsrc "$p" | awk '/^Version:/{print $2}' | sort -uVr | tr '\n' ' ')
  [ -n "$v" ] || { echo "$0: no source package $p in the configured suites" >&2; exit 1; }
  echo "$p $v" >>"$versions.new"
done
mv "$versions.new" "$versions"

stamp_want=$( (cat "$versions"; sha256sum "$0"; emcc --version | head -1) | sha256sum | cut -d' ' -f1)
if [ -f "$PREFIX/stamp" ] && [ "$(cat "$PREFIX/stamp")" = "$stamp_want" ]; then
  log "up to date in $PREFIX"
  exit 0
fi

SRC=$WORK/src
rm -rf "$SRC" "$PREFIX/include" "$PREFIX/lib" "$PREFIX/stamp"
mkdir -p "$SRC" "$PREFIX/include" "$PREFIX/lib"
# The source trees, checked against the signed indexes and unpacked (with
# Debian's patches) by apt-get source.
declare -A DIR
: >"$PREFIX/versions.new"
while read -r p candidates; do
  got=""
  for v in $candidates; do
    rm -rf "$SRC/$p" && mkdir -p "$SRC/$p"
    if (cd "$SRC/$p" && apt-get "${APT_OPTS[@]}" source -qq "$p=$v" >"$SRC/$p.log" 2>&1); then got=$v; break; fi
    log "$p $v cannot be fetched, trying an older one"
  done
  [ -n "$got" ] || { cat "$SRC/$p.log" >&2; exit 1; }
  log "source $p $got"
  echo "$p $got" >>"$PREFIX/versions.new"
  DIR[$p]=$(find "$SRC/$p" -mindepth 1 -maxdepth 1 -type d | head -1)
done <"$versions"

CFLAGS_WEB="-O2"
INC=$PREFIX/include
LIB=$PREFIX/lib

# zlib: the library sources only (its build scripts would also make tests and a shared library).
log "build zlib"
(
  set -e
  cd "${DIR[zlib]}"
  mkdir -p hs-obj
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc $CFLAGS_WEB -DZ_HAVE_UNISTD_H -c $c.c -o hs-obj/$c.o
  done
  emar rcs "$LIB/libz.a" hs-obj/*.o
  cp zlib.h zconf.h "$INC/")

# libpng: its prebuilt configuration header, no assembly (there is none for WebAssembly).
log "build libpng"
(
  set -e
  cd "${DIR[libpng1.6]}"
  cp scripts/pnglibconf.h.prebuilt pnglibconf.h
  mkdir -p hs-obj
  for c in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil; do
    emcc $CFLAGS_WEB -DPNG_ARM_NEON_OPT=0 -I"$INC" -c $c.c -o hs-obj/$c.o
  done
  emar rcs "$LIB/libpng16.a" hs-obj/*.o
  ln -sf libpng16.a "$LIB/libpng.a"
  cp png.h pngconf.h pnglibconf.h "$INC/")

# pugixml: one source file.
log "build pugixml"
(
  set -e
  cd "${DIR[pugixml]}"
  em++ $CFLAGS_WEB -std=c++17 -c src/pugixml.cpp -o pugixml.o
  emar rcs "$LIB/libpugixml.a" pugixml.o
  cp src/pugixml.hpp src/pugiconfig.hpp "$INC/")

# SQLite: Debian ships the source tree; the amalgamation is generated natively.
# One connection per page and no threads: WAL keeps its index in the heap
# (exclusive locking) instead of a shared-memory file.
log "build sqlite"
(
  set -e
  cd "${DIR[sqlite3]}"
  mkdir -p hs-native
  cd hs-native
  ../configure --disable-tcl --disable-readline >/dev/null
  make -j "$JOBS" sqlite3.c >/dev/null
  emcc $CFLAGS_WEB -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -c sqlite3.c -o sqlite3.o
  emar rcs "$LIB/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$INC/")

# SDL2: the Emscripten video, audio and joystick back ends, GLES2, no threads.
log "build SDL2"
(
  set -e
  cd "${DIR[libsdl2]}"
  emcmake cmake -S . -B hs-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_TEST=OFF >/dev/null
  cmake --build hs-build -j "$JOBS" >/dev/null
  cmake --install hs-build >/dev/null)

# SDL2_mixer: Ogg Vorbis through its bundled decoder; the other formats are not used.
log "build SDL2_mixer"
(
  set -e
  cd "${DIR[libsdl2-mixer]}"
  emcmake cmake -S . -B hs-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON >/dev/null
  cmake --build hs-build -j "$JOBS" >/dev/null
  cmake --install hs-build >/dev/null)

mv "$PREFIX/versions.new" "$PREFIX/versions"
echo "$stamp_want" >"$PREFIX/stamp"
log "done: $PREFIX ($(tr '\n' ' ' <"$PREFIX/versions"))"
