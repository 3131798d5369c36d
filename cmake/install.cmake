# What `cmake --install` (and `make install`) puts where: the two programs, their manual
# pages, and the example quizzes, built and as sources, under share/doc/quizplayer.
include(GNUInstallDirs)

install(TARGETS quizplayer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quizmake)
  install(TARGETS quizmake RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/man/quizplayer.1 ${CMAKE_SOURCE_DIR}/man/quizmake.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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

# The install test: installs into a temporary folder, stripping, and plays from there.
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
