# `cmake --install <build> --prefix <prefix>`: the desktop game in the
# GNUInstallDirs layout, relocatable as a whole:
#   bin/hollowstrike
#   share/hollowstrike/Resources             the resource tree the build generated
#   share/applications/hollowstrike.desktop
#   share/icons/hicolor/<n>x<n>/apps/hollowstrike.png
#   share/metainfo/io.github.hollowstrike.Hollowstrike.metainfo.xml
# The game finds its resources from its own location (HS_RESOURCES_FROM_BINDIR),
# so the prefix can be moved after installing; saves go to the user's data folder.
include(GNUInstallDirs)

set(HS_INSTALL_RESOURCE_DIR ${CMAKE_INSTALL_DATADIR}/hollowstrike/Resources)

# The resource tree as seen from the folder of the installed executable.
function(hs_resources_from_bindir out)
  set(bin ${CMAKE_INSTALL_BINDIR})
  set(res ${HS_INSTALL_RESOURCE_DIR})
  if(NOT IS_ABSOLUTE "${bin}")
    set(bin /prefix/${bin})
  endif()
  if(NOT IS_ABSOLUTE "${res}")
    set(res /prefix/${res})
  endif()
  file(RELATIVE_PATH rel ${bin} ${res})
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

function(hs_install_rules)
  if(NOT TARGET hollowstrike)
    return()
  endif()
  hs_resources_from_bindir(from_bin)
  target_compile_definitions(hollowstrike PRIVATE HS_RESOURCES_FROM_BINDIR="${from_bin}")

  install(TARGETS hollowstrike RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The tree the game reads, not the hand-made sources: the generated content is in it.
  install(DIRECTORY ${HS_RESOURCE_DIR}/ DESTINATION ${HS_INSTALL_RESOURCE_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/tools/desktop/hollowstrike.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${HS_DESKTOP_DIR}/io.github.hollowstrike.Hollowstrike.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size IN LISTS HS_ICON_SIZES)
    install(FILES ${HS_DESKTOP_DIR}/icons/${size}x${size}/hollowstrike.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endfunction()
