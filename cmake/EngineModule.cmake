# panfeast_engine_module(NAME [DEPS targets...] [SOURCES files...])
# Builds engine/<folder> into the static library pf_engine_NAME. Without
# SOURCES every .cpp of the calling folder is taken.
function(panfeast_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB_RECURSE M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(pf_engine_${name} STATIC ${M_SOURCES})
  target_include_directories(pf_engine_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(pf_engine_${name} PUBLIC ${M_DEPS})
  panfeast_warnings(pf_engine_${name})
  set_property(GLOBAL APPEND PROPERTY PANFEAST_ENGINE_MODULES pf_engine_${name})
endfunction()
