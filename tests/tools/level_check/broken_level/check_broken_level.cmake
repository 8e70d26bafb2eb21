# Runs level_check on a copy of the game's assets in which level 21 is replaced by a level that
# falls to the cheap digs: the layout level 21 had before it was redesigned, where a straight
# stroke from the pocket reaches the truck and the reference dig still wins when it keeps out of
# the bomb's chamber. The check must fail it and name both breaches, also when it plays only the
# families the levels are held to (as the test run does); and when the rules hold no level to
# them, that run must not play them on it.
#   cmake -DCHECK=<level_check> -DASSETS=<assets> -DWORK=<scratch folder> -P check_broken_level.cmake
foreach(var CHECK ASSETS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_broken_level.cmake: -D${var}=... is required")
  endif()
endforeach()
set(here "${CMAKE_CURRENT_LIST_DIR}")
file(REMOVE_RECURSE "${WORK}")
file(COPY "${ASSETS}/" DESTINATION "${WORK}/assets")
file(COPY_FILE "${here}/Level21.scene.json" "${WORK}/assets/scenes/Level21.json")
file(COPY_FILE "${here}/Level21.solution.json" "${WORK}/assets/solutions/Level21.json")
file(WRITE "${WORK}/rules.json" "{\"planned\": [21]}\n")
execute_process(
  COMMAND "${CHECK}" --assets "${WORK}/assets" --level 21 --rules "${WORK}/rules.json"
          --all-trials --held-only --single-step 2 --pair-step 8 --userdir "${WORK}/user"
  OUTPUT_VARIABLE out
  RESULT_VARIABLE rc)
file(WRITE "${WORK}/unheld.json" "{\"planned\": []}\n")
execute_process(
  COMMAND "${CHECK}" --assets "${WORK}/assets" --level 21 --rules "${WORK}/unheld.json"
          --held-only --single-step 2 --pair-step 8 --userdir "${WORK}/user-unheld"
  OUTPUT_VARIABLE unheld_out
  RESULT_VARIABLE unheld_rc)
file(REMOVE_RECURSE "${WORK}")
# The row's stroke, turn, poly, sweep and avoid cells read "-": not played.
if(NOT unheld_out MATCHES "\n +21 +Level21 [^\n]* +- +- +- +- +- +[0-9]+/[0-9]+ ")
  message(FATAL_ERROR "level_check --held-only played families no level is held to:\n${unheld_out}")
endif()
set(expected
    "level 21: a straight stroke from the pocket [^\n]* wins"
    "level 21: the reference dig round bomb Bomb1's chamber [^\n]* wins"
    "1 of 1 levels have problems")
foreach(pattern IN LISTS expected)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "level_check did not report /${pattern}/ for the broken level:\n${out}")
  endif()
endforeach()
# A trial that cannot play (a fixture the game refuses) reports every dig as breaching: that is
# no proof of the check.
if(out MATCHES "error: ")
  message(FATAL_ERROR "the broken level's trials did not play:\n${out}")
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "level_check passed the broken level:\n${out}")
endif()
message(STATUS "level_check failed the broken level as it should")
