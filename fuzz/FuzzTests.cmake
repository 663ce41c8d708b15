# Tests of the gcc build that run the fuzz targets of the clang build in
# ZANDREL_FUZZ_BUILD_DIR: each replays its corpus and every input that once
# broke its reader (fuzz/crashes/<target>), then fuzzes on from them for a few
# seconds with a fixed seed, so a run is repeatable. A fuzzer takes a whole
# core, which the parallel run counts: scripts/test runs two tests a core, so
# a fuzzer claims two places. No test beside it measures speed.
set(zandrel_fuzz_targets compress_fuzz cache_file_fuzz frame_fuzz stream_fuzz listing_fuzz ini_fuzz
    notes_database_fuzz registry_fuzz basic_info_fuzz cabinet_name_fuzz record_fuzz media_fuzz contacts_fuzz services_fuzz agent_fuzz
    message_backup_fuzz smart_message_fuzz backup_history_fuzz winmobile_fuzz lotus_calendar_fuzz csv_import_fuzz
    agent_write_fuzz)
foreach(target IN LISTS zandrel_fuzz_targets)
  string(REGEX REPLACE "_fuzz$" "" area ${target})
  add_test(NAME fuzz.${area}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/replay ${ZANDREL_FUZZ_BUILD_DIR}/fuzz/${target}
                   ${CMAKE_BINARY_DIR}/fuzz-scratch/${area} ${CMAKE_CURRENT_LIST_DIR}/corpus/${area}
                   ${CMAKE_CURRENT_LIST_DIR}/crashes/${area})
  set_tests_properties(fuzz.${area} PROPERTIES LABELS fuzz TIMEOUT 120 PROCESSORS 2 COST 100)
endforeach()
