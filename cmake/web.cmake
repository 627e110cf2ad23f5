# The browser build (Emscripten): the libraries the native build finds on the system come from
# build/web-deps (Bullet and SQLite built for WebAssembly by scripts/web) or, header-only, from
# the system's include folder through links of their own (the whole of /usr/include would bring
# the host's C library along).
set(SKY_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Bullet and SQLite built for the browser")
set(web_sysinc "${PROJECT_BINARY_DIR}/sysinc")
file(MAKE_DIRECTORY "${web_sysinc}")
foreach(lib glm nlohmann stb CLI)
  if(NOT EXISTS "${web_sysinc}/${lib}")
    file(CREATE_LINK "/usr/include/${lib}" "${web_sysinc}/${lib}" SYMBOLIC)
  endif()
endforeach()

# Threads: adnet and the synthesiser run work on threads, which the browser gives as web workers
# over shared memory (the page must be served cross-origin isolated: see services/local_service).
add_compile_options(-pthread -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread)

function(sky_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(W "" "" "INCLUDE;LIBS" ${ARGN})
  if(W_INCLUDE)
    target_include_directories(${name} SYSTEM INTERFACE ${W_INCLUDE})
  endif()
  if(W_LIBS)
    target_link_libraries(${name} INTERFACE ${W_LIBS})
  endif()
endfunction()
sky_web_target(Threads::Threads)
sky_web_target(glm::glm INCLUDE "${web_sysinc}")
sky_web_target(nlohmann_json::nlohmann_json INCLUDE "${web_sysinc}")
sky_web_target(CLI11::CLI11 INCLUDE "${web_sysinc}")
sky_web_target(SQLite::SQLite3 INCLUDE "${SKY_WEB_DEPS}/include" LIBS "${SKY_WEB_DEPS}/lib/libsqlite3.a")
sky_web_target(PkgConfig::BULLET INCLUDE "${SKY_WEB_DEPS}/include/bullet"
               LIBS "${SKY_WEB_DEPS}/lib/libBulletDynamics.a" "${SKY_WEB_DEPS}/lib/libBulletCollision.a"
                    "${SKY_WEB_DEPS}/lib/libLinearMath.a")
# No libcurl: web requests go through the browser's fetch, and the local service (and its
# server) is a native program.
sky_web_target(CURL::libcurl LIBS "-sFETCH=1")
sky_web_target(PkgConfig::HTTPLIB)
# <coroutine> over this libc++'s <experimental/coroutine>.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/app/web/include")
# Sources that only the native build compiles.
set(SKY_OTHER_PLATFORM_SOURCES local_service.cpp http_server.cpp web_client_curl.cpp)
# The routines' error path and the local data file's reader use exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
