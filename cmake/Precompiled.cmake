# Precompiled headers for the test binaries: GoogleTest, nlohmann-json, fmt and the standard
# headers that nearly every test file includes are parsed once per build instead of once per
# file. One precompiled target holds them; every test binary reuses it. Off unless asked:
# GCC 12 reports false -Warray-bounds errors in some files compiled against it at -O2, and
# ccache cannot cache files built with precompiled headers.
option(FOURFOLD_PCH "Precompile the heavy third-party headers of the tests" OFF)

# Adds the precompiled target; call before the targets that reuse it.
function(fourfold_add_precompiled)
    if(NOT FOURFOLD_PCH OR NOT FOURFOLD_TESTS)
        return()
    endif()
    add_library(fourfold_test_pch STATIC ${FOURFOLD_ROOT}/cmake/pch/Precompiled.cpp)
    target_link_libraries(fourfold_test_pch PRIVATE spdlog::spdlog nlohmann_json::nlohmann_json
                          GTest::gtest GTest::gmock)
    target_precompile_headers(fourfold_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>
                              <nlohmann/json.hpp> <fmt/core.h> <algorithm> <functional> <map>
                              <memory> <optional> <string> <string_view> <unordered_map> <vector>)
endfunction()

# Lets every test binary under `dir` (a target linking GoogleTest and the engine) reuse the
# precompiled target; those built on SDL keep their own headers, as SDL's compile definitions
# differ from the ones the headers were precompiled with.
function(fourfold_reuse_precompiled dir)
    if(NOT TARGET fourfold_test_pch)
        return()
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "EXECUTABLE")
            continue()
        endif()
        get_target_property(libs ${target} LINK_LIBRARIES)
        if("${libs}" MATCHES "GTest::" AND "${libs}" MATCHES "fourfold_" AND
           NOT "${libs}" MATCHES "SDL2::|fourfold_sdl|fourfold_window")
            target_precompile_headers(${target} REUSE_FROM fourfold_test_pch)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        fourfold_reuse_precompiled(${subdir})
    endforeach()
endfunction()
