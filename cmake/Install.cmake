# `cmake --install <build> --prefix <dir>`: every program under apps/ (the game, the desktop tool)
# in <dir>/bin, the game's assets and built content in <dir>/share/tidyhaven. The game finds both
# from its bin/ folder, so the prefix runs from anywhere and can be moved as a whole.
set(TH_INSTALL_DATA_DIR share/tidyhaven)

file(GLOB th_app_dirs LIST_DIRECTORIES true ${TH_ROOT}/apps/*)
foreach(dir ${th_app_dirs})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
        get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target ${targets})
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "EXECUTABLE")
                install(TARGETS ${target} RUNTIME DESTINATION bin)
            endif()
        endforeach()
    endif()
endforeach()

install(DIRECTORY ${TH_ROOT}/assets/ DESTINATION ${TH_INSTALL_DATA_DIR}/assets)
if(DEFINED TH_CONTENT_DIR)
    install(DIRECTORY ${TH_CONTENT_DIR}/ DESTINATION ${TH_INSTALL_DATA_DIR}/content)
endif()
