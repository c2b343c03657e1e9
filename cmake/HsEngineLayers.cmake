# HsEngineLayers: fails when a file of the engine includes something its
# library may not see. Run as a script:
#   cmake -DENGINE_DIR=<dir holding the engine's area folders> -P HsEngineLayers.cmake
#
# The engine's libraries stack one way (docs/architecture.md):
#   hs_base  base/                          nothing else
#   hs_io    io/                            hs_base
#   hs_core  scene/ actions/ runtime/       hs_base
#   hs_gfx   render/ audio/ platform/       hs_core, hs_io, hs_base
#            nodes/                         all of the above
# Inside hs_gfx the drawable nodes sit over the renderer and the hosts: the
# hosts reach menus only through hooks, so render/, audio/ and platform/ never
# include nodes/. No engine file includes the game ("..." includes outside
# engine/), and only hs_gfx includes SDL or GL headers.

get_filename_component(ENGINE_DIR "${ENGINE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${ENGINE_DIR}")
  message(FATAL_ERROR "HsEngineLayers: ENGINE_DIR '${ENGINE_DIR}' is not a folder")
endif()

set(core_areas scene actions runtime)
set(gfx_low render audio platform)
set(allowed_base base)
set(allowed_io base io)
foreach(area IN LISTS core_areas)
  set(allowed_${area} base ${core_areas})
endforeach()
foreach(area IN LISTS gfx_low)
  set(allowed_${area} base io ${core_areas} ${gfx_low})
endforeach()
set(allowed_nodes base io ${core_areas} ${gfx_low} nodes)
set(gfx_areas ${gfx_low} nodes)

set(faults)
set(sources_seen 0)
file(GLOB areas RELATIVE "${ENGINE_DIR}" LIST_DIRECTORIES true "${ENGINE_DIR}/*")
foreach(area IN LISTS areas)
  if(NOT IS_DIRECTORY "${ENGINE_DIR}/${area}")
    continue()
  endif()
  if(NOT DEFINED allowed_${area})
    list(APPEND faults "${area}/: a folder the layer table does not name (add it to cmake/HsEngineLayers.cmake)")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE "${ENGINE_DIR}" "${ENGINE_DIR}/${area}/*.h" "${ENGINE_DIR}/${area}/*.cpp"
       "${ENGINE_DIR}/${area}/*.c")
  foreach(source IN LISTS sources)
    math(EXPR sources_seen "${sources_seen} + 1")
    file(STRINGS "${ENGINE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(target "${CMAKE_MATCH_1}")
        if(target MATCHES "^engine/([^/]+)/")
          set(to "${CMAKE_MATCH_1}")
          list(FIND allowed_${area} "${to}" found)
          if(found EQUAL -1)
            list(APPEND faults "${source}: includes \"${target}\", but ${area}/ may not see ${to}/")
          endif()
        else()
          list(APPEND faults "${source}: includes \"${target}\", which is not part of the engine")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<((SDL|GLES|EGL|GL/)[^>]*)>")
        list(FIND gfx_areas "${area}" found)
        if(found EQUAL -1)
          list(APPEND faults "${source}: includes <${CMAKE_MATCH_1}>, but only hs_gfx talks to SDL and GL")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " listed "${faults}")
  message(FATAL_ERROR "HsEngineLayers: ${count} include(s) against the engine's layers:\n  ${listed}")
endif()
if(NOT sources_seen)
  message(FATAL_ERROR "HsEngineLayers: no engine sources under ${ENGINE_DIR}")
endif()
message(STATUS "HsEngineLayers: ${sources_seen} files, every include keeps to its layer")
