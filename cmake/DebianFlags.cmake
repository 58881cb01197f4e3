# Debian's build flags for the release build (DORNEVAL_DEBIAN_FLAGS, which
# the release preset sets): what dpkg-buildflags gives with every hardening
# feature on (DEB_BUILD_MAINT_OPTIONS=hardening=+all), read at configure
# time and set for the whole build, so that the program and every library of
# ours it links are compiled and linked with them. Run from the sources'
# folder, so that the path it maps away in the debugging data is theirs.
# Where dpkg-buildflags is missing (not a Debian machine), the build says so
# and goes on with the compiler's own flags.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(NOTICE "dpkg-buildflags is not installed (not a Debian machine?): the release build takes "
                 "the compiler's own flags, without Debian's hardening.")
  return()
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE _deb_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE _failed)
  if(_failed)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
endforeach()
message(STATUS "Debian's build flags: ${_deb_CPPFLAGS} ${_deb_CXXFLAGS} ${_deb_LDFLAGS}")
# Before the build type's own (Release: -O3 -DNDEBUG), which CMake puts after.
string(APPEND CMAKE_CXX_FLAGS " ${_deb_CPPFLAGS} ${_deb_CXXFLAGS}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${_deb_LDFLAGS}")
endforeach()
