# The version of the project, from the project() line, as a header for the
# toolkit, which writes "PROGRAM VERSION" for every program: link
# project_version and include "toolkit/version.h".

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/toolkit/version.h.in
               ${CMAKE_BINARY_DIR}/generated/toolkit/version.h @ONLY)
add_library(project_version INTERFACE)
target_include_directories(project_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
