# The low-level command core: interpreter, one-letter commands, access breakpoints and
# function blocks, block editor.
target_sources(kivbase PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/interp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/onecmds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/abrk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lineedit.cpp
)

# Scripted sessions of the core (test support) and the kivcore test tool.
add_library(kivcoresession STATIC ${CMAKE_CURRENT_LIST_DIR}/tools/coresession.cpp)
target_link_libraries(kivcoresession PUBLIC kivbase)
add_executable(kivcore ${CMAKE_CURRENT_LIST_DIR}/tools/kivcore.cpp)
target_link_libraries(kivcore PRIVATE kivcoresession)
