# Makes the man page: the template with the version and date filled in and its OPTIONS section
# printed by tools/manpage from the command line's table, so that it names what --help names.
#   cmake -DTOOL=<lanorix_manpage> -DTEMPLATE=<lanorix.1.in> -DOUTPUT=<lanorix.1>
#         -DPROJECT_VERSION=.. -DLANORIX_RELEASE_DATE=.. -P MakeManPage.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${TOOL} OUTPUT_VARIABLE options RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR options STREQUAL "")
  message(FATAL_ERROR "${TOOL} printed no options (${status})")
endif()
file(READ ${TEMPLATE} page)
string(REPLACE "@LANORIX_MAN_OPTIONS@\n" "${options}" page "${page}")
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${OUTPUT}.new "${page}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
