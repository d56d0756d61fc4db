# The phone build, configured by scripts/web with emscripten's toolchain: every library is a
# static wasm archive from the cache that web/build-deps.sh fills (TAVRUNE_WEB_DEPS), linked by
# its full path, since emscripten turns -lSDL2_mixer and friends into ports it would download.
# The art is drawn by a host build of assetgen (TAVRUNE_HOST_ASSETGEN). Tests and benchmarks
# are native only.
set(TAVRUNE_WEB_DEPS "" CACHE PATH "The web libraries' prefix (web/build-deps.sh prints it)")
set(TAVRUNE_HOST_ASSETGEN "" CACHE FILEPATH "assetgen built for the host")
if(NOT EXISTS "${TAVRUNE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "TAVRUNE_WEB_DEPS (${TAVRUNE_WEB_DEPS}) holds no web libraries; run scripts/web")
endif()
if(NOT EXISTS "${TAVRUNE_HOST_ASSETGEN}")
  message(FATAL_ERROR "TAVRUNE_HOST_ASSETGEN (${TAVRUNE_HOST_ASSETGEN}) is no program; run scripts/web")
endif()
set(TAVRUNE_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TAVRUNE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(TAVRUNE_BUILD_FUZZ OFF CACHE BOOL "" FORCE)

# The data and art are packed into tavrune.data at these paths.
set(TAVRUNE_DATA_ROOT /data)
set(TAVRUNE_ASSET_ROOT /assets)

add_executable(assetgen IMPORTED)
set_target_properties(assetgen PROPERTIES IMPORTED_LOCATION "${TAVRUNE_HOST_ASSETGEN}")

set(_web_lib ${TAVRUNE_WEB_DEPS}/lib)
set(_web_inc ${TAVRUNE_WEB_DEPS}/include)
function(tavrune_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web_inc};${_web_inc}/SDL2"
                                           INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
tavrune_web_library(box2d::box2d ${_web_lib}/libbox2d.a)
tavrune_web_library(nlohmann_json::nlohmann_json "")
tavrune_web_library(SQLite::SQLite3 ${_web_lib}/libsqlite3.a)
tavrune_web_library(Threads::Threads "")
tavrune_web_library(SDL2::SDL2 ${_web_lib}/libSDL2.a)
tavrune_web_library(SDL2_image::SDL2_image ${_web_lib}/libSDL2_image.a SDL2::SDL2)
tavrune_web_library(SDL2_ttf::SDL2_ttf ${_web_lib}/libSDL2_ttf.a ${_web_lib}/libfreetype.a SDL2::SDL2)
tavrune_web_library(SDL2_mixer::SDL2_mixer ${_web_lib}/libSDL2_mixer.a SDL2::SDL2)

# libc++ 13 of Debian's emscripten has coroutines only as <experimental/coroutine>; the header
# in web/include gives them their standard names.
add_compile_options(-fcoroutines-ts -Wno-deprecated-experimental-coroutine -fexceptions)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_link_options(-fexceptions)
