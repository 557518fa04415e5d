# HC05_UNITY: every library and program compiled as a few large units (CMake's unity build), for
# trees built once and thrown away (the test run's). A source whose file-local names clash with
# another's of the same target stays a unit of its own: one row a source.
set(hc05_unity_alone
  asm/layout.cpp
  asm/source.cpp
  codegen/evaluate.cpp
  codegen/expanders.cpp
  codegen/flow.cpp
  codegen/indirectcall.cpp
  codegen/operand.cpp
  codegen/pass.cpp
  codegen/reader.cpp
  codegen/recursion.cpp
  codegen/trees.cpp
  kiv/base/qexpr.cpp
  kiv/dataviews/model/memtext.cpp
  kiv/views/model/projecttree.cpp
  objfile/objtext.cpp
  optimizer/labelrules.cpp
  parser/exprparse.cpp
  parser/function.cpp
  parser/initializer.cpp
  parser/irwriterstmt.cpp
  parser/source.cpp
)

# Marks the sources above in the folders that build them (called once every folder is added).
function(hc05_unity_exceptions)
  foreach(path ${hc05_unity_alone})
    get_filename_component(dir ${path} DIRECTORY)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${path}
      DIRECTORY ${CMAKE_SOURCE_DIR}/${dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
