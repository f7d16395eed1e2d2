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
# The system settings file, all comments, where the lister reads it: only by
# an install into /usr, as a distribution's package makes (whose rules then
# mark it a configuration file); /etc is not an install's into /usr/local or
# ~/.local, whose lister would never read it there. An existing file is the
# administrator's and stays as it is.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\" AND NOT EXISTS \"\$ENV{DESTDIR}/etc/lumalister/lumalst.conf\")
    file(INSTALL DESTINATION \"/etc/lumalister\" TYPE FILE
      FILES \"${CMAKE_SOURCE_DIR}/doc/lumalst.conf\")
  endif()")
add_subdirectory(doc)
