# The layering table. panfeast_layering_test() writes it into the build
# folder once every target is known, taking each engine module's folders and
# its direct links to other engine modules from the targets themselves, and
# adds the "layering" test, which reads every #include of the tree against it.
# So the rules the test enforces are the dependencies the build declares.

# Engine headers a tool may include: the files that describe a file format
# both the engine and the content generator speak, and the header-only
# value types they are made of.
set(PANFEAST_FORMAT_HEADERS
  "engine/*/*Format.h"
  "engine/particles/EmitterSettings.h"
  "engine/base/Vec2.h"
  "engine/base/Color3B.h"
  "engine/base/Color4B.h"
  "engine/base/Color4F.h"
  "engine/render/BlendFunc.h")
# Public engine headers still allowed to include SDL (none).
set(PANFEAST_SDL_HEADERS_ALLOWED "")

function(panfeast_layering_test)
  set(manifest "${CMAKE_BINARY_DIR}/layering.txt")
  set(text "# Written by cmake/Layering.cmake at configure time, read by pf_layering_check.\n")
  get_property(modules GLOBAL PROPERTY PANFEAST_ENGINE_MODULES)
  foreach(target ${modules})
    string(REGEX REPLACE "^pf_engine_" "" name ${target})
    get_target_property(folders ${target} PANFEAST_FOLDERS)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(deps)
    foreach(link ${links})
      if(link MATCHES "^pf_engine_(.+)$")
        list(APPEND deps ${CMAKE_MATCH_1})
      endif()
    endforeach()
    list(JOIN folders " " folder_words)
    list(JOIN deps " " dep_words)
    string(APPEND text "module ${name} folders ${folder_words} deps ${dep_words}\n")
  endforeach()
  list(JOIN GAME_FOLDERS " " game_words)
  list(JOIN PANFEAST_FORMAT_HEADERS " " format_words)
  list(JOIN PANFEAST_SDL_HEADERS_ALLOWED " " sdl_words)
  string(APPEND text "game ${game_words}\nshell desktop android\nserver promotion-server\ntools tools\n")
  string(APPEND text "format ${format_words}\n")
  string(APPEND text "sdl-allowed ${sdl_words}\n")
  file(WRITE ${manifest} ${text})

  add_test(NAME layering
    COMMAND pf_layering_check --root ${PROJECT_SOURCE_DIR} --manifest ${manifest})
endfunction()
