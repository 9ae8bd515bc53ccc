# What `cmake --install` puts where, and the two Debian packages CPack builds from it:
# "fourfold" (the game: executable, assets, desktop entry, icons, metainfo, man page) and
# "fourfold-server" (the room server, its man page and its systemd unit), so that a host
# installs the server alone. The installed game finds its assets as <bin>/../share/fourfold.
include(GNUInstallDirs)

set(FOURFOLD_APP_ID org.fourfold.Fourfold)
set(FOURFOLD_SYSTEMD_UNIT_DIR lib/systemd/system
    CACHE STRING "Where the server's systemd unit is installed, below the prefix")
set(packaging ${FOURFOLD_ROOT}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS fourfold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(TARGETS fourfold_window_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/fourfold
        COMPONENT game)
install(TARGETS fourfold-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
install(DIRECTORY ${FOURFOLD_ROOT}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fourfold
        COMPONENT game)

# Desktop integration (freedesktop places): entry, metainfo, icons of every size made by
# scripts/make-icons.py.
install(FILES ${packaging}/${FOURFOLD_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
configure_file(${packaging}/${FOURFOLD_APP_ID}.metainfo.xml
               ${generated}/${FOURFOLD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${FOURFOLD_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
file(GLOB icons ${packaging}/icons/*x*.png)
foreach(icon ${icons})
    get_filename_component(size ${icon} NAME_WE)
    install(FILES ${icon} RENAME ${FOURFOLD_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps COMPONENT game)
endforeach()
install(FILES ${packaging}/icons/scalable.svg RENAME ${FOURFOLD_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)

# Man pages, written from each executable's --help when it is built.
function(fourfold_man_page target summary component)
    set(page ${generated}/${target}.6)
    set(extra ${packaging}/man/${target}.6.in)
    add_custom_command(
        OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:${target}> -DNAME=${target}
                -DSECTION=6 -DVERSION=${PROJECT_VERSION} "-DSUMMARY=${summary}"
                -DEXTRA=${extra} -DOUTPUT=${page} -P ${FOURFOLD_ROOT}/cmake/ManPage.cmake
        DEPENDS ${target} ${extra} ${FOURFOLD_ROOT}/cmake/ManPage.cmake
        COMMENT "Writing the man page ${target}(6)"
        VERBATIM)
    add_custom_target(${target}-man ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT ${component})
endfunction()
fourfold_man_page(fourfold "online party game of short mini-games for two to four players" game)
fourfold_man_page(fourfold-server "room server for Fourfold, the online party game" server)

# The server's settings file, which the service reads: the documented example with every
# setting commented out at its default, so the service runs on the defaults until a host
# changes a line, and a package upgrade keeps what the host changed (a conffile).
set(server_config_example ${FOURFOLD_ROOT}/docs/fourfold-server.toml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${server_config_example})
file(READ ${server_config_example} example)
string(REGEX REPLACE "\n([a-z-]+ = )" "\n# \\1" example "${example}")
file(CONFIGURE OUTPUT ${generated}/fourfold-server.toml CONTENT
"# The settings of the fourfold-server service (`systemctl reload fourfold-server` takes them
# again). Every setting is commented out at its default: remove the '#' of a line to change it.
# Every user may read this file: give the directory's password as
# FOURFOLD_DIRECTORY_PASSWORD=... in fourfold-server.env beside it, readable by root only.

${example}")

# The server as a service of its own user, writing only its state folder.
# The unit names the executable and the settings by their installed paths, so it is written at
# install time, when the prefix is known: the settings live in /etc under the prefix /usr (the
# package), else in <prefix>/etc.
install(CODE "
    set(CMAKE_INSTALL_FULL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    if(CMAKE_INSTALL_PREFIX STREQUAL /usr)
        set(FOURFOLD_CONFIG_DIR /etc/fourfold)
    else()
        set(FOURFOLD_CONFIG_DIR \"\${CMAKE_INSTALL_PREFIX}/etc/fourfold\")
    endif()
    configure_file(${packaging}/fourfold-server.service.in ${generated}/fourfold-server.service
                   @ONLY)
    file(INSTALL ${generated}/fourfold-server.toml DESTINATION \"\${FOURFOLD_CONFIG_DIR}\")"
    COMPONENT server)
install(FILES ${generated}/fourfold-server.service DESTINATION ${FOURFOLD_SYSTEMD_UNIT_DIR}
        COMPONENT server)
file(WRITE ${generated}/conffiles "/etc/fourfold/fourfold-server.toml\n")

install(FILES ${FOURFOLD_ROOT}/LICENSE RENAME copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fourfold COMPONENT game)
install(FILES ${FOURFOLD_ROOT}/LICENSE RENAME copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fourfold-server COMPONENT server)

# Debian packages: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME fourfold)
set(CPACK_PACKAGE_VENDOR "Fourfold")
set(CPACK_PACKAGE_CONTACT "Fourfold maintainers <maintainers@fourfold.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Online party game of short mini-games")
set(CPACK_RESOURCE_FILE_LICENSE ${FOURFOLD_ROOT}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME fourfold)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME fourfold-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${generated}/conffiles)
set(CPACK_COMPONENT_GAME_DESCRIPTION "Online party game of short mini-games for two to four players
 A match is ten short mini-games drawn from 23, bots fill the seats that nobody takes.")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "Room server for Fourfold, the online party game
 Hosts rooms over UDP for players on other machines and runs as a systemd service.")
include(CPack)
