# The web program and its page: tavrune.js/.wasm/.data beside index.html, the manifest, the
# service worker and the icons, all in the build folder (scripts/web serves it).

# The build id, stamped from the program's inputs before BuildId.cpp compiles.
file(GLOB_RECURSE _web_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h
     ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/web/include/*)
set(_web_stamp ${CMAKE_BINARY_DIR}/web-stamp/BuildStamp.h)
get_filename_component(_web_deps_key ${TAVRUNE_WEB_DEPS} NAME)
add_custom_command(OUTPUT ${_web_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DOUT=${_web_stamp}
          "-DEXTRA=${CMAKE_BUILD_TYPE} ${CMAKE_CXX_FLAGS} ${_web_deps_key}" -P ${CMAKE_SOURCE_DIR}/web/BuildStamp.cmake
  DEPENDS ${_web_inputs} ${CMAKE_SOURCE_DIR}/web/BuildStamp.cmake
  COMMENT "Stamping the web build's id")
add_custom_target(web_stamp DEPENDS ${_web_stamp})
add_dependencies(tavrune_engine web_stamp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/platform/replay/BuildId.cpp PROPERTIES
  COMPILE_DEFINITIONS "TAVRUNE_BUILD_STAMP=\"${_web_stamp}\"" OBJECT_DEPENDS ${_web_stamp})

# The art as the page downloads it: the music as Ogg Vorbis instead of WAV.
set(_web_package ${CMAKE_BINARY_DIR}/web-package)
add_custom_command(OUTPUT ${_web_package}/assets/sprites.json
  COMMAND ${CMAKE_COMMAND} -DFROM=${TAVRUNE_ASSETS} -DTO=${_web_package}/assets -P ${CMAKE_SOURCE_DIR}/web/StageAssets.cmake
  DEPENDS ${TAVRUNE_ASSETS}/sprites.json ${CMAKE_SOURCE_DIR}/web/StageAssets.cmake
  COMMENT "Packing the art for the web (music as Ogg Vorbis)")
add_custom_target(web_assets DEPENDS ${_web_package}/assets/sprites.json)
add_dependencies(web_assets assets)
add_dependencies(tavrune web_assets)

set(_web_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE _web_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
target_link_options(tavrune PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=0
  -sENVIRONMENT=web -sMODULARIZE=0 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
  # What SDL's own JavaScript calls; its names start with a dollar, which make would eat.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-library-functions.json
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${_web_package}/assets@/assets"
  "SHELL:--preload-file ${_web_font}@${_web_font}")
set_property(TARGET tavrune APPEND PROPERTY LINK_DEPENDS ${_web_package}/assets/sprites.json ${_web_data})

# The page and what makes it an installable app that starts offline, versioned by a digest of
# the whole build so that a new build replaces the one a phone has cached.
set(_web_page_files shell.html page.js sw.js manifest.webmanifest icons.js WritePage.cmake)
list(TRANSFORM _web_page_files PREPEND ${CMAKE_SOURCE_DIR}/web/)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/sw.js ${CMAKE_BINARY_DIR}/version.txt
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DOUT=${CMAKE_BINARY_DIR} -DICON=${TAVRUNE_ASSETS}/Icons/Tavrune.png
          -P ${CMAKE_SOURCE_DIR}/web/WritePage.cmake
  DEPENDS tavrune ${_web_page_files}
  COMMENT "Writing the page, the manifest and the service worker")
add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)

# The same game as a node program, for a score service that takes the page's scores: a page's
# recordings name the web build, and only the web build's code plays them to the same end.
# Linked from the same libraries, so it carries the page's build id; `tavrune-node` runs it.
add_executable(tavrune-node ${CMAKE_SOURCE_DIR}/game/main.cpp)
target_link_libraries(tavrune-node PRIVATE tavrune_game tavrune_sdl)
target_compile_definitions(tavrune-node PRIVATE TAVRUNE_HAS_SDL=1)
target_link_options(tavrune-node PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=1
  -sENVIRONMENT=node -sMODULARIZE=0 -lnodefs.js -sWASM_ASYNC_COMPILATION=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-library-functions.json
  "SHELL:--extern-pre-js ${CMAKE_SOURCE_DIR}/web/node-pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${_web_package}/assets@/assets"
  "SHELL:--preload-file ${_web_font}@${_web_font}")
set_property(TARGET tavrune-node APPEND PROPERTY LINK_DEPENDS ${_web_package}/assets/sprites.json ${_web_data}
  ${CMAKE_SOURCE_DIR}/web/node-pre.js)
set_target_properties(tavrune-node PROPERTIES OUTPUT_NAME tavrune-node SUFFIX .js)
add_dependencies(tavrune-node web_assets)
# Started without a shell, as the service starts a game program.
file(WRITE ${CMAKE_BINARY_DIR}/tavrune-node
  "#!/usr/bin/env node\n// The web build's game under node (see web/node-pre.js).\nrequire(require('path').join(__dirname, 'tavrune-node.js'));\n")
file(CHMOD ${CMAKE_BINARY_DIR}/tavrune-node PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
