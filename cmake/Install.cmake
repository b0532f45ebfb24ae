# What `cmake --install` puts under the prefix, at the standard places: the
# program, its help library, the launcher, the icons, the software-centre
# metadata, the manual page and the documentation.
include(GNUInstallDirs)

set(BRINEKEG_APP_ID org.brinekeg.Brinekeg)
set(BRINEKEG_LICENSE LicenseRef-proprietary)
set(BRINEKEG_WEB_ADDRESS "https://brinekeg.org" CACHE STRING
    "The project's web address, named in the software-centre metadata and the package")

# The help manager looks for the help library in <prefix>/share/brinekeg
# beside <prefix>/bin; other layouts would lose help.
set(BRINEKEG_DATA_DIR ${CMAKE_INSTALL_DATADIR}/brinekeg)
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin" OR NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(WARNING "Installed under ${CMAKE_INSTALL_BINDIR} and ${CMAKE_INSTALL_DATADIR}, "
                  "the program will not find its help library (it looks in ../share/brinekeg)")
endif()

set(data ${PROJECT_SOURCE_DIR}/data)
set(generated ${PROJECT_BINARY_DIR}/data)

configure_file(${data}/${BRINEKEG_APP_ID}.metainfo.xml.in
               ${generated}/${BRINEKEG_APP_ID}.metainfo.xml @ONLY)

if(TARGET brinekeg)
  install(TARGETS brinekeg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/help/Brinekeg.HLP DESTINATION ${BRINEKEG_DATA_DIR})
install(FILES ${data}/${BRINEKEG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${data}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "*.png")
install(FILES ${generated}/${BRINEKEG_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The manual page names installed paths, so it is written when installing,
# for the prefix installed to (the package's /usr, or --prefix).
install(CODE "
  set(BRINEKEG_MANUAL_PAGE_SOURCE \"${data}/brinekeg.1.in\")
  set(BRINEKEG_MANUAL_PAGE_DIR \"${CMAKE_INSTALL_MANDIR}/man1\")
  set(BRINEKEG_DOC_DIR \"${CMAKE_INSTALL_DATADIR}/doc/brinekeg\")
  set(BRINEKEG_DATA_DIR \"${BRINEKEG_DATA_DIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallManualPage.cmake)
install(FILES ${PROJECT_SOURCE_DIR}/docs/drives.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brinekeg)
# The README's links to docs/ lead to the documents installed beside it.
install(CODE "
  set(BRINEKEG_README_SOURCE \"${PROJECT_SOURCE_DIR}/README.md\")
  set(BRINEKEG_DOC_DIR \"${CMAKE_INSTALL_DATADIR}/doc/brinekeg\")
  set(BRINEKEG_INSTALLED_DOCS drives.md)")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallReadme.cmake)

include(${PROJECT_SOURCE_DIR}/cmake/Package.cmake)
