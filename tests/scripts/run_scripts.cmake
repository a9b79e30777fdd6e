# Plays automation scripts one after another in the real game, headless, all
# on one data folder that starts empty, so a later script sees what an earlier
# run saved. Fails on the first script that does not pass.
# SAVE, when given, is a save file put in the folder first.
#   cmake -DGAME=<ronda> -DDATA=<folder> -DSCRIPTS=<a.txt;b.txt> [-DSAVE=<file>] -P run_scripts.cmake
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}/out")
if(SAVE)
  configure_file("${SAVE}" "${DATA}/Data.text" COPYONLY)
endif()
foreach(script IN LISTS SCRIPTS)
  execute_process(
    COMMAND "${GAME}" --headless --data-dir "${DATA}" --frames 3000 --script "${script}"
    WORKING_DIRECTORY "${DATA}/out"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${script} exited with ${code}:\n${out}")
  endif()
  message(STATUS "${script}: passed")
endforeach()
