# panfeast_engine_module(NAME [FOLDERS folders...] [DEPS targets...]
#                        [PRIVATE_DEPS targets...] [SOURCES files...])
# Builds engine/<folder> into the static library pf_engine_NAME. FOLDERS are
# the engine folders the module is made of (default: the calling folder);
# without SOURCES every .cpp under them is taken. DEPS are the libraries the
# module's public headers need, PRIVATE_DEPS those only its .cpp files use.
#
# A module's files may include headers of the module itself and of the
# engine modules it links directly, nothing else: the layering test reads
# these link lists back from the build, so a module that wants a neighbour's
# header declares it here first.
function(panfeast_engine_module name)
  cmake_parse_arguments(M "" "" "FOLDERS;DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  if(NOT M_FOLDERS)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/engine ${CMAKE_CURRENT_SOURCE_DIR})
    set(M_FOLDERS ${folder})
  endif()
  if(NOT M_SOURCES)
    foreach(folder ${M_FOLDERS})
      file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/${folder}/*.cpp)
      list(APPEND M_SOURCES ${folder_sources})
    endforeach()
  endif()
  if(NOT M_SOURCES)
    message(FATAL_ERROR "Engine module ${name}: no .cpp files in engine/{${M_FOLDERS}}")
  endif()
  foreach(folder ${M_FOLDERS})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/engine/${folder})
      message(FATAL_ERROR "Engine module ${name}: engine/${folder} does not exist")
    endif()
  endforeach()
  add_library(pf_engine_${name} STATIC ${M_SOURCES})
  target_include_directories(pf_engine_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(pf_engine_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  set_target_properties(pf_engine_${name} PROPERTIES PANFEAST_FOLDERS "${M_FOLDERS}")
  panfeast_warnings(pf_engine_${name})
  set_property(GLOBAL APPEND PROPERTY PANFEAST_ENGINE_MODULES pf_engine_${name})
endfunction()
