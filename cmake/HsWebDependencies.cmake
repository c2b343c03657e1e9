# The browser build's third-party libraries: built for WebAssembly from
# Debian's source packages by tools/web/build-libs.sh into HS_WEB_LIBS, and
# given the target names the desktop build finds through its packages.
set(HS_WEB_LIBS "${CMAKE_SOURCE_DIR}/build/web-libs" CACHE PATH
  "Libraries built for WebAssembly by tools/web/build-libs.sh")
if(NOT EXISTS "${HS_WEB_LIBS}/stamp")
  message(FATAL_ERROR "No WebAssembly libraries in ${HS_WEB_LIBS}: run tools/web/build-libs.sh ${HS_WEB_LIBS} "
                      "(./hs web does)")
endif()

function(hs_web_library target)
  cmake_parse_arguments(ARG "" "" "FILES;OPTIONS;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(f IN LISTS ARG_FILES)
    list(APPEND files "${HS_WEB_LIBS}/lib/${f}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${HS_WEB_LIBS}/include;${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

# No threads in the page (they would need a cross-origin isolated server).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
hs_web_library(ZLIB::ZLIB FILES libz.a)
hs_web_library(PNG::PNG FILES libpng16.a)
hs_web_library(SQLite::SQLite3 FILES libsqlite3.a)
hs_web_library(pugixml::pugixml FILES libpugixml.a)
hs_web_library(PkgConfig::SDL2 FILES libSDL2.a INCLUDES "${HS_WEB_LIBS}/include/SDL2")
hs_web_library(PkgConfig::SDL2_MIXER FILES libSDL2_mixer.a INCLUDES "${HS_WEB_LIBS}/include/SDL2")
# WebGL 1 is OpenGL ES 2.0 through emscripten's own GL library.
hs_web_library(PkgConfig::GLESV2 OPTIONS "-sMIN_WEBGL_VERSION=1;-sMAX_WEBGL_VERSION=1")
# Only the content generators use FreeType; nothing of it reaches the game.
add_library(Freetype::Freetype INTERFACE IMPORTED GLOBAL)
set(JNI_FOUND FALSE)
