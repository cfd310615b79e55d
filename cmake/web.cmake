# The web build's libraries. Bullet, Recast/Detour, SQLite, SDL2 and SDL2_mixer were built for
# the web by scripts/web-deps into BT_WEB_DEPS/prefix; the header-only ones are the system's,
# seen through a folder that holds only them (the rest of /usr/include is the desktop's).
set(BT_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "scripts/web-deps' folder")
set(web_prefix "${BT_WEB_DEPS}/prefix")
if(NOT EXISTS "${web_prefix}/include/sqlite3.h")
  message(FATAL_ERROR "web build: no libraries in ${web_prefix}; run scripts/web-deps (make web does)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${web_prefix}")
list(APPEND CMAKE_PREFIX_PATH "${web_prefix}")

set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(dir glm nlohmann tweeny stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "web build: /usr/include/${dir} is missing; run scripts/setup")
  endif()
  file(MAKE_DIRECTORY "${host_headers}")
  file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
endforeach()

add_library(bt_host_headers INTERFACE)
target_include_directories(bt_host_headers SYSTEM INTERFACE "${host_headers}")
add_library(glm::glm ALIAS bt_host_headers)
add_library(nlohmann_json::nlohmann_json ALIAS bt_host_headers)
add_library(tweeny_headers ALIAS bt_host_headers)

# No threads on the web: what would use them runs on the main thread (engine/core/worker_threads.h).
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${web_prefix}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE "${web_prefix}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${web_prefix}/lib/libBulletDynamics.a"
  "${web_prefix}/lib/libBulletCollision.a" "${web_prefix}/lib/libLinearMath.a")

add_library(recast INTERFACE)
target_include_directories(recast SYSTEM INTERFACE "${web_prefix}/include/recastnavigation")
target_link_libraries(recast INTERFACE "${web_prefix}/lib/libDetourCrowd.a" "${web_prefix}/lib/libDetour.a"
  "${web_prefix}/lib/libRecast.a")

add_library(bt_web_sdl INTERFACE)
target_include_directories(bt_web_sdl SYSTEM INTERFACE "${web_prefix}/include" "${web_prefix}/include/SDL2")
target_link_libraries(bt_web_sdl INTERFACE "${web_prefix}/lib/libSDL2_mixer.a" "${web_prefix}/lib/libSDL2.a")
# SDL's browser code calls these helpers of emscripten's library. The first resumes SDL's audio
# context at the page's first key or press: browsers keep sound shut until then.
# The list goes through a file: a shell would take its $ names for variables.
file(WRITE "${CMAKE_BINARY_DIR}/sdl-library-funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(bt_web_sdl INTERFACE "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-library-funcs.json")
add_library(SDL2::SDL2 ALIAS bt_web_sdl)
add_library(SDL2_mixer::SDL2_mixer ALIAS bt_web_sdl)
# WebGL 2 is GL ES 3.0; emscripten brings its headers.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The layers link each other whole (cmake/barktown.cmake); wasm-ld spells it as GNU ld does.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# C++ exceptions are caught (the content loader, the advert SDK's listeners): the browser's own.
add_compile_options(-fwasm-exceptions)
# MINIFY_HTML=0: Debian's emscripten 3.1.6 calls its HTML minifier with a malformed command line.
add_link_options(-fwasm-exceptions -sUSE_SDL=0 -sMINIFY_HTML=0)
