# SPDX-License-Identifier: GPL-3.0-or-later
# KORVEL installed the way Linux programs are: `cmake --install` lays out
# the usual prefix, and `cpack -G DEB` makes a Debian package of the same
# files. Besides, the build makes the distribution directory (dist/) that
# the DOS-style installer copies from.
include(GNUInstallDirs)

set(KORVEL_DEB_VERSION "${PROJECT_VERSION}${KORVEL_VERSION_LETTER}")
set(KORVEL_MAINTAINER "KORVEL developers <developers@korvel.example>" CACHE STRING
  "Maintainer named in the Debian package")
set(KORVEL_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/korvel)
set(KORVEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/korvel)
file(GLOB KORVEL_DATA_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)

# Man pages and the change log go compressed, as Debian wants them (-n: the
# same text gives the same bytes).
find_program(KORVEL_GZIP gzip REQUIRED)
set(KORVEL_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${KORVEL_PACKAGING_DIR}/changelog @ONLY)
set(KORVEL_COMPRESSED)
foreach(source ${PROJECT_SOURCE_DIR}/docs/korvel.1 ${PROJECT_SOURCE_DIR}/docs/korvel-install.1
               ${PROJECT_SOURCE_DIR}/docs/korvel-logplot.1 ${PROJECT_SOURCE_DIR}/docs/korvel-ltd2png.1
               ${KORVEL_PACKAGING_DIR}/changelog)
  get_filename_component(name ${source} NAME)
  set(copy ${KORVEL_PACKAGING_DIR}/gz/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${KORVEL_GZIP} -9nf ${copy}
    DEPENDS ${source} VERBATIM)
  list(APPEND KORVEL_COMPRESSED ${copy}.gz)
endforeach()
add_custom_target(korvel_compressed_docs ALL DEPENDS ${KORVEL_COMPRESSED})

# The distribution directory: the two programs, the data files and the README.
set(KORVEL_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
add_custom_target(korvel_dist ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVEL_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:korvel> $<TARGET_FILE:korvel_installer>
          ${KORVEL_DATA_FILES} ${PROJECT_SOURCE_DIR}/README.md ${KORVEL_DIST_DIR}
  COMMENT "Making the distribution directory dist/"
  VERBATIM)
add_dependencies(korvel_dist korvel korvel_installer)

install(TARGETS korvel korvel_logplot korvel_ltd2png RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Never bin/install: it would shadow the system's own install command.
install(PROGRAMS $<TARGET_FILE:korvel_installer> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME korvel-install)
# A renamed file is no target to CMake: stripped here when targets are
# (cmake --install --strip, CPACK_STRIP_FILES); both programs lose the
# compiler's notes too.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program korvel korvel-install)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment \"\${file}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
install(FILES ${KORVEL_DATA_FILES} DESTINATION ${KORVEL_INSTALL_DATA_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/QUIRKS.md
              ${PROJECT_SOURCE_DIR}/packaging/copyright ${KORVEL_PACKAGING_DIR}/gz/changelog.gz
        DESTINATION ${KORVEL_DOC_DIR})
install(FILES ${KORVEL_PACKAGING_DIR}/gz/korvel.1.gz ${KORVEL_PACKAGING_DIR}/gz/korvel-install.1.gz
              ${KORVEL_PACKAGING_DIR}/gz/korvel-ltd2png.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KORVEL_PACKAGING_DIR}/gz/korvel-logplot.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/korvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME korvel)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/korvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian package. Its dependencies are what dpkg-shlibdeps finds the
# programs linked against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VERSION ${KORVEL_DEB_VERSION})
set(CPACK_PACKAGE_CONTACT ${KORVEL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KORVEL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "audio spectrum analyser for weak-signal (EME) reception")
set(CPACK_PACKAGE_DESCRIPTION "KORVEL shows the audio of a receiver as a spectrum and a waterfall, for
weak-signal and moonbounce (EME) work: signal-to-noise measurement, band
limits, a synchronous gate, the moon's position, a partial call-sign lookup
and a long-term store. It is a DOS program rebuilt to run on a small
virtual PC of its own, in a window or headless.")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
