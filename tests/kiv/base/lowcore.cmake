# Tests of the low-level command core: golden transcripts of scripted sessions (lowcore/*.kc
# in, lowcore/*.out out) and a few in-process checks.
hc05_gtest(kivcore_tests
  SOURCES lowcore/lowcore_test.cpp
  LIBS kivcoresession testcommon)

# The tool itself: a fatal condition caused by input ends it with a non-zero status.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME kivcore_fatal_status
           COMMAND kivcore ${CMAKE_CURRENT_SOURCE_DIR}/lowcore/fatal_args.kc)
  set_tests_properties(kivcore_fatal_status PROPERTIES WILL_FAIL TRUE)
  add_test(NAME kivcore_script
           COMMAND kivcore ${CMAKE_CURRENT_SOURCE_DIR}/lowcore/sub.txt)
  set_tests_properties(kivcore_script PROPERTIES PASS_REGULAR_EXPRESSION
                       "    0x0100 000000       brset 0, <0x00, 0x0103\n0x1\n")
endif()
