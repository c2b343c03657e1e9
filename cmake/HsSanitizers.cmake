# Sanitized builds (HS_SANITIZE, the asan preset): compiler and linker flags for
# everything, and SanitizerDefaults.c linked into every executable.

if(NOT HS_SANITIZE)
  function(hs_link_sanitizer_defaults)
  endfunction()
  return()
endif()

add_compile_options(-fsanitize=${HS_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=${HS_SANITIZE})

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
