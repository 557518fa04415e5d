# Helpers shared by the component folders.

# hc05_program(name sources... LIBS libs...): one deliverable or test tool, placed in bin/.
function(hc05_program name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  add_executable(${name} ${P_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
endfunction()
