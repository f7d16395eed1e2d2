# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, and the Debian package built from it.
include(GNUInstallDirs)

set(LUMA_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumalister)
set(LUMA_ZSH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/zsh/site-functions CACHE STRING
  "Where the zsh completions go, below the prefix (Debian: share/zsh/vendor-completions)")
set(LUMA_PACKAGE_MAINTAINER "The Lumalister developers <maintainers@lumalister.example.org>"
  CACHE STRING "The Maintainer field of the Debian package")
set(LUMA_DEBIAN_RELEASE 1)

# install(TARGETS) so that `cmake --install --strip` strips the programs; the
# settings region is an allocated section, which stripping keeps in place.
install(TARGETS lumalst lumaset RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
add_subdirectory(doc)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumalister)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumalister developers")
set(CPACK_PACKAGE_CONTACT ${LUMA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour directory lister in the style of DOS, with a setup program")
set(CPACK_PACKAGE_DESCRIPTION
  "Lumalister lists one directory in two, three, four or six columns, each name
coloured by its kind or by its extension, with sizes, dates, times and
attribute letters in the wider layouts, a footer with counts, totals, free
space and the volume label, sorting by name, extension, size or date, paging
and a review mode that pages back through the screens just written.
.
It presents the host as DOS would: drive letters, upper-case 8.3 names with
aliases, programs as .EXE. Its settings live inside the lumalst executable;
lumaset edits them on a full screen of dialogs or from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LUMA_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# One package of everything but the plain LICENSE file, plus the Debian
# copyright file and changelog.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
include(CPack)
