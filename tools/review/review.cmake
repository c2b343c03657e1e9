# Writes the review pictures (see CMakeLists.txt). Run with
#   cmake -DTOOL=<hollowstrike-tool> -DRESOURCES=<resource root> -DOUT=<folder> -P review.cmake
# Every picture is attempted; the run fails at the end if any could not be
# written or a scene met a missing frame, naming them.
foreach(var TOOL RESOURCES OUT)
  if(NOT ${var})
    message(FATAL_ERROR "review.cmake needs -D${var}=...")
  endif()
endforeach()
# Headless: SDL's offscreen driver renders on Mesa without a display.
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
set(failed)

function(review_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    # keep the tool's own complaints, not its info lines
    string(REGEX REPLACE "\\[I\\][^\n]*\n" "" err "${err}")
    message(WARNING "${what}: ${err}")
    set(failed ${failed} ${what} PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE ${OUT}/contact ${OUT}/scenes)
set(count 0)
foreach(set SD HD)
  file(MAKE_DIRECTORY ${OUT}/contact/${set})
  file(GLOB sheets RELATIVE ${RESOURCES}/${set} ${RESOURCES}/${set}/*.plist)
  list(SORT sheets)
  foreach(sheet IN LISTS sheets)
    string(REGEX REPLACE "\\.plist$" "" name ${sheet})
    review_run(${set}/${sheet} ${TOOL} sheet ${set}/${sheet} --resources ${RESOURCES}
               --contact ${OUT}/contact/${set}/${name}.png)
    math(EXPR count "${count} + 1")
  endforeach()
endforeach()

# Scenes: the four boards, the HUD over a board (HD, SD and a 16:9 canvas),
# a level sentence, a menu (HD, SD and a 4:3 canvas), the tutorial pages over
# their HUD mock-up.
file(MAKE_DIRECTORY ${OUT}/scenes)
set(scenes
  "board_stage1|board|--stage|1"
  "board_stage2|board|--stage|2"
  "board_stage3|board|--stage|3"
  "board_stage4|board|--stage|4"
  "hud_stage1|hud|--stage|1"
  "hud_stage4_SD|hud|--stage|4|--set|SD"
  "hud_stage2_wide|hud|--stage|2|--size|1138x640"
  "dialog_stage1|dialog|--stage|1"
  "menu|menu"
  "menu_SD|menu|--set|SD"
  "menu_tall|menu|--size|960x720"
  "tutorial1|tutorial|--page|1"
  "tutorial2|tutorial|--page|2"
  "tutorial3|tutorial|--page|3"
  "tutorial4|tutorial|--page|4"
  "tutorial3_wide|tutorial|--page|3|--size|1138x640")
foreach(entry IN LISTS scenes)
  string(REPLACE "|" ";" args "${entry}")
  list(POP_FRONT args file scene)
  review_run(scenes/${file} ${TOOL} compose ${scene} ${OUT}/scenes/${file}.png --resources ${RESOURCES} ${args})
  math(EXPR count "${count} + 1")
endforeach()

list(LENGTH failed nfailed)
if(nfailed GREATER 0)
  message(FATAL_ERROR "content_review: ${nfailed} of ${count} pictures failed: ${failed}")
endif()
message(STATUS "content_review: ${count} pictures in ${OUT}")
