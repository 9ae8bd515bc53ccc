# The game's own code: one library over the game folders. The folders lean on each other the
# way the game's parts do (the round controller uses the session controller, the session
# controller the room keys), so they build as one library; platform/ never sees them.
file(GLOB_RECURSE FOURFOLD_GAME_SOURCES CONFIGURE_DEPENDS
    ${FOURFOLD_ROOT}/match/*.cpp ${FOURFOLD_ROOT}/lobby/*.cpp ${FOURFOLD_ROOT}/heroes/*.cpp
    ${FOURFOLD_ROOT}/scenery/*.cpp ${FOURFOLD_ROOT}/minigames/*.cpp)
if(FOURFOLD_GAME_SOURCES)
    add_library(fourfold_game ${FOURFOLD_GAME_SOURCES})
    target_include_directories(fourfold_game PUBLIC ${FOURFOLD_ROOT})
    target_link_libraries(fourfold_game PUBLIC fourfold_engine fourfold_netclient fourfold_physics
        fourfold_ui fourfold_render fourfold_input fourfold_audio fourfold_services
        fourfold_device)
endif()
