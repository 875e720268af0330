# Installation and packaging: `cmake --install` lays out bin/tavrin (the manual page and the shell
# completions are installed by src/docgen), and `cpack -G DEB` packages that layout.
include(GNUInstallDirs)

install(TARGETS tavrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VERSION ${TAVRIN_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Record structured coding session journals inside git repos")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "tavrin records structured coding-session journals inside a git repository: sessions with "
       "notes, blockers and corrections, a repo-wide todo list, and handoff documents that "
       "summarise a session and every change in the working tree.")
# The maintainer field is required; no public address exists yet.
set(CPACK_PACKAGE_CONTACT "tavrin maintainers <maintainers@tavrin.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The libraries the binary links are found by dpkg-shlibdeps, so the list stays true however the
# binary is linked (libc alone once it is self-contained); git is run, not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS git)
include(CPack)
