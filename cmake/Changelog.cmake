# The version and date of the latest entry of the package's changelog
# (cmake/package/changelog), read by dpkg-parsechangelog. The entry must be
# the project's version: a new version starts with its entry. Its date, as
# seconds since 1970 (DORNEVAL_SOURCE_DATE_EPOCH), is the time every file of
# the package carries (SOURCE_DATE_EPOCH), so that the same sources give the
# same package.
set(DORNEVAL_CHANGELOG ${CMAKE_SOURCE_DIR}/cmake/package/changelog)
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
if(NOT DPKG_PARSECHANGELOG)
  message(FATAL_ERROR "dpkg-parsechangelog is not installed: the package's dates come from its changelog "
                      "(Debian's package dpkg-dev; sudo ./tools/install-deps.sh installs it)")
endif()
foreach(field Version Timestamp)
  execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${DORNEVAL_CHANGELOG} -S ${field}
                  OUTPUT_VARIABLE _changelog_${field} OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _failed)
  if(_failed)
    message(FATAL_ERROR "dpkg-parsechangelog cannot read ${DORNEVAL_CHANGELOG}")
  endif()
endforeach()
if(NOT _changelog_Version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The changelog's latest entry is version ${_changelog_Version}, the project's is "
                      "${PROJECT_VERSION}: give the version its entry in ${DORNEVAL_CHANGELOG}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DORNEVAL_CHANGELOG})
set(DORNEVAL_SOURCE_DATE_EPOCH ${_changelog_Timestamp})
