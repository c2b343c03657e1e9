# HsWebPack: packs the resource tree for the page (run by the web_content target).
#   cmake -DPACKAGER=file_packager.py -DPYTHON=python3 -DRESOURCES=dir -DSITE=dir -DWORK=dir -P HsWebPack.cmake
# Two packages: everything but HD/ (content), and HD/ (hd). Files in SITE are
# replaced only when they changed, so a server's caches stay valid.
foreach(v PACKAGER PYTHON RESOURCES SITE WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "HsWebPack: ${v} is not set")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${RESOURCES}/SD" OR NOT IS_DIRECTORY "${RESOURCES}/HD")
  message(FATAL_ERROR "HsWebPack: no content in ${RESOURCES} (build the desktop preset's content first: "
                      "cmake --build --preset debug --target content)")
endif()
file(MAKE_DIRECTORY "${WORK}" "${SITE}")

function(pack name)
  execute_process(
    COMMAND ${PYTHON} ${PACKAGER} ${name}.data ${ARGN} --js-output=${name}.js
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "HsWebPack: packing ${name} failed:\n${out}")
  endif()
  foreach(f ${name}.data ${name}.js)
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${WORK}/${f}" "${SITE}/${f}")
  endforeach()
endfunction()

pack(content --preload "${RESOURCES}@/resources" --exclude "${RESOURCES}/HD")
pack(hd --preload "${RESOURCES}/HD@/resources/HD")
