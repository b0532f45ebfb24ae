# The Debian package, built by CPack from what `cmake --install` puts under
# the prefix:  cpack -G DEB  in the build directory (or the target package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brinekeg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Brinekeg developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "catalogue of software on floppy disks, and a disk duplicator")
set(CPACK_PACKAGE_DESCRIPTION
    "Brinekeg keeps a catalogue of software packages that live on floppy\n\
disks, and copies those disks track by track, in a jokey pirate voice.\n\
It copies from and to real floppy drives, USB floppy drives, disk-image\n\
files and folders of images.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${BRINEKEG_WEB_ADDRESS})
set(CPACK_PACKAGE_CONTACT "The Brinekeg developers" CACHE STRING
    "The package's maintainer, \"Name <address>\"")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Run-time dependencies from the program's own libraries (dpkg-shlibdeps);
# the fonts its dialogs ask for and Wayland's display plug-in are welcome
# but not required (X11 is in Qt's own library).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-urw-base35, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Packing needs only what is installed, not the tests: build the program,
# then pack (nothing is built on the way).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

include(CPack)
