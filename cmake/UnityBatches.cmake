# The unity build's batches, written by the project instead of CMake.
#
# CMake's own batch files include each source by its absolute path, so their
# text names the clone's folder, and a compiler cache filled by a clone in
# one folder missed every batch of a clone in another. These batches include
# their sources by a path relative to the batch file, which is the same in
# every clone whose build folder sits in the same place within it. The path
# runs between the real folders, so a build folder or a clone reached
# through a symbolic link still finds its own sources.
#
# The targets still ask for batches as CMake spells it (UNITY_BUILD,
# UNITY_BUILD_BATCH_SIZE, UNITY_BUILD_UNIQUE_ID), so -DZANDREL_UNITY_BUILD=OFF
# and a target's own UNITY_BUILD OFF work as before. zandrel_unity_batches()
# runs once all targets and their per-file properties are known, at the end
# of the top-level CMakeLists.txt, and hands CMake ordinary sources.

# zandrel_targets_below(<out-var> <folder>)
# Every target defined in the folder and the folders below it.
function(zandrel_targets_below out folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    zandrel_targets_below(below ${subfolder})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# zandrel_compiled_sources(<target> <out-var>)
# The target's C++ sources, as absolute paths, that it compiles itself.
function(zandrel_compiled_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(compiled)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cxx|cc)$")
      continue()
    endif()
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
    get_source_file_property(header_only ${source} TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
    if(NOT header_only)
      list(APPEND compiled ${source})
    endif()
  endforeach()
  set(${out} ${compiled} PARENT_SCOPE)
endfunction()

# zandrel_batchable(<target> <source> <out-var>)
# What CMake's unity build leaves out of a batch stays out: a file that asks
# for it, and one with compile settings of its own, which a batch would
# impose on its neighbours.
function(zandrel_batchable target source out)
  set(${out} ON PARENT_SCOPE)
  foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
    get_source_file_property(value ${source} TARGET_DIRECTORY ${target} ${property})
    if(value)
      set(${out} OFF PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# zandrel_write_if_changed(<file> <content>)
# A configure run that changes no batch must not rebuild it.
function(zandrel_write_if_changed file content)
  set(old "")
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${file} "${content}")
  endif()
endfunction()

# zandrel_batch_target(<target> SOURCES <its C++ sources...>
#                      KEPT_WHOLE <sources other targets of its folder compile alone...>)
function(zandrel_batch_target target)
  cmake_parse_arguments(ARG "" "" "SOURCES;KEPT_WHOLE" ${ARGN})
  get_target_property(batch_size ${target} UNITY_BUILD_BATCH_SIZE)
  get_target_property(unique_id ${target} UNITY_BUILD_UNIQUE_ID)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(batched)
  foreach(source IN LISTS ARG_SOURCES)
    zandrel_batchable(${target} ${source} batchable)
    # A source that a neighbour compiles whole cannot be marked included for
    # this target alone: the mark holds for the whole folder.
    if(batchable AND NOT source IN_LIST ARG_KEPT_WHOLE)
      list(APPEND batched ${source})
    endif()
  endforeach()

  set(batch_dir ${binary_dir}/${target}_batches)
  # The compiler takes a batch's relative include from the folder the batch
  # really lies in, whatever link the build folder was reached through, so
  # the path runs between the real folders.
  file(MAKE_DIRECTORY ${batch_dir})
  file(REAL_PATH ${batch_dir} real_batch_dir)
  set(batch_files)
  set(content "")
  set(count 0)
  list(LENGTH batched left)
  foreach(source IN LISTS batched)
    file(REAL_PATH ${source} real_source)
    file(RELATIVE_PATH relative ${real_batch_dir} ${real_source})
    if(unique_id)
      # A name of the file's own for the names it keeps to itself.
      file(RELATIVE_PATH project_relative ${PROJECT_SOURCE_DIR} ${source})
      string(MAKE_C_IDENTIFIER "zandrel_${project_relative}" file_id)
      string(APPEND content "#undef ${unique_id}\n#define ${unique_id} ${file_id}\n")
    endif()
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR left "${left} - 1")
    if(count EQUAL batch_size OR left EQUAL 0)
      list(LENGTH batch_files index)
      set(batch_file ${batch_dir}/batch_${index}.cpp)
      zandrel_write_if_changed(${batch_file} "// Generated by cmake/UnityBatches.cmake.\n${content}")
      list(APPEND batch_files ${batch_file})
      set(content "")
      set(count 0)
    endif()
  endforeach()
  # Batches of a larger set of sources from an earlier configure run.
  file(GLOB old_batches ${batch_dir}/batch_*.cpp)
  foreach(old IN LISTS old_batches)
    if(NOT old IN_LIST batch_files)
      file(REMOVE ${old})
    endif()
  endforeach()

  # The sources stay in the target, for IDEs and AUTOMOC's scan, but are
  # compiled only through their batch.
  if(batched)
    set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batch_files})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
endfunction()

# zandrel_unity_batches()
# Batches every target below the project's folder that asks for a unity
# build. Call once, after the last target is defined.
function(zandrel_unity_batches)
  zandrel_targets_below(targets ${PROJECT_SOURCE_DIR})
  set(batched_targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(folder ${target} SOURCE_DIR)
    string(MAKE_C_IDENTIFIER "${folder}" folder_key)
    # Read before any target's sources are marked included: two batched
    # targets of one folder may share a source.
    zandrel_compiled_sources(${target} sources_of_${target})
    if(unity)
      list(APPEND batched_targets ${target})
    else()
      list(APPEND kept_whole_${folder_key} ${sources_of_${target}})
    endif()
  endforeach()
  foreach(target IN LISTS batched_targets)
    get_target_property(folder ${target} SOURCE_DIR)
    string(MAKE_C_IDENTIFIER "${folder}" folder_key)
    zandrel_batch_target(${target} SOURCES ${sources_of_${target}} KEPT_WHOLE ${kept_whole_${folder_key}})
  endforeach()
endfunction()
