# Plays automation scripts one after another in the real game, headless, all
# on one data folder that starts empty, so a later script sees what an earlier
# run saved. Fails on the first script that does not pass.
# SAVE, when given, is a save file put in the folder first. SAVE_TOOL and
# SAVE_MONEY_DUMP, when given, check afterwards that the save file on disk
# (read with ronda-save dump) holds the money the named script dump showed.
#   cmake -DGAME=<ronda> -DDATA=<folder> -DSCRIPTS=<a.txt;b.txt> [-DSAVE=<file>]
#         [-DSAVE_TOOL=<ronda-save> -DSAVE_MONEY_DUMP=<dump.json>] [-DFRAMES=<n>] -P run_scripts.cmake
# FRAMES caps the frames of each run (3000 = 100 s of play unless given).
if(NOT FRAMES)
  set(FRAMES 3000)
endif()
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}/out")
if(SAVE)
  configure_file("${SAVE}" "${DATA}/Data.text" COPYONLY)
endif()
foreach(script IN LISTS SCRIPTS)
  execute_process(
    COMMAND "${GAME}" --headless --data-dir "${DATA}" --frames ${FRAMES} --script "${script}"
    WORKING_DIRECTORY "${DATA}/out"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${script} exited with ${code}:\n${out}")
  endif()
  message(STATUS "${script}: passed")
endforeach()

if(SAVE_TOOL AND SAVE_MONEY_DUMP)
  execute_process(COMMAND "${SAVE_TOOL}" dump "${DATA}/Data.text" RESULT_VARIABLE code OUTPUT_VARIABLE saved
                  ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "ronda-save dump failed with ${code}: ${err}")
  endif()
  file(READ "${DATA}/out/${SAVE_MONEY_DUMP}" shown)
  string(JSON savedMoney GET "${saved}" money)
  string(JSON shownMoney GET "${shown}" player money)
  if(NOT savedMoney EQUAL shownMoney)
    message(FATAL_ERROR "the save holds ${savedMoney} rupiah, the game showed ${shownMoney}")
  endif()
  message(STATUS "save file: ${savedMoney} rupiah, as shown")
endif()

if(SAVE_TOOL AND SAVE_PLAYER_DUMP)
  execute_process(COMMAND "${SAVE_TOOL}" dump "${DATA}/Data.text" RESULT_VARIABLE code OUTPUT_VARIABLE saved
                  ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "ronda-save dump failed with ${code}: ${err}")
  endif()
  file(READ "${DATA}/out/${SAVE_PLAYER_DUMP}" shown)
  string(JSON player GET "${shown}" player)
  foreach(member name money rank point carUnlocks liveryUnlocks)
    string(JSON a GET "${saved}" ${member})
    string(JSON b GET "${player}" ${member})
    if(member STREQUAL "name")
      set(same FALSE)
      if(a STREQUAL b)
        set(same TRUE)
      endif()
    else()
      string(JSON same EQUAL "${a}" "${b}")
    endif()
    if(NOT same)
      message(FATAL_ERROR "the save's ${member} is ${a}, the game showed ${b}")
    endif()
  endforeach()
  message(STATUS "save file: every member as shown")
endif()
