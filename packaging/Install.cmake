# Where `cmake --install` puts the game, and the Debian package CPack makes of it:
#   bin/tavrune, share/tavrune/{data,assets} (found from the program's own path, see
#   game/GamePaths.h), the desktop entry, the icon and the AppStream metadata.
include(GNUInstallDirs)
install(TARGETS tavrune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tavrune/data)
install(DIRECTORY ${TAVRUNE_ASSETS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tavrune/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tavrune.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/io.github.tavrune.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TAVRUNE_ASSETS}/Icons/Tavrune.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
  RENAME tavrune.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrune)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-touch auto-runner through endless rooms")
set(CPACK_PACKAGE_CONTACT "Tavrune developers <tavrune@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# The libraries come from the binary's own links; the font is read by path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
