# GoogleTest: Debian's package natively; built from its sources for the Windows build.
if(CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# The test programs share one precompiled header of GoogleTest and the standard headers they
# use most: parsing them again for every test source was most of the tests' build time.
if(HC05_UNIT_TESTS)
  add_library(hc05_testpch STATIC ${PROJECT_SOURCE_DIR}/cmake/testpch.cpp)
else()
  add_library(hc05_testpch STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/testpch.cpp)
endif()
target_link_libraries(hc05_testpch PRIVATE GTest::gtest)
target_precompile_headers(hc05_testpch PRIVATE <gtest/gtest.h> <algorithm> <cstdint> <cstdio>
  <cstring> <filesystem> <fstream> <map> <memory> <sstream> <string> <string_view> <vector>)
# Flags of the test programs' own sources, the precompiled header's with them.
set(hc05_test_flags ${HC05_TEST_OPTIMIZE})
if(HC05_SANITIZE AND NOT HC05_SANITIZE_TESTS)
  list(APPEND hc05_test_flags -fno-sanitize=all)
endif()
target_compile_options(hc05_testpch PRIVATE ${hc05_test_flags})

# hc05_gtest(name sources... LIBS libs...): one test program. Natively each case is a ctest
# test of its own; under Wine the whole program is one test, as starting Wine is slow.
function(hc05_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(HC05_UNIT_TESTS)
    add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  else()
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE HC05_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}")
  target_precompile_headers(${name} REUSE_FROM hc05_testpch)
  target_compile_options(${name} PRIVATE ${hc05_test_flags})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${HC05_TEST_UNITY})
  # GCC 12 reports false array bounds, string overreads and uninitialized std::function members
  # (std::regex at -O1) inside the standard headers once they come precompiled (as it does
  # -Wrestrict, left out for all targets).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overread
      -Wno-stringop-overflow -Wno-maybe-uninitialized)
  endif()
  if(NOT HC05_UNIT_TESTS)
    return()
  elseif(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    # A whole program in one test runs long: started before the short tests, not after them.
    set_tests_properties(${name} PROPERTIES LABELS "wine;${T_LABELS}" COST 100)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# A test that runs target programs in-process: it builds them with the named tools (each tool's
# path given as TOOL_PROGRAM, in capitals), links them with the run-time library stand-in, whose
# sources and modules it is told, and runs them on the simulator. The tools run inside the test
# program through their libraries, linked here; their programs are still built, as the driver
# reads its configuration file beside cc05 and a test may start a tool as a process.
function(hc05_program_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;TOOLS;DEFINITIONS" ${ARGN})
  hc05_gtest(${name} SOURCES ${T_SOURCES} ${PROJECT_SOURCE_DIR}/kiv/base/tools/progrun.cpp
             LIBS ${T_LIBS} cc05inprocess ld05lib kivbase objfile support testcommon)
  add_dependencies(${name} ${T_TOOLS})
  set(programs)
  foreach(tool ${T_TOOLS})
    string(TOUPPER ${tool} upper)
    list(APPEND programs "${upper}_PROGRAM=\"$<TARGET_FILE:${tool}>\"")
  endforeach()
  string(REPLACE ";" " " modules "${HC05_RUNTIME_MODULES}")
  target_compile_definitions(${name} PRIVATE ${programs} ${T_DEFINITIONS}
    HC05_RUNTIME_SOURCES="${PROJECT_SOURCE_DIR}/runtime" HC05_RUNTIME_MODULES="${modules}")
endfunction()

# hc05_gui_test(name SCRIPT script BEFORE args... AFTER args... [ENVIRONMENT env...]): one GUI
# test of kiv.exe under Wine, run by `script` with the arguments before, the GUI tests' Wine
# prefix, the arguments after and the build's Wine loader. The tests are dealt in turn to
# HC05_GUI_POOLS pools; a pool runs its tests one at a time, on a virtual screen and in a Wine
# prefix of its own, which a setup test of the run starts (kivgui_screens) and another ends.
# Label guipool: these tests need only the programs of target kivgui_programs.
function(hc05_gui_test name)
  cmake_parse_arguments(T "" "SCRIPT" "BEFORE;AFTER;ENVIRONMENT" ${ARGN})
  set(prefix ${CMAKE_BINARY_DIR}/kivgui-prefix)
  get_property(screens GLOBAL PROPERTY hc05_gui_screens)
  if(NOT screens)
    set_property(GLOBAL PROPERTY hc05_gui_screens ON)
    set(screens ${PROJECT_SOURCE_DIR}/tests/kiv/gui/screens.sh)
    add_test(NAME kivgui_screens COMMAND bash ${screens} start ${prefix} ${HC05_GUI_POOLS})
    add_test(NAME kivgui_screens_end COMMAND bash ${screens} stop ${prefix} ${HC05_GUI_POOLS} ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(kivgui_screens PROPERTIES FIXTURES_SETUP kivscreens LABELS "wine;gui;guipool")
    set_tests_properties(kivgui_screens_end PROPERTIES FIXTURES_CLEANUP kivscreens LABELS "wine;gui;guipool")
  endif()
  get_property(dealt GLOBAL PROPERTY hc05_gui_tests)
  if(NOT dealt)
    set(dealt 0)
  endif()
  math(EXPR pool "${dealt} % ${HC05_GUI_POOLS}")
  math(EXPR dealt "${dealt} + 1")
  set_property(GLOBAL PROPERTY hc05_gui_tests ${dealt})
  add_test(NAME ${name} COMMAND bash ${T_SCRIPT} ${T_BEFORE} ${prefix} ${T_AFTER} ${CMAKE_CROSSCOMPILING_EMULATOR})
  set(environment "HC05_GUI_POOL=${pool}" ${T_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES LABELS "wine;gui;guipool" RESOURCE_LOCK kivgui${pool} COST 1000 TIMEOUT 900
                       FIXTURES_REQUIRED kivscreens ENVIRONMENT "${environment}")
endfunction()
