# The resource tree the game reads, assembled under ${HS_RESOURCE_DIR}:
#   <root>/            level files, stage list, sounds and music
#   <root>/SD, /HD     pictures, sprite sheets and bitmap fonts (same names in both)
#   <root>/Shaders     fragment shaders
# Hand-made files are copied from Resources/; generators in tools/ write the rest.
#
# hs_content_generator(NAME name OUTPUT stamp COMMAND cmd... DEPENDS files...)
#   adds a generator run whenever its inputs change; `content` builds them all.

define_property(GLOBAL PROPERTY HS_CONTENT_STAMPS BRIEF_DOCS "generator targets" FULL_DOCS "generator targets")

function(hs_content_generator)
  cmake_parse_arguments(ARG "" "NAME" "COMMAND;DEPENDS" ${ARGN})
  set(stamp ${CMAKE_BINARY_DIR}/content-stamps/${ARG_NAME}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${ARG_COMMAND}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/content-stamps
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${ARG_DEPENDS}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Generating content: ${ARG_NAME}"
    VERBATIM)
  # A custom command's output is only visible in its own directory, so each
  # generator gets a target here and `content` depends on the targets.
  add_custom_target(content_${ARG_NAME} DEPENDS ${stamp})
  set_property(GLOBAL APPEND PROPERTY HS_CONTENT_STAMPS content_${ARG_NAME})
endfunction()

function(hs_content_finish)
  file(GLOB_RECURSE static_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Resources/*)
  set(static_stamp ${CMAKE_BINARY_DIR}/content-stamps/static.stamp)
  add_custom_command(OUTPUT ${static_stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HS_RESOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/Resources ${HS_RESOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/content-stamps
    COMMAND ${CMAKE_COMMAND} -E touch ${static_stamp}
    DEPENDS ${static_files}
    COMMENT "Copying hand-made content"
    VERBATIM)
  get_property(generators GLOBAL PROPERTY HS_CONTENT_STAMPS)
  if(HS_BUILD_CONTENT)
    add_custom_target(content ALL DEPENDS ${static_stamp})
  else()
    add_custom_target(content DEPENDS ${static_stamp})
  endif()
  if(generators)
    add_dependencies(content ${generators})
  endif()
endfunction()
