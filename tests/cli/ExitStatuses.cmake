# The command line's answers that need no network: a bad command line exits 64 with one line
# on standard error and nothing on standard output; a baseline of diff that does not parse
# exits 65 with its line, one that cannot be read 1, before anything is sent; --help exits 0
# and names the formats and the statuses.
#   cmake -DPROGRAM=<lanorix> -P ExitStatuses.cmake
cmake_minimum_required(VERSION 3.25)
set(problems "")

function(expect_usage_error)
  execute_process(COMMAND ${PROGRAM} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE status TIMEOUT 30)
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  if(NOT status EQUAL 64 OR NOT lines EQUAL 1 OR NOT out STREQUAL "" OR
     NOT err MATCHES "^lanorix: ")
    set(problems "${problems}\n  lanorix ${ARGN}: status ${status}, stdout '${out}', stderr '${err}'"
        PARENT_SCOPE)
  endif()
endfunction()

expect_usage_error(--bogus)
expect_usage_error(--scan --format xml)
expect_usage_error(--scan --format)
expect_usage_error(--format json)
expect_usage_error(--scan --local-port 0)
expect_usage_error(--scan --broadcast 300.1.1.1)
expect_usage_error(--receive-buffer)
expect_usage_error(watch --format csv)
expect_usage_error(watch --interval 0)
expect_usage_error(watch --interval 5 --gone-after 5)
expect_usage_error(diff)
expect_usage_error(scan --gone-after 30)

set(baseline ${CMAKE_CURRENT_BINARY_DIR}/exit_statuses_baseline.json)
file(WRITE ${baseline} "[\n  {\"mac\": \"00-1A-2B-00-00-01\",\n   \"ip\": 10}\n]\n")
execute_process(COMMAND ${PROGRAM} diff ${baseline} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE status TIMEOUT 30)
if(NOT status EQUAL 65 OR NOT out STREQUAL "" OR
   NOT err STREQUAL "lanorix: ${baseline}:3: \"ip\" must be a string\n")
  string(APPEND problems "\n  lanorix diff (a baseline that does not parse): status ${status}, "
         "stdout '${out}', stderr '${err}'")
endif()
file(REMOVE ${baseline})
execute_process(COMMAND ${PROGRAM} diff ${baseline} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE status TIMEOUT 30)
if(NOT status EQUAL 1 OR NOT err MATCHES "^lanorix: cannot read the baseline .*: No such file")
  string(APPEND problems "\n  lanorix diff (no baseline): status ${status}, stderr '${err}'")
endif()

expect_usage_error(apply)
expect_usage_error(set-ip 10.0.0.5)
expect_usage_error(set-mac 10.0.0.5 --mac 00-1A)
expect_usage_error(plan --range 10.0.0.9-10.0.0.1)
expect_usage_error(reset not-a-target-at-all)
expect_usage_error(apply plan.csv --max-rate 0)
# Strictly read: one dash is no way around the options, the toolkit's are the window's only.
expect_usage_error(set-ip 10.0.0.5 --ip 10.0.0.6 -dry-run)
expect_usage_error(scan -x)
expect_usage_error(-x)
expect_usage_error(scan -platform offscreen)
expect_usage_error(scan --format=xml)
expect_usage_error(apply plan.csv --dry-run=yes)
expect_usage_error(apply - --password-stdin)

execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE out RESULT_VARIABLE status TIMEOUT 30)
if(NOT status EQUAL 0 OR NOT out MATCHES "^lanorix [0-9]+\\.[0-9]+")
  string(APPEND problems "\n  lanorix --version: status ${status}, stdout '${out}'")
endif()
execute_process(COMMAND ${PROGRAM} scan --help OUTPUT_VARIABLE out RESULT_VARIABLE status TIMEOUT 30)
string(FIND "${out}" "--interface" interface)
string(FIND "${out}" "--undo-file" undo)
if(NOT status EQUAL 0 OR NOT out MATCHES "^usage: lanorix scan" OR interface EQUAL -1 OR
   NOT undo EQUAL -1)
  string(APPEND problems "\n  lanorix scan --help: status ${status}, not scan's part: '${out}'")
endif()

# apply - reads the plan from standard input, and refuses a bad one before any discovery.
set(bad_plan ${CMAKE_CURRENT_BINARY_DIR}/exit_statuses_plan.csv)
file(WRITE ${bad_plan} "mac,ip\n00-1A-2B-00-00-01,10.0.0.300\n")
execute_process(COMMAND ${PROGRAM} apply - --dry-run INPUT_FILE ${bad_plan} OUTPUT_VARIABLE out
                ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 30)
if(NOT status EQUAL 65 OR NOT out STREQUAL "" OR NOT err MATCHES "^lanorix: standard input: ")
  string(APPEND problems "\n  lanorix apply - (a bad plan): status ${status}, stderr '${err}'")
endif()
file(REMOVE ${bad_plan})

# A password given as an argument is refused, and not repeated.
execute_process(COMMAND ${PROGRAM} set-ip 10.0.0.5 --ip 10.0.0.6 --password hunter2
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 30)
string(FIND "${err}${out}" "hunter2" repeated)
if(NOT status EQUAL 64 OR NOT repeated EQUAL -1)
  string(APPEND problems "\n  --password: status ${status}, stderr '${err}'")
endif()

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status TIMEOUT 30)
if(NOT status EQUAL 0)
  string(APPEND problems "\n  lanorix --help: status ${status}")
endif()
foreach(needed "--format FORMAT" "tsv" "csv" "json" "local_address" " 3 " " 64 " " 65 " " 74 "
               "130" "143" "--interval" "--gone-after" "--password-stdin" "LANORIX_PASSWORD")
  string(FIND "${help}" "${needed}" at)
  if(at EQUAL -1)
    string(APPEND problems "\n  lanorix --help does not say '${needed}'")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "Exit statuses:${problems}")
endif()
message(STATUS "A bad command line exits 64 with one line, a baseline that does not parse 65; "
               "--help names the formats and statuses")
