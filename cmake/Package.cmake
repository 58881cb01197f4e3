# The Debian package of the program, made by CPack: the target "package"
# (cmake --build --preset release --target package) leaves
# dorneval_<version>_amd64.deb in the build folder. It installs, every file
# root's and none writable by the group or others:
#   /usr/bin/dorneval                                  the program, stripped
#   /usr/share/dorneval/Guida.pdf                      the manual
#   /usr/share/icons/hicolor/256x256/apps/dorneval.png the icon
#   /usr/share/applications/dorneval.desktop           the menu entry
#   /usr/share/man/man1/dorneval.1.gz                  the manual page
#   /etc/dorneval/CartellaDati.txt                     the machine's record of
#       the data folder, a conffile shipped with comments only
#   /usr/share/doc/dorneval/{copyright,changelog.gz} (a native package)
# Only the program is installed: tests, benchmarks and tools have no
# install rules.
#
# Hardened as Debian builds its own: the release preset compiles and links
# the program and every library of ours with the flags of dpkg-buildflags,
# every hardening feature on (cmake/DebianFlags.cmake): the stack protector
# (-fstack-protector-strong), fortified functions (-D_FORTIFY_SOURCE=2),
# format checks (-Wformat -Werror=format-security), a read-only relocation
# table bound at start (-z relro -z now), and a position-independent
# program (the compiler's default). The program is stripped as dh_strip
# strips one, of its symbols and of its .comment and .note sections.
#
# Reproducible: the same sources give the same .deb, byte for byte. Every
# time stamp is the date of the changelog's latest entry (SOURCE_DATE_EPOCH,
# cmake/Changelog.cmake): the archive members' times, which CPack takes from
# SOURCE_DATE_EPOCH, the manual page's date and the PDF manual's; the
# compressed documents carry none, and the compiler maps the sources'
# folder away. One thing CPack takes from the build machine: Installed-Size
# adds the staged folders' sizes as their filesystem gives them, so the same
# bytes need build folders on the same kind of filesystem (ext4's folders
# are 4 KiB each, tmpfs's smaller). The changelog's latest entry is the
# project's version: a new version starts with its entry in
# cmake/package/changelog.

set(_pkg ${CMAKE_SOURCE_DIR}/cmake/package)
set(_out ${CMAKE_BINARY_DIR}/package)
file(MAKE_DIRECTORY ${_out})

# Folders 0755 whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(_file OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The manual page's date, "<month> <year>" in Italian, from the changelog's latest entry.
set(_epoch_before "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${DORNEVAL_SOURCE_DATE_EPOCH})
string(TIMESTAMP _month "%m" UTC)
string(TIMESTAMP _year "%Y" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${_epoch_before}")
set(_months gennaio febbraio marzo aprile maggio giugno luglio agosto settembre ottobre novembre dicembre)
math(EXPR _month "${_month} - 1")
list(GET _months ${_month} _month)
set(DORNEVAL_MAN_DATE "${_month} ${_year}")

# Debian's compressed documents: gzip -9 without a name or a time stamp, so
# the same sources give the same package.
function(_dorneval_gzip source output)
  configure_file(${source} ${_out}/${output} @ONLY)
  execute_process(COMMAND gzip -9nf ${_out}/${output} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${_out}/${output}")
  endif()
endfunction()
_dorneval_gzip(${DORNEVAL_CHANGELOG} changelog)
_dorneval_gzip(${_pkg}/dorneval.1 dorneval.1)

install(TARGETS dorneval RUNTIME DESTINATION bin)
# Stripped as dh_strip strips a program: its symbols, and the .comment and
# .note sections (the compiler's and linker's names), which lintian calls
# unneeded. CPack asks for stripping (CPACK_STRIP_FILES); CMake's own
# strip, which runs first, keeps those sections.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:dorneval>\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"${CMAKE_STRIP} failed on the program\")
    endif()
  endif()")
install(FILES ${CMAKE_BINARY_DIR}/Guida.pdf DESTINATION share/dorneval PERMISSIONS ${_file})
install(FILES ${CMAKE_BINARY_DIR}/dorneval.png DESTINATION share/icons/hicolor/256x256/apps
        PERMISSIONS ${_file})
install(FILES ${CMAKE_SOURCE_DIR}/shell/dorneval.desktop DESTINATION share/applications PERMISSIONS ${_file})
install(FILES ${_out}/dorneval.1.gz DESTINATION share/man/man1 PERMISSIONS ${_file})
install(FILES ${_pkg}/copyright ${_out}/changelog.gz DESTINATION share/doc/dorneval
        PERMISSIONS ${_file})
install(FILES ${_pkg}/CartellaDati.txt DESTINATION /etc/dorneval PERMISSIONS ${_file})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorneval)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Dorneval <assistenza@dorneval.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Debian's name: dorneval_<version>_<architecture>.deb.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis, then the longer description (CPack puts the synopsis first).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fleet and gate management for an office")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Dorneval keeps a company's vehicle fleet: vehicle cards and their\n"
  "deadlines, the planner, drivers, trip sheets and the visitors' register,\n"
  "with an Italian interface. Each user works on ~/Dorneval, or on a shared\n"
  "data folder that the administrator names in /etc/dorneval/CartellaDati.txt.")
# The shared libraries the program links, found by dpkg-shlibdeps, and what
# it loads at run time: Qt's platform plugins (the windows), Qt's Italian
# texts, the fonts it draws with (DejaVu Sans, and Liberation for the Arial,
# Times New Roman and Courier New of the layouts), and xdg-open, which opens
# the manual, mails and exported files. tools/install-deps.sh lists the same
# run-time packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core, fonts-liberation, xdg-utils")
# The help's "Visualizza guida in formato PDF" opens the manual in one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS pdf-viewer)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_pkg}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack's DEB generator gives every archive member the time SOURCE_DATE_EPOCH
# names; this file, read by cpack when it packages, sets it.
file(CONFIGURE OUTPUT ${_out}/CPackProject.cmake
     CONTENT "set(ENV{SOURCE_DATE_EPOCH} ${DORNEVAL_SOURCE_DATE_EPOCH})\n")
set(CPACK_PROJECT_CONFIG_FILE ${_out}/CPackProject.cmake)
include(CPack)
