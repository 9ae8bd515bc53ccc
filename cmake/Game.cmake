# The game's own code: one library per game folder, over platform/ and the game folders it builds
# on (docs/architecture.md gives the order; each library sees the headers of those it links alone).
# match/ and lobby/ share one library: the session controller and the room keys use each other.
# A folder without sources yet makes no library. Only the app links them all.
set(FOURFOLD_GAME_LIBRARIES)
function(fourfold_add_game_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS" ${ARGN})
    set(sources)
    foreach(folder ${ARG_FOLDERS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${FOURFOLD_ROOT}/${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(sources)
        add_library(${name} ${sources})
        fourfold_include_root(${name} ${ARG_FOLDERS})
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
        set(FOURFOLD_GAME_LIBRARIES ${FOURFOLD_GAME_LIBRARIES} ${name} PARENT_SCOPE)
    endif()
endfunction()

fourfold_add_game_library(fourfold_match_lobby FOLDERS match lobby
    LIBS fourfold_engine fourfold_netclient fourfold_ui fourfold_input fourfold_render
         fourfold_audio fourfold_services fourfold_device)
fourfold_add_game_library(fourfold_scenery FOLDERS scenery
    LIBS fourfold_match_lobby fourfold_engine fourfold_netclient fourfold_render)
fourfold_add_game_library(fourfold_heroes FOLDERS heroes
    LIBS fourfold_scenery fourfold_match_lobby fourfold_engine fourfold_netclient
         fourfold_physics fourfold_ui fourfold_input fourfold_render)
fourfold_add_game_library(fourfold_minigames FOLDERS minigames
    LIBS fourfold_heroes fourfold_scenery fourfold_match_lobby fourfold_engine
         fourfold_netclient fourfold_physics fourfold_ui fourfold_input fourfold_render
         fourfold_audio fourfold_services fourfold_device)
