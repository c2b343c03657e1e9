# Sanitized builds (HS_SANITIZE, the asan preset): compiler and linker flags for
# everything, and SanitizerDefaults.c linked into every executable.

# A fuzzing build (HS_FUZZ, clang) instruments everything for coverage and
# checks it with address and undefined: the content fuzz targets link the
# regular engine and game libraries.
if(HS_FUZZ)
  if(NOT HS_SANITIZE)
    set(HS_SANITIZE address,undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(NOT HS_SANITIZE)
  function(hs_link_sanitizer_defaults)
  endfunction()
  return()
endif()

# GCC leaves float-cast-overflow out of "undefined"; a float from a content
# file cast to int out of range is exactly the fault the sanitized run is for.
set(HS_SANITIZE_ALL ${HS_SANITIZE})
if(HS_SANITIZE MATCHES "undefined")
  string(APPEND HS_SANITIZE_ALL ",float-cast-overflow")
endif()
add_compile_options(-fsanitize=${HS_SANITIZE_ALL} -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
add_link_options(-fsanitize=${HS_SANITIZE_ALL})

# The runtime reads these before its shadow memory is set up: not instrumented.
add_library(hs_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.c)
target_compile_options(hs_sanitizer_defaults PRIVATE -fno-sanitize=all)

# Links the defaults into every executable defined in dir and below it; called
# once, after all targets exist, so no executable can be missed.
function(hs_link_sanitizer_defaults dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE hs_sanitizer_defaults)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    hs_link_sanitizer_defaults(${subdir})
  endforeach()
endfunction()
