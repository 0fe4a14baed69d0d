# Shared build helpers: one library per layer folder, one test binary per test folder.

set(TH_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough)
# GCC 12 reports writes past the end and overlapping copies deep inside inlined std::string and
# std::vector code once it optimises (-O2 and above, most at -O3); the reports are wrong (GCC bugs
# 105329, 105651, 106199), so these two checks stay off with that compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND TH_WARNINGS -Wno-restrict -Wno-stringop-overflow)
endif()
# Jumbo builds: every target made after this point compiles its sources in batches of
# TH_UNITY_BATCH_SIZE, each batch one translation unit, so shared headers are parsed once a batch.
# Names at file scope (anonymous namespaces included) share the batch: give file-local helpers names
# of their own (`Routines()`, not `S()`), or the build fails with a redefinition.
if(TH_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${TH_UNITY_BATCH_SIZE})
    # GCC takes every source of a batch for a header and warns about fixtures in anonymous namespaces.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        list(APPEND TH_WARNINGS -Wno-subobject-linkage)
    endif()
endif()
# Warnings are errors where the test command and CI ask for it (TH_WERROR=ON), whatever the build type.
if(TH_WERROR)
    list(APPEND TH_WARNINGS -Werror)
endif()

if(TH_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    # Clang 14 cannot emit its function-pointer type check for split coroutine frames ("Cannot
    # represent a difference across sections"); GCC has no such check, so both builds check the same.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        add_compile_options(-fno-sanitize=function)
    endif()
    add_link_options(-fsanitize=address,undefined)
endif()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt, in name order.
function(th_add_subfolders)
    file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

function(th_apply_warnings target)
    target_compile_options(${target} PRIVATE ${TH_WARNINGS})
endfunction()

# th_add_library(<name> [SUBFOLDERS dirs...] [EXCLUDE files...] [DEPS libs...] [PRIVATE_DEPS libs...])
# Builds every .cpp of the calling folder (and of the listed subfolders, for a subsystem split by what
# it does) into one static library; headers are included as "platform/<layer>/<Header>.h" (or
# "<subsystem>/[<subfolder>/]<Header>.h" for game folders) from src/. EXCLUDE names sources (relative
# to the folder) that this build leaves out, such as the desktop device code in the web build.
function(th_add_library name)
    cmake_parse_arguments(ARG "" "" "SUBFOLDERS;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(sub ${ARG_SUBFOLDERS})
        file(GLOB sub_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
        list(APPEND sources ${sub_sources})
    endforeach()
    foreach(skip ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${skip})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${TH_ROOT}/src)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
        th_apply_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${TH_ROOT}/src)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# th_add_test(<name> DEPS libs... [RUN_WITH command...]): one gtest binary from every .cpp of the
# calling folder; RUN_WITH runs it through another program (a virtual X server, say).
function(th_add_test name)
    cmake_parse_arguments(ARG "" "" "DEPS;RUN_WITH" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} th_testsupport GTest::gtest GTest::gmock)
    target_include_directories(${name} PRIVATE ${TH_ROOT}/tests)
    th_apply_warnings(${name})
    add_test(NAME ${name} COMMAND ${ARG_RUN_WITH} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "TH_ASSETS_DIR=${TH_ROOT}/assets")
endfunction()

# th_add_bench(<name> DEPS libs...): one Google Benchmark binary from the listed sources.
function(th_add_bench name)
    cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    th_apply_warnings(${name})
endfunction()

# th_add_fuzz(<name> SOURCES files... DEPS libs...): a libFuzzer target, defined only in a clang build
# (scripts/run-fuzz.sh makes one), so the default g++ build never sees it.
function(th_add_fuzz name)
    cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_include_directories(${name} PRIVATE ${TH_ROOT}/src)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    th_apply_warnings(${name})
endfunction()

# th_link_whole(<target> libs...): links the libraries whole, for binaries that load scene files
# naming components nothing in their code calls (a plain static link drops those object files, and
# their registrations with them).
function(th_link_whole target)
    foreach(lib ${ARGN})
        target_link_libraries(${target} PRIVATE -Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive ${lib})
    endforeach()
endfunction()

# th_game_libraries(<out_var>): the static libraries of the game folders under src/ (not the engine
# layer), for tools that load any scene file and so link them whole (th_link_whole). Call it after
# src/ has been added.
function(th_game_libraries out_var)
    set(libs)
    file(GLOB dirs LIST_DIRECTORIES true ${TH_ROOT}/src/*)
    foreach(dir ${dirs})
        if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt AND NOT dir STREQUAL "${TH_ROOT}/src/platform")
            get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
            foreach(target ${targets})
                get_target_property(type ${target} TYPE)
                if(type STREQUAL "STATIC_LIBRARY")
                    list(APPEND libs ${target})
                endif()
            endforeach()
        endif()
    endforeach()
    set(${out_var} ${libs} PARENT_SCOPE)
endfunction()
