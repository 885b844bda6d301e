# Plays restart_write.cfg, then restart_read.cfg in a second run of the simulator, both in a data
# folder whose name has a space and letters outside ASCII.
#   cmake -DSIM=<ostrel-sim> [-DEMULATOR=<runner>] -DDATA=<folder> -DSCRIPTS=<dir> -P restart.cmake
file(REMOVE_RECURSE "${DATA}")
foreach(script restart_write restart_read)
  execute_process(COMMAND ${EMULATOR} "${SIM}" --data "${DATA}" "${SCRIPTS}/${script}.cfg"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script} exited with ${status}:\n${output}")
  endif()
endforeach()
if(NOT EXISTS "${DATA}/cfg/Ostrel.cfg")
  message(FATAL_ERROR "no storage file in ${DATA}/cfg")
endif()
file(REMOVE_RECURSE "${DATA}")
