# SPDX-License-Identifier: MIT
# What `cmake --install` puts where. The Debian package is built from these
# rules by debhelper (debian/), so the two never differ.
include(GNUInstallDirs)

set(LUMA_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumalister)
set(LUMA_ZSH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/zsh/site-functions CACHE STRING
  "Where the zsh completions go, below the prefix (Debian: share/zsh/vendor-completions)")
# A Debian package carries the licence as its copyright file instead (a
# second copy is what its checks warn about).
option(LUMA_INSTALL_LICENSE "Install LICENSE with the documentation" ON)

# install(TARGETS) so that `cmake --install --strip` strips the programs; the
# settings region is an allocated section, which stripping keeps in place.
install(TARGETS lumalst lumaset RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
add_subdirectory(doc)
