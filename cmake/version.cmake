# The version of the project, from the project() line, as a header for the
# programs: link transit_version and include "transit/version.h".

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/transit/version.h.in
               ${CMAKE_BINARY_DIR}/generated/transit/version.h @ONLY)
add_library(transit_version INTERFACE)
target_include_directories(transit_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
