# What `cmake --install` (and `make install`) puts where: the two programs, their manual
# pages, and the example quizzes, built and as sources, under share/doc/quizplayer.
include(GNUInstallDirs)

install(TARGETS quizplayer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quizmake)
  install(TARGETS quizmake RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The manual pages carry the project's version.
set(QP_MAN_PAGES)
foreach(page quizplayer.1 quizmake.1)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  list(APPEND QP_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page})
endforeach()
install(FILES ${QP_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/docs/quiz-source.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
if(TARGET examples)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
          FILES_MATCHING PATTERN "*.QIZ" PATTERN "*.MLT" PATTERN "*.TST")
endif()

# The installed player must still pass its own check: a stripping install keeps what the
# check covers, but anything that rewrote the loaded part of the program (a changed run
# path, say) would leave a player that refuses to start. Better to fail the install.
install(CODE "
  set(qp_player \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quizplayer\")
  execute_process(COMMAND \"$<TARGET_FILE:stamp_checksum>\" --check \"\${qp_player}\" RESULT_VARIABLE qp_check)
  if(NOT qp_check EQUAL 0)
    message(FATAL_ERROR \"\${qp_player} does not pass its own integrity check\")
  endif()
")

# The manual pages must format without a single warning.
add_test(NAME ManPages.FormatWithoutWarnings
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/man_lint.sh ${QP_MAN_PAGES})

# The install test: installs into a temporary folder, stripping, and plays from there.
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
