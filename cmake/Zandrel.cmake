# Helpers shared by the folder libraries, the tests and the benchmarks.

# zandrel_uses_moc(<out-var> <files...>)
# True when one of the files declares a Q_OBJECT or Q_GADGET: only those
# targets pay for a moc step.
function(zandrel_uses_moc out)
  set(${out} OFF PARENT_SCOPE)
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} hits REGEX "Q_(OBJECT|GADGET)")
    if(hits)
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# zandrel_library(<name> LINKS <targets...> [SUBFOLDERS <folders...>])
# One static library per source folder, made of the folder's own .cpp/.h
# files and its Designer forms (.ui, included as "ui_<form>.h" by the .cpp
# of the same name). Includes name their folder from src/ ("link/core/StrF.h").
# SUBFOLDERS: folders of the library's own sources below it, for a unit that
# the library both uses and is used by (the shell's options window), so that
# it cannot be a library of its own.
function(zandrel_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;SUBFOLDERS" ${ARGN})
  set(folders ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(subfolder IN LISTS ARG_SUBFOLDERS)
    list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${subfolder})
  endforeach()
  set(source_patterns)
  set(form_patterns)
  foreach(folder IN LISTS folders)
    list(APPEND source_patterns ${folder}/*.cpp ${folder}/*.h)
    list(APPEND form_patterns ${folder}/*.ui)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${source_patterns})
  file(GLOB forms CONFIGURE_DEPENDS ${form_patterns})
  add_library(${name} STATIC ${sources} ${forms})
  # Compiled in batches of a few files each: the headers and templates that
  # the folder's files share are parsed and instantiated once per batch, not
  # once per file. File-local names must therefore differ within a folder.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${ZANDREL_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${ZANDREL_LIBRARY_BATCH})
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/src/(shell|windows)(/|$)")
    target_precompile_headers(${name} REUSE_FROM zandrel_widgets_pch)
  else()
    target_precompile_headers(${name} REUSE_FROM zandrel_core_pch)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  zandrel_uses_moc(moc ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ${moc})
  # Only the folders with forms pay for a uic step.
  if(forms)
    set_target_properties(${name} PROPERTIES AUTOUIC ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY ZANDREL_LIBRARIES ${name})
  set_property(TARGET ${name} PROPERTY ZANDREL_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET ${name} PROPERTY ZANDREL_SOURCE_FOLDERS ${folders})
endfunction()

# zandrel_interface_library(<name> LINKS <targets...>)
# A folder of headers only (the interfaces a service declares before its
# code lands): an INTERFACE library with the same include root, links and
# layering check as the folder libraries.
function(zandrel_interface_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  set_property(GLOBAL APPEND PROPERTY ZANDREL_LIBRARIES ${name})
  set_property(TARGET ${name} PROPERTY ZANDREL_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# The program's modules, built by zandrel_module(), live beside the program:
# in the build folder, where the program is built, and in one installed
# program folder that holds both. Lay the program's folder out so, as its
# language files and help are found beside it too; a launcher link in the
# binaries folder may point at the program there.
include(GNUInstallDirs)
set(ZANDREL_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/zandrel" CACHE STRING
    "Where the program and its modules are installed, side by side")
# A module serves the program it was built with: its functions pass the
# program's own classes. So the interface version is the program's version,
# and the loader refuses a module of any other.
set(ZANDREL_MODULE_VERSION "${PROJECT_VERSION}")

# zandrel_module(<name> SOURCES <files...> LIBS <targets...> [FOR <library>]
#                [VERSION <version>] [OUTPUT_DIRECTORY <folder>] [NO_INSTALL])
# One of the program's modules, loaded on first use by TProgramModule
# (platform/ProgramModule.h) with the name <name>: a shared library in the
# file lib<name>.so beside the program, stamped with the module interface
# version (VERSION sets another, for the loader's tests) and installed with
# the program. FOR names the library that loads it: whatever links that
# library gets the module built with it. Test modules go to their
# OUTPUT_DIRECTORY and are not installed.
# The modules of the program's own version share one compiled stamp.
function(zandrel_module_stamp out version)
  set(stamp zandrel_module_version)
  if(NOT version STREQUAL ZANDREL_MODULE_VERSION)
    string(MAKE_C_IDENTIFIER "${stamp}_${version}" stamp)
  endif()
  if(NOT TARGET ${stamp})
    add_library(${stamp} OBJECT ${PROJECT_SOURCE_DIR}/src/platform/modules/ModuleVersion.cpp)
    target_include_directories(${stamp} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${stamp} PRIVATE Qt6::Core)
    target_compile_definitions(${stamp} PRIVATE ZANDREL_MODULE_VERSION="${version}")
    set_target_properties(${stamp} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  set(${out} ${stamp} PARENT_SCOPE)
endfunction()

function(zandrel_module name)
  cmake_parse_arguments(ARG "NO_INSTALL" "FOR;VERSION;OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT DEFINED ARG_VERSION)
    set(ARG_VERSION ${ZANDREL_MODULE_VERSION})
  endif()
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
  zandrel_module_stamp(stamp ${ARG_VERSION})
  add_library(${name} MODULE ${ARG_SOURCES} $<TARGET_OBJECTS:${stamp}>)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  # The file name the loader looks for (ProgramModuleFileName).
  set_target_properties(${name} PROPERTIES PREFIX "lib" SUFFIX ".so" LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  if(ARG_FOR)
    add_dependencies(${ARG_FOR} ${name})
  endif()
  if(NOT ARG_NO_INSTALL)
    install(TARGETS ${name} LIBRARY DESTINATION ${ZANDREL_INSTALL_DIR})
  endif()
endfunction()

# zandrel_tests(<name> LINKS <targets...> [WIDGETS])
# One test program per library: every .cpp of the test folder (its *_test.cpp
# files and their shared helpers) is compiled into <name>_tests, which CTest
# runs a test suite at a time. WIDGETS gives the program a QApplication
# instead of a QCoreApplication, and the widget tests' precompiled headers
# (cmake/BuildOrder.cmake); the other programs share the tests' own.
function(zandrel_tests name)
  cmake_parse_arguments(ARG "WIDGETS" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(ARG_WIDGETS)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/widgets/WidgetTestApp.cpp)
  endif()
  set(target ${name}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} zandrel_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_WIDGETS)
    target_precompile_headers(${target} REUSE_FROM zandrel_widget_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM zandrel_test_pch)
  endif()
  # Batched like the libraries: a test file's own helpers need names that no
  # other file of its program uses.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${ZANDREL_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${ZANDREL_TEST_BATCH})
  zandrel_uses_moc(moc ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ${moc})
  # CTest runs the program a test suite at a time (cmake/ListTestSuites.cmake).
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D OUTPUT=${suites_file}
            -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -D TIMEOUT=600
            -D SECONDS_FILE=${PROJECT_SOURCE_DIR}/tests/test-seconds
            -P ${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake
    BYPRODUCTS ${suites_file}
    VERBATIM)
  # Before the program is built there is nothing to list: say so in the run.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${suites_file}]==])\n"
    "  include([==[${suites_file}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# zandrel_benchmarks(<name> LINKS <targets...>)
# One Google Benchmark program per folder: every *_bench.cpp of the folder
# and the benchmarks' main, compiled in batches like a test program and on the
# windows' precompiled headers (built with the same optimisation, so a
# benchmark measures the code as the program runs it). A benchmark is run by
# its name: <name> --benchmark_filter=<BM_...>; names are unique within a
# program. A new *_bench.cpp joins the program by itself; the libraries it
# needs go to LINKS. Its own names (helpers and its BENCHMARK lines) go in
# `namespace ZANDREL_BENCH_FILE { }`, one namespace per file in a batch and
# the file's anonymous namespace in a build without batches, so that two
# files may each keep a helper of the same name.
function(zandrel_benchmarks name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/bench/BenchMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} zandrel_platform Qt6::Widgets benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
  target_precompile_headers(${name} REUSE_FROM zandrel_widgets_pch)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${ZANDREL_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${ZANDREL_TEST_BATCH}
                        UNITY_BUILD_UNIQUE_ID ZANDREL_BENCH_FILE)
  if(NOT ZANDREL_UNITY_BUILD)
    target_compile_definitions(${name} PRIVATE ZANDREL_BENCH_FILE=)
  endif()
  zandrel_uses_moc(moc ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ${moc})
endfunction()

# zandrel_check_layers()
# The layering rule: nothing below the shell links QtWidgets, and of the
# libraries below the shell only link/media links QtGui; the others may hold
# its pictures (the contact model keeps contact pictures) but reach QtGui
# only through zandrel_link_media, never by a link or a GUI include of their
# own, nor through a link/media header that includes one. Walks every
# library's links, direct and inherited, and its sources' includes, and
# stops the configure step at the first library that breaks the rule.
# Between configure runs the compiler holds the line for the libraries that
# do not link link/media: they have no widget or GUI include folders.
#
# It also holds the folders' order, windows -> shell -> exchange ->
# contacts, services and winmobile (beside each other) -> options -> link ->
# platform: a library links only libraries of a lower layer or of its own
# top folder (winmobile only link and platform; of the exchange's folders
# only exchange/tables), and includes "<folder>/..."
# only from a folder whose library it links, directly or inherited. A header that compiles only because some
# other link happens to bring its include path along would otherwise hide an
# upward dependency until the link step, or until someone reorders links.
#
# zandrel_collect_links(<target> <out-var> [<target not to walk into>...])
# Every target `target` links, direct and inherited; the targets named after
# the list are listed themselves but not walked into.
function(zandrel_collect_links target out)
  set(seen ${${out}})
  set(opaque ${ARGN})
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${target} ${property})
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT TARGET ${link} OR link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      if(NOT link IN_LIST opaque)
        zandrel_collect_links(${link} seen ${opaque})
      endif()
    endforeach()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The Qt module folder a header such as <QWidget> comes from, among those
# the rule names; empty for any other header.
function(zandrel_qt_module_of header out)
  set(${out} "" PARENT_SCOPE)
  foreach(module Widgets Gui)
    get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS dirs)
      if(dir MATCHES "Qt${module}$" AND EXISTS "${dir}/${header}")
        set(${out} ${module} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

# zandrel_layer_of(<folder below src> <out-var>)
# The folder's layer, higher above lower: a library links only downward.
function(zandrel_layer_of folder out)
  string(REGEX REPLACE "/.*" "" top "${folder}")
  set(layers platform link options "contacts|services|winmobile" exchange shell windows)
  set(rank 0)
  foreach(layer IN LISTS layers)
    math(EXPR rank "${rank} + 1")
    if(top MATCHES "^(${layer})$")
      set(${out} ${rank} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "src/${folder} belongs to no layer: give its top folder one in zandrel_layer_of.")
endfunction()

# The .cpp and .h files of `library`, whose folder is `folder_path`: those of
# its own subfolders where it names them (SUBFOLDERS), else of its folder.
function(zandrel_library_sources library folder_path out)
  get_target_property(source_folders ${library} ZANDREL_SOURCE_FOLDERS)
  if(NOT source_folders)
    set(source_folders ${folder_path})
  endif()
  set(patterns)
  foreach(source_folder IN LISTS source_folders)
    list(APPEND patterns ${source_folder}/*.cpp ${source_folder}/*.h)
  endforeach()
  file(GLOB sources ${patterns})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# zandrel_check_folder_links(<libraries...>)
# Each library's own links point down the layers, and every "<folder>/..."
# include of its sources names its own folder or one whose library it links.
function(zandrel_check_folder_links)
  set(folders)
  foreach(library IN LISTS ARGN)
    get_target_property(folder_path ${library} ZANDREL_FOLDER)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${folder_path})
    list(APPEND folders ${folder})
    set(library_of_${folder} ${library})
  endforeach()
  foreach(library IN LISTS ARGN)
    get_target_property(folder_path ${library} ZANDREL_FOLDER)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${folder_path})
    string(REGEX REPLACE "/.*" "" top "${folder}")
    zandrel_layer_of(${folder} layer)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(direct ${library} ${property})
      foreach(link IN LISTS direct)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(NOT TARGET ${link})
          continue()
        endif()
        get_target_property(link_path ${link} ZANDREL_FOLDER)
        if(NOT link_path)
          continue()
        endif()
        file(RELATIVE_PATH link_folder ${PROJECT_SOURCE_DIR}/src ${link_path})
        string(REGEX REPLACE "/.*" "" link_top "${link_folder}")
        zandrel_layer_of(${link_folder} link_layer)
        if(NOT link_top STREQUAL top AND NOT link_layer LESS layer)
          message(FATAL_ERROR "src/${folder} (${library}) links src/${link_folder} (${link}), which is not below it: "
                              "windows -> shell -> exchange -> contacts/services/winmobile -> options -> link -> platform.")
        endif()
        # The mobile-device back end stands beside the phone link, not on the
        # options: what it needs of them the shell hands it.
        if(top STREQUAL "winmobile" AND NOT link_top MATCHES "^(winmobile|link|platform)$")
          message(FATAL_ERROR "src/${folder} (${library}) links src/${link_folder} (${link}): "
                              "src/winmobile uses only src/link and src/platform.")
        endif()
        # The exchange's folders stand beside each other on the table
        # exporters: a change to one never rebuilds or relinks another.
        if(top STREQUAL "exchange" AND link_top STREQUAL "exchange" AND NOT link_folder STREQUAL "exchange/tables")
          message(FATAL_ERROR "src/${folder} (${library}) links src/${link_folder} (${link}): "
                              "of the other src/exchange folders one links only src/exchange/tables.")
        endif()
      endforeach()
    endforeach()
    set(links)
    zandrel_collect_links(${library} links)
    zandrel_library_sources(${library} ${folder_path} sources)
    foreach(source IN LISTS sources)
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/[^\"]*\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)/[^/\"]*\".*" "\\1" included "${line}")
        # The deepest library folder the header lies in; an include from no
        # library folder ("support/...", generated headers) is not ours to judge.
        while(included AND NOT included IN_LIST folders)
          if(included MATCHES "/")
            string(REGEX REPLACE "/[^/]*$" "" included "${included}")
          else()
            set(included "")
          endif()
        endwhile()
        if(NOT included OR included STREQUAL folder)
          continue()
        endif()
        if(NOT library_of_${included} IN_LIST links)
          string(STRIP "${line}" line)
          message(FATAL_ERROR "${source}: ${line} reaches into src/${included}, whose library "
                              "(${library_of_${included}}) ${library} does not link: link it (if it lies below "
                              "src/${folder}) or move what both need down a layer.")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

function(zandrel_check_layers)
  get_property(libraries GLOBAL PROPERTY ZANDREL_LIBRARIES)
  zandrel_check_folder_links(${libraries})
  foreach(library IN LISTS libraries)
    get_target_property(folder_path ${library} ZANDREL_FOLDER)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${folder_path})
    if(NOT folder MATCHES "^(platform|link|options|contacts|services|winmobile|exchange)(/|$)")
      continue()
    endif()
    set(gui_allowed OFF)
    if(folder STREQUAL "link/media")
      set(gui_allowed ON)
    endif()
    set(links)
    zandrel_collect_links(${library} links)
    if(Qt6::Widgets IN_LIST links)
      message(FATAL_ERROR "src/${folder} (${library}) links Qt6::Widgets: only the shell and the windows may use widgets.")
    endif()
    # link/media's own links (Qt6::Gui) are its business, not the linker's.
    set(own_links)
    zandrel_collect_links(${library} own_links zandrel_link_media)
    if(Qt6::Gui IN_LIST own_links AND NOT gui_allowed)
      message(FATAL_ERROR "src/${folder} (${library}) links Qt6::Gui: of the libraries below the shell only link/media may; "
                          "the others reach it only through zandrel_link_media.")
    endif()
    # A widget or GUI header included here would tie the library to them too.
    zandrel_library_sources(${library} ${folder_path} sources)
    foreach(source IN LISTS sources)
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<(Qt[A-Za-z]+/)?Q[A-Za-z]+>")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE ".*<(Qt[A-Za-z]+/)?(Q[A-Za-z]+)>.*" "\\2" header "${line}")
        zandrel_qt_module_of(${header} module)
        if(module STREQUAL "Widgets" OR (module STREQUAL "Gui" AND NOT gui_allowed))
          message(FATAL_ERROR "${source} includes <${header}> from Qt${module}: "
                              "src/${folder} stays below the user interface.")
        endif()
      endforeach()
      # So would a link/media header that includes one.
      if(NOT gui_allowed)
        file(STRINGS ${source} media_includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"link/media/[A-Za-z0-9_]+\\.h\"")
        foreach(line IN LISTS media_includes)
          string(REGEX REPLACE ".*\"(link/media/[A-Za-z0-9_]+\\.h)\".*" "\\1" media_header "${line}")
          set(media_path ${PROJECT_SOURCE_DIR}/src/${media_header})
          if(NOT EXISTS ${media_path})
            continue()
          endif()
          file(STRINGS ${media_path} gui_includes REGEX "^[ \t]*#[ \t]*include[ \t]*<(Qt[A-Za-z]+/)?Q[A-Za-z]+>")
          foreach(gui_line IN LISTS gui_includes)
            string(REGEX REPLACE ".*<(Qt[A-Za-z]+/)?(Q[A-Za-z]+)>.*" "\\2" header "${gui_line}")
            zandrel_qt_module_of(${header} module)
            if(module STREQUAL "Gui")
              message(FATAL_ERROR "${source} includes \"${media_header}\", which includes <${header}> from QtGui: "
                                  "src/${folder} holds pictures only through the QtCore-only headers of link/media.")
            endif()
          endforeach()
        endforeach()
      endif()
    endforeach()
  endforeach()
endfunction()
