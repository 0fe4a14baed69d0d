# The web build: emscripten's compiler (emcmake), the game's libraries, the content tool run by
# node, and apps/web, the page's program. Debian's header-only libraries come from /usr/include
# through a folder of links of their own, so no desktop system header leaks into the browser build.
set(TH_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TH_WEB_INCLUDE})
foreach(lib nlohmann stb)
    if(NOT EXISTS ${TH_WEB_INCLUDE}/${lib})
        file(CREATE_LINK /usr/include/${lib} ${TH_WEB_INCLUDE}/${lib} SYMBOLIC)
    endif()
endforeach()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${TH_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
# A page runs on one thread (threads would need cross-origin isolation from every static server).
add_library(th_no_threads INTERFACE)
add_library(Threads::Threads ALIAS th_no_threads)
include_directories(SYSTEM ${TH_WEB_INCLUDE})

# libc++ 13 keeps coroutines under std::experimental, which clang 14 calls deprecated; GCC-only
# warning names in pragmas are fine.
list(APPEND TH_WARNINGS -Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)

# -O2: as fast as -O3 here, a smaller download and no slower to build.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")

# The code throws and catches (JSON reading, remote values): exceptions on, for every object.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Coroutines hand control over by tail calls (symmetric transfer); browsers and node have them.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

add_subdirectory(src)
add_subdirectory(tools/catalog)
add_subdirectory(apps/web)
