# HsWeb: how the browser build links and what its site folder holds.
#
#   ${HS_WEB_SITE}/index.html       the page (tools/web/index.html)
#   ${HS_WEB_SITE}/hollowstrike.js  the game's loader, and .wasm beside it
#   ${HS_WEB_SITE}/content.{js,data}  the resource tree but the HD pictures,
#                                   mounted at /resources before the game starts
#   ${HS_WEB_SITE}/hd.{js,data}     the HD pictures, fetched only when the
#                                   canvas is large enough to show them
set(HS_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder of static files the browser build writes")

set(HS_WEB_LINK_OPTIONS
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,cwrap,addRunDependency,removeRunDependency]"
  # SDL's audio resumes the page's audio context at the first gesture with
  # these (a file, as the build tools would mangle the dollar signs).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json")
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set(HS_WEB_PACKAGER ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py)
if(NOT EXISTS ${HS_WEB_PACKAGER})
  set(HS_WEB_PACKAGER /usr/share/emscripten/tools/file_packager.py)
endif()

# hs_web_site(target): the page and the packed content next to target's output.
function(hs_web_site target)
  set(page_sources ${CMAKE_SOURCE_DIR}/tools/web/index.html)
  add_custom_target(web_page ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HS_WEB_SITE}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_sources} ${HS_WEB_SITE}/
    DEPENDS ${page_sources}
    COMMENT "Web page"
    VERBATIM)
  # The content is whatever the desktop build generated into HS_RESOURCE_DIR;
  # packing it takes a second, so it is packed on every build.
  add_custom_target(web_content ALL
    COMMAND ${CMAKE_COMMAND} -DPACKAGER=${HS_WEB_PACKAGER} -DPYTHON=${Python3_EXECUTABLE}
            -DRESOURCES=${HS_RESOURCE_DIR} -DSITE=${HS_WEB_SITE} -DWORK=${CMAKE_BINARY_DIR}/web-pack
            -P ${CMAKE_SOURCE_DIR}/cmake/HsWebPack.cmake
    COMMENT "Packing the content for the page"
    VERBATIM)
  add_dependencies(${target} web_page web_content)
endfunction()
