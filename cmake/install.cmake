# What the program ships with: the introduction text, the manual page and the
# example files of answers, their installation, and the tests that check the
# installed program and its documentation.  Included from the root after the
# targets are defined.

include(GNUInstallDirs)

# The program shows orvessa.txt from the working folder: a copy next to the
# binary lets a run from the build folder show the introduction.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/doc/orvessa.txt
               ${CMAKE_CURRENT_BINARY_DIR}/orvessa.txt COPYONLY)

install(TARGETS transit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES doc/transit.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES doc/orvessa.txt README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

if(TRANSIT_TESTS)
  # Installs into a temporary prefix and runs the installed program there.
  add_test(NAME install
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/install_test.sh
                   ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_INSTALL_BINDIR}
                   ${CMAKE_INSTALL_MANDIR} ${CMAKE_INSTALL_DOCDIR})
  # The manual page and the introduction text in their source form; skipped
  # where groff is missing.
  add_test(NAME documentation
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/documentation_test.sh
                   ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(documentation PROPERTIES SKIP_RETURN_CODE 77)
endif()
