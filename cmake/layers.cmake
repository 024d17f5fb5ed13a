# Each layer compiles against an include root that holds only what it may
# see, so a wrong include fails to build. The roots live in the build tree
# and link back to the sources, so includes keep their "platform/..." paths:
#   layers/engine      platform/ whole: the engine itself and the app that wires it
#   layers/engine_api  platform/'s public headers: no back end, SDL or Box2D
#   layers/game        the game folders
#   layers/scene       scene/
#   layers/app         app/
#   layers/no_backends SDL's and Box2D's header names, each an #error, put
#                      before the system folders for the game and the scene
set(VANTOREL_LAYERS ${CMAKE_BINARY_DIR}/layers)
set(VANTOREL_GAME_FOLDERS core pieces rules effects economy save endgame ads share settings timecheck input)

# Engine headers only the engine and the app may include: back ends, the
# SDL renderer, and the physics world's Box2D side.
set(VANTOREL_ENGINE_PRIVATE_HEADERS
  "^backend/" "^render/" "^physics/physics_internal\\.h$" "^audio/sdl_audio_device\\.h$"
  "^audio/mixer\\.h$" "^device/desktop_device\\.h$" "^device/headless_device\\.h$"
  "^device/android_calls\\.h$")
set(VANTOREL_ENGINE_PUBLIC_EXCEPTIONS "^render/sprites\\.h$")

function(vantorel_link_folder root name)
  file(MAKE_DIRECTORY ${VANTOREL_LAYERS}/${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${name} ${VANTOREL_LAYERS}/${root}/${name} SYMBOLIC)
endfunction()

function(vantorel_engine_is_public header out)
  set(public TRUE)
  foreach(pattern IN LISTS VANTOREL_ENGINE_PRIVATE_HEADERS)
    if(header MATCHES "${pattern}")
      set(public FALSE)
    endif()
  endforeach()
  foreach(pattern IN LISTS VANTOREL_ENGINE_PUBLIC_EXCEPTIONS)
    if(header MATCHES "${pattern}")
      set(public TRUE)
    endif()
  endforeach()
  set(${out} ${public} PARENT_SCOPE)
endfunction()

function(vantorel_engine_api_root)
  set(root ${VANTOREL_LAYERS}/engine_api/platform)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/platform
    ${CMAKE_SOURCE_DIR}/platform/*.h)
  foreach(header IN LISTS headers)
    vantorel_engine_is_public(${header} public)
    if(public)
      # Box2D is the engine's own business: a public header that names one of
      # its types would hand it to every layer.
      file(STRINGS ${CMAKE_SOURCE_DIR}/platform/${header} box2d REGEX "(^|[^A-Za-z0-9_])b2[A-Z_][A-Za-z0-9_]*|box2d/")
      if(box2d)
        list(GET box2d 0 line)
        message(FATAL_ERROR "platform/${header} is a public engine header but names Box2D: ${line}")
      endif()
      get_filename_component(dir ${root}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/platform/${header} ${root}/${header} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# Every header of SDL's and Box2D's folders, shadowed by one that stops the build.
function(vantorel_no_backends_root)
  foreach(probe SDL2/SDL.h box2d/box2d.h)
    find_file(found ${probe} NO_CACHE)
    if(NOT found)
      continue()
    endif()
    get_filename_component(dir ${found} DIRECTORY)
    get_filename_component(folder ${dir} NAME)
    file(GLOB headers RELATIVE ${dir} ${dir}/*.h)
    foreach(header IN LISTS headers)
      file(WRITE ${VANTOREL_LAYERS}/no_backends/${folder}/${header}
        "#error \"<${folder}/${header}> belongs to the engine: game and scene code reach it through platform/\"\n")
    endforeach()
    unset(found)
  endforeach()
endfunction()

file(REMOVE_RECURSE ${VANTOREL_LAYERS})
vantorel_link_folder(engine platform)
vantorel_engine_api_root()
foreach(folder IN LISTS VANTOREL_GAME_FOLDERS)
  vantorel_link_folder(game ${folder})
endforeach()
vantorel_link_folder(scene scene)
vantorel_link_folder(app app)
vantorel_no_backends_root()
