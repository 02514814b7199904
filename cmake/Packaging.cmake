# SPDX-License-Identifier: GPL-3.0-or-later
# `make package`: a Debian package of what `make install` installs, below /usr.
# Its dependencies on libraries are computed from the binaries by
# dpkg-shlibdeps; only what Qt loads at run time is named here. lintian finds
# nothing to object to (tests/install/check_package.sh).
set(TEVRIX_PACKAGE_RELEASE 1)
set(TEVRIX_PACKAGE_VERSION ${PROJECT_VERSION}-${TEVRIX_PACKAGE_RELEASE})

# The package's own documents: its copyright and its changelog, compressed
# as Debian keeps it.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${TEVRIX_DOC_DIR})
find_program(GZIP gzip REQUIRED)
set(changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${changelog} @ONLY)
add_custom_command(
  OUTPUT ${changelog}.gz
  COMMAND ${GZIP} -9nf -k ${changelog}
  DEPENDS ${changelog}
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${TEVRIX_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tevrix-student)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tevrix-student)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TEVRIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "student station for TevrixX computer tests")
# Lines of the long description, each within 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A pupil opens a test prepared by a teacher (a .tvf file), gives a name and\n"
    "a group, and takes the tasks one at a time in nine answer forms. The run is\n"
    "graded into a mark, written to a result log and a protected result file,\n"
    "shown to the pupil and reported to the teacher's server.\n"
    "\n"
    "Includes tvf, the teacher's command-line tool for test and result files,\n"
    "tevrix-teacher, the teacher's server that hands tests out and keeps every\n"
    "report of a class in SQLite or PostgreSQL, and a demo test with one task\n"
    "of every kind.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TEVRIX_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TEVRIX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt Multimedia plays sound through GStreamer plugins it loads at run time:
# WAV needs the good plugins, MP3 and MP4 in tasks the libav ones.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, gstreamer1.0-libav")
# Qt's own dialogs and buttons (Open, colours, OK and Cancel) speak the pupil's
# language from Qt's catalogues, which Qt reads at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
