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
# install_manual_page: configures doc/NAME.1.in, whose paths follow the
# installation prefix and whose header carries the version, into the build
# folder, and installs it into section 1 of the manual.  The page is written
# again at install time with the prefix in force then (cmake --install
# --prefix, or /usr for the Debian package), so the paths it names are those
# the files are installed to.
function(install_manual_page name)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/doc/${name}.1.in)
  configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/doc/${name}.1 @ONLY)
  set(staged ${CMAKE_CURRENT_BINARY_DIR}/doc/installed/${name}.1)
  install(CODE "
    set(PROJECT_VERSION [[${PROJECT_VERSION}]])
    cmake_path(APPEND CMAKE_INSTALL_PREFIX [[${CMAKE_INSTALL_DOCDIR}]]
               OUTPUT_VARIABLE CMAKE_INSTALL_FULL_DOCDIR)
    configure_file([[${source}]] [[${staged}]] @ONLY)
    file(INSTALL [[${staged}]]
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\")")
endfunction()

install_manual_page(transit)
install(FILES doc/orvessa.txt README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

if(TRANSIT_TESTS)
  # Installs into a temporary prefix and runs the installed program there.
  add_test(NAME install
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/install_test.sh
                   ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_INSTALL_BINDIR}
                   ${CMAKE_INSTALL_MANDIR} ${CMAKE_INSTALL_DOCDIR})
  # The manual page as configured in the build folder, and the introduction
  # text; skipped where groff is missing.
  add_test(NAME documentation
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/documentation_test.sh
                   ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/doc/transit.1
                   ${PROJECT_VERSION})
  set_tests_properties(documentation PROPERTIES SKIP_RETURN_CODE 77)
endif()
