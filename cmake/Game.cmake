# The game: every subsystem folder of the layout goes into one static library.
# A folder is listed here once it holds code; a listed folder that is missing
# or has no .cpp file stops the configure rather than leaving its part of the
# game out of the build unnoticed.
set(GAME_FOLDERS app framework interaction steps language privacy promotion host extras)
set(GAME_SOURCES)
foreach(folder ${GAME_FOLDERS})
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
    message(FATAL_ERROR "Game folder ${folder}/ is listed in cmake/Game.cmake but does not exist")
  endif()
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT folder_sources)
    message(FATAL_ERROR "Game folder ${folder}/ is listed in cmake/Game.cmake but holds no .cpp file")
  endif()
  list(APPEND GAME_SOURCES ${folder_sources})
endforeach()
add_library(pf_game STATIC ${GAME_SOURCES})
target_link_libraries(pf_game PUBLIC pf_engine)
panfeast_warnings(pf_game)
# The promotion server's JSON replies (policy text, app lists).
target_include_directories(pf_game SYSTEM PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
# rapidjson 1.1 adds an offset to its still-null parse stack the first time
# the stack grows; clang's sanitizer stops on that harmless case (GCC's does
# not), so the check is off in the files that parse.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set_source_files_properties(${PROJECT_SOURCE_DIR}/privacy/YinSiZhengCeManager.cpp
    ${PROJECT_SOURCE_DIR}/promotion/AppManager.cpp
    PROPERTIES COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
endif()
