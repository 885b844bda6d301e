# Plays a short script and checks that the transcript's lines end in LF alone, on Windows as well.
#   cmake -DSIM=<ostrel-sim> [-DEMULATOR=<runner>] -DSCRIPT=<script> -DOUT=<file> -P line_ends.cmake
execute_process(COMMAND ${EMULATOR} "${SIM}" "${SCRIPT}" RESULT_VARIABLE status
                OUTPUT_FILE "${OUT}" ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the script exited with ${status}:\n${errors}")
endif()
file(READ "${OUT}" bytes HEX)
string(LENGTH "${bytes}" length)
if(length EQUAL 0)
  message(FATAL_ERROR "no transcript")
endif()
# Whole bytes only: a carriage return is the byte 0d at an even position of the hex text.
string(REGEX MATCHALL ".." pairs "${bytes}")
list(FIND pairs "0d" carriageReturn)
file(REMOVE "${OUT}")
if(NOT carriageReturn EQUAL -1)
  message(FATAL_ERROR "the transcript holds a carriage return (byte ${carriageReturn})")
endif()
