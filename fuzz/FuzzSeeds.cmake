# FuzzSeeds: gathers the seed corpus of each content fuzz target into
# OUT/<target>: the committed cases (COMMITTED/<target>), the game's own
# small pictures, sheets and fonts from the built tree (RESOURCES) and its
# level files (LEVELS). Run with cmake -P; a tree not built yet only leaves
# the committed cases.
foreach(var COMMITTED RESOURCES LEVELS OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "FuzzSeeds: ${var} is not set")
  endif()
endforeach()

# Files above this size slow every run; the small ones cover the same code.
set(max_seed_bytes 160000)

function(gather target)
  set(dir ${OUT}/${target})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(GLOB committed ${COMMITTED}/${target}/*)
  set(candidates ${committed})
  foreach(pattern IN LISTS ARGN)
    file(GLOB found ${pattern})
    list(APPEND candidates ${found})
  endforeach()
  set(count 0)
  foreach(file IN LISTS candidates)
    file(SIZE ${file} bytes)
    if(bytes LESS_EQUAL max_seed_bytes)
      # The folder joins the name: SD and HD files share names.
      get_filename_component(parent ${file} DIRECTORY)
      get_filename_component(parent ${parent} NAME)
      get_filename_component(name ${file} NAME)
      configure_file(${file} ${dir}/${parent}_${name} COPYONLY)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  message(STATUS "FuzzSeeds: ${target}: ${count} seeds")
endfunction()

gather(picture ${RESOURCES}/SD/*.png ${RESOURCES}/SD/*.pvr.ccz)
gather(sheet ${RESOURCES}/SD/*.plist)
gather(fnt ${RESOURCES}/SD/*.fnt ${RESOURCES}/HD/*.fnt)
gather(level ${LEVELS}/lvl_*.plist)
