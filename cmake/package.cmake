# Installing and packaging the game. `cmake --install` puts the program in bin/ and its data files
# in share/skydisc/assets, where the program looks relative to itself (so a moved prefix still
# works), and the desktop entry, AppStream metainfo and icons where desktops look for them;
# `cpack -G DEB` makes a Debian package of the same tree (scripts/package builds and checks it).
# The font comes from the system (fonts-dejavu-core), found the same way as in a build.
set(SKY_APP_ID org.skydisc.Skydisc)
if(NOT TARGET skydisc)  # a build without the desktop program (the browser's) installs nothing here
  return()
endif()

install(TARGETS skydisc RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/skydisc/assets)

if(SKY_BUILD_APP)  # the desktop entry starts the window, which a windowless build does not have
  # The icon is painted by the game's own art code at each size of the icon theme.
  add_executable(skydisc_icon ${PROJECT_SOURCE_DIR}/tools/icon/main.cpp)
  target_link_libraries(skydisc_icon PRIVATE sky_app)
  set(sky_icon_sizes 48 128 256 512)
  set(sky_icons "")
  foreach(size ${sky_icon_sizes})
    list(APPEND sky_icons ${PROJECT_BINARY_DIR}/icons/${size}x${size}/apps/${SKY_APP_ID}.png)
  endforeach()
  add_custom_command(OUTPUT ${sky_icons}
                     COMMAND skydisc_icon ${PROJECT_BINARY_DIR}/icons ${SKY_APP_ID} ${sky_icon_sizes}
                     DEPENDS skydisc_icon COMMENT "Painting the desktop icons")
  add_custom_target(skydisc_icons ALL DEPENDS ${sky_icons})
  install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/ DESTINATION share/icons/hicolor)

  configure_file(${PROJECT_SOURCE_DIR}/packaging/${SKY_APP_ID}.metainfo.xml.in
                 ${PROJECT_BINARY_DIR}/packaging/${SKY_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SKY_APP_ID}.desktop DESTINATION share/applications)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${SKY_APP_ID}.metainfo.xml DESTINATION share/metainfo)
endif()

# The Debian package: the runtime libraries come from dpkg-shlibdeps (dpkg-dev) reading the
# program; the font and the OpenGL libraries the program opens at run time are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skydisc)
set(CPACK_PACKAGE_VENDOR "Skydisc developers")
set(CPACK_PACKAGE_CONTACT "Skydisc developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D disc-passing sports game for touch screens and the desktop")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Pass the disc down the field past the other team's zones: press, drag sideways to bend the "
       "aim curve and release to throw. Matches go to three points and won matches climb seven leagues.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
