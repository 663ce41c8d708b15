# cmake -D BUILD_DIR=<build folder> -D SOURCE_DIR=<source folder>
#       -P CheckGeneratedIncludes.cmake
#
# Fails when a file the build generates and compiles (a unity batch, a
# precompiled header's source) or forces into every unit (the precompiled
# headers) includes a file by an absolute path. Such a file's text names the
# clone's folder, and the compiler cache, which keys on the text, would then
# serve none of its units to a clone in another folder.
#
# Also fails when a relative include does not reach a file of SOURCE_DIR
# from where the generated file really lies. The compiler resolves it from
# the including file's folder, and the system takes each ".." from the real
# folder, not from the way the build folder was reached: through a linked
# build folder a path worked out from the link misses every source, or finds
# another clone's.

cmake_minimum_required(VERSION 3.25)

file(READ ${BUILD_DIR}/compile_commands.json commands)
file(REAL_PATH "${SOURCE_DIR}" real_source_dir)
string(JSON count LENGTH "${commands}")
set(scanned)
set(faults "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON file GET "${commands}" ${index} file)
    string(JSON command GET "${commands}" ${index} command)
    string(REGEX MATCHALL "-include +[^ ]+" forced "${command}")
    list(TRANSFORM forced REPLACE "^-include +" "")
    foreach(candidate IN LISTS file forced)
      # The project's own sources include through the include path; only
      # what the build writes is checked.
      cmake_path(IS_PREFIX BUILD_DIR "${candidate}" NORMALIZE generated)
      if(NOT generated OR candidate IN_LIST scanned OR NOT EXISTS "${candidate}")
        continue()
      endif()
      list(APPEND scanned "${candidate}")
      file(STRINGS "${candidate}" absolute REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]/")
      foreach(line IN LISTS absolute)
        string(APPEND faults "\n  ${candidate}: ${line}")
      endforeach()
      file(REAL_PATH "${candidate}" real_candidate)
      cmake_path(GET real_candidate PARENT_PATH real_folder)
      file(STRINGS "${candidate}" relative REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/]")
      foreach(line IN LISTS relative)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
        # Lexical steps are exact from a real folder: none of its parts is a
        # link, and the path only climbs before it descends.
        cmake_path(APPEND real_folder "${included}" OUTPUT_VARIABLE reached)
        cmake_path(NORMAL_PATH reached)
        cmake_path(IS_PREFIX real_source_dir "${reached}" NORMALIZE in_source)
        if(NOT EXISTS "${reached}")
          string(APPEND faults "\n  ${candidate}: ${line} (no file at ${reached})")
        elseif(NOT in_source)
          string(APPEND faults "\n  ${candidate}: ${line} (${reached} is not below ${real_source_dir})")
        endif()
      endforeach()
    endforeach()
  endforeach()
endif()
if(faults)
  message(FATAL_ERROR "Generated sources include by absolute path or miss their sources:${faults}")
endif()
list(LENGTH scanned scanned_count)
message(STATUS "${scanned_count} generated sources include nothing by absolute path and reach their sources")
