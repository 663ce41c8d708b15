# cmake -D BUILD_DIR=<build folder> -P CheckGeneratedIncludes.cmake
#
# Fails when a file the build generates and compiles (a unity batch, a
# precompiled header's source) or forces into every unit (the precompiled
# headers) includes a file by an absolute path. Such a file's text names the
# clone's folder, and the compiler cache, which keys on the text, would then
# serve none of its units to a clone in another folder.

cmake_minimum_required(VERSION 3.25)

file(READ ${BUILD_DIR}/compile_commands.json commands)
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
    endforeach()
  endforeach()
endif()
if(faults)
  message(FATAL_ERROR "Generated sources include by absolute path:${faults}")
endif()
list(LENGTH scanned scanned_count)
message(STATUS "${scanned_count} generated sources include nothing by absolute path")
