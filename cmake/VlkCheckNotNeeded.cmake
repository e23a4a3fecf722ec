# cmake -DPROGRAM=<file> -DLIBRARY=<regex> -P VlkCheckNotNeeded.cmake
# Fails when the dynamic linker would load a library matching LIBRARY to
# start PROGRAM (ldd: its needed libraries, theirs, and so on).
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE needed ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed: ${errors}")
endif()
string(REGEX MATCH "[^\n]*(${LIBRARY})[^\n]*" found "${needed}")
if(found)
  message(FATAL_ERROR "${PROGRAM} needs ${found}")
endif()
message(STATUS "${PROGRAM} needs nothing matching ${LIBRARY}")
