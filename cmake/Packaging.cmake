# A Debian package of the installed layout (scripts/package-deb.sh builds it): `cpack -G DEB`.
# The shared-library dependencies come from dpkg-shlibdeps; the packages listed here are what the
# programs load by other means than the dynamic linker.
option(NIMBORA_DEB_PACKAGE "Install the Debian copyright and changelog files (for cpack -G DEB)" OFF)
if(NIMBORA_DEB_PACKAGE)
    # Debian wants them in /usr/share/doc/<package>; GNUInstallDirs' DOCDIR is named after the
    # project ("Nimbora"), where lintian finds neither.
    set(nimbora_deb_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/nimbora)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${nimbora_deb_docdir})
    find_program(GZIP_PROGRAM gzip REQUIRED)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.Debian.gz
        COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/packaging/debian/changelog > ${CMAKE_BINARY_DIR}/changelog.Debian.gz
        DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog VERBATIM)
    add_custom_target(nimbora_deb_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
    install(FILES ${CMAKE_BINARY_DIR}/changelog.Debian.gz DESTINATION ${nimbora_deb_docdir})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nimbora)
set(CPACK_PACKAGE_VENDOR Nimbora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_CONTACT "Nimbora <support@nimbora.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weather for places in the United States, in the tray")
# cpack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Nimbora shows the current temperature and condition of a place in the
United States in the notification area, with the National Weather
Service's forecast, area weather, radar and satellite images, and weather
alerts as desktop notifications. nimbora-cli runs the same logic from
scripts and feeds status bars such as waybar and polybar.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://nimbora.app)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A Debian revision makes it a non-native package, whose changelog is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The browser engine's helper process, and the sound backend (without these plug-ins the media
# player fails in its constructor).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
