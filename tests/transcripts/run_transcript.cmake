# Runs the program in an empty folder with standard input from CASE_DIR/input.txt
# (or from INPUT, when given) and compares, byte for byte:
#   expected/console.txt  with standard output,
#   expected/stderr.txt   with standard error (empty when the file is absent),
#   expected/status       with the exit status (0 when absent),
#   expected/files/*      with the files the run leaves in its folder, which must
#                         hold exactly those files.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED INPUT)
  set(INPUT ${CASE_DIR}/input.txt)
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/files)

execute_process(
  COMMAND ${PROGRAM}
  WORKING_DIRECTORY ${WORK_DIR}/files
  INPUT_FILE ${INPUT}
  OUTPUT_FILE ${WORK_DIR}/console.txt
  ERROR_FILE ${WORK_DIR}/stderr.txt
  RESULT_VARIABLE status
  TIMEOUT 120)

set(failures "")

macro(compare_file expected actual)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${expected} ${actual}
                  RESULT_VARIABLE differ)
  if(differ)
    execute_process(COMMAND diff -u ${expected} ${actual} OUTPUT_VARIABLE delta)
    string(APPEND failures "\n${actual} differs from ${expected}:\n${delta}")
  endif()
endmacro()

compare_file(${CASE_DIR}/expected/console.txt ${WORK_DIR}/console.txt)

if(EXISTS ${CASE_DIR}/expected/stderr.txt)
  compare_file(${CASE_DIR}/expected/stderr.txt ${WORK_DIR}/stderr.txt)
else()
  file(READ ${WORK_DIR}/stderr.txt stderr_text)
  if(NOT stderr_text STREQUAL "")
    string(APPEND failures "\nunexpected standard error:\n${stderr_text}")
  endif()
endif()

set(expected_status 0)
if(EXISTS ${CASE_DIR}/expected/status)
  file(STRINGS ${CASE_DIR}/expected/status expected_status LIMIT_COUNT 1)
endif()
if(NOT "${status}" STREQUAL "${expected_status}")
  string(APPEND failures "\nexit status ${status}, expected ${expected_status}")
endif()

file(GLOB expected_files RELATIVE ${CASE_DIR}/expected/files ${CASE_DIR}/expected/files/*)
file(GLOB actual_files RELATIVE ${WORK_DIR}/files ${WORK_DIR}/files/*)
list(SORT expected_files)
list(SORT actual_files)
if(NOT "${expected_files}" STREQUAL "${actual_files}")
  string(APPEND failures "\nfiles left: [${actual_files}], expected: [${expected_files}]")
endif()
foreach(name ${expected_files})
  if(EXISTS ${WORK_DIR}/files/${name})
    compare_file(${CASE_DIR}/expected/files/${name} ${WORK_DIR}/files/${name})
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
