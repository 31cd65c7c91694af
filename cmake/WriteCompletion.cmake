# Writes the completion script the program prints for one shell:
#   cmake -DPROGRAM=<lanorix> -DSHELL_NAME=bash -DOUTPUT=<file> -P WriteCompletion.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} completion ${SHELL_NAME} OUTPUT_FILE ${OUTPUT}.new
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "${PROGRAM} completion ${SHELL_NAME} failed (${status})")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
