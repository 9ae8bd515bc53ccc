# Include roots that hold every library to the layer order of docs/architecture.md.
#
# No library and no test sees the whole tree. Each library gets an include root of its own in the build tree,
# build/include/<library>, holding a link to each of its source folders under the folder's own
# path (build/include/fourfold_physics/platform/physics -> platform/physics), and passes that root
# on to what links it. An include keeps its path from the tree's root ("platform/engine/Scene.h"),
# yet it resolves only when the including target links the library that owns it: an include
# against the order fails to build. A library that keeps a dependency out of its public headers
# links it PRIVATE, so its users do not see that dependency's headers either.
#
# A test binary's own root holds tests/ (the tests' support code); beside it, it sees what it
# links. Benchmarks are no layer: they add the tree's root.

# Gives `target` the include root made of `folders` (paths from the tree's root).
function(fourfold_include_root target)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    # Made anew at each configure, so that a folder the library no longer owns leaves its root.
    # Removing the root removes the links, never what they point to.
    file(REMOVE_RECURSE ${root})
    foreach(folder ${ARGN})
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${FOURFOLD_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# Adds the test `Layers.<name>`: a file holding the one line `#include "<header>"`, compiled with
# the include path and definitions that `library`'s own sources see. `expect` ALLOWED: it must
# compile; REFUSED: it must fail for want of that very header, not for any other reason.
function(fourfold_add_layer_check name library expect header)
    # A header that is not there would be refused whatever the layers; the case would prove nothing.
    if(NOT EXISTS ${FOURFOLD_ROOT}/${header})
        message(FATAL_ERROR "fourfold_add_layer_check ${name}: ${header} is no header of the tree")
    endif()
    set(file ${CMAKE_BINARY_DIR}/layer_checks/${name}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "#include \"${header}\"\n")
    set(includes $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    set(definitions $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
    add_test(NAME Layers.${name}
        COMMAND ${CMAKE_CXX_COMPILER} -std=c++${CMAKE_CXX_STANDARD} -fsyntax-only
                "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
                "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>" ${file}
        COMMAND_EXPAND_LISTS)
    if(expect STREQUAL "REFUSED")
        set_tests_properties(Layers.${name} PROPERTIES PASS_REGULAR_EXPRESSION
                             "${header}: No such file")
    elseif(NOT expect STREQUAL "ALLOWED")
        message(FATAL_ERROR "fourfold_add_layer_check: ${expect} is neither ALLOWED nor REFUSED")
    endif()
endfunction()
