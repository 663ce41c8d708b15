# cmake -D WORK_DIR=<scratch folder> -D GENERATOR=<generator>
#       -P CheckLinkedBuildFolder.cmake
#
# Configures a small batched project (tests/data/build/linked) in a build
# folder reached through a symbolic link, and runs CheckGeneratedIncludes on
# it: its batches must reach their sources from where they really lie.
# Configure only; nothing is compiled.

cmake_minimum_required(VERSION 3.25)

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH project_dir)
set(fixture ${project_dir}/tests/data/build/linked)
# The real folder sits one level deeper than the link, so that a path worked
# out from the link climbs out of the wrong folder.
set(real_build ${WORK_DIR}/real/build)
set(linked_build ${WORK_DIR}/linked)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${real_build})
file(CREATE_LINK ${real_build} ${linked_build} SYMBOLIC)

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${linked_build} -G ${GENERATOR}
          -D ZANDREL_CMAKE_DIR=${CMAKE_CURRENT_LIST_DIR}
  RESULT_VARIABLE configured
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "Configuring through ${linked_build} failed:\n${output}")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -D BUILD_DIR=${linked_build} -D SOURCE_DIR=${fixture}
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckGeneratedIncludes.cmake
  RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "Batches configured through a linked build folder miss their sources")
endif()
