# Installation layout: programs, generated data, desktop entry, icons,
# AppStream metainfo and the man page, in the places a Linux desktop looks.
include(GNUInstallDirs)

set(VANTOREL_APP_ID io.github.vantorel.vantorel)

# Debian's games layout puts the programs in games/ and the data in
# share/games/vantorel; the desktop entry, metainfo, icons and man page stay
# in their standard places either way.
option(VANTOREL_GAMES_LAYOUT "Install the programs in games/ and the data in share/games/vantorel" OFF)
if(VANTOREL_GAMES_LAYOUT)
  set(VANTOREL_PROGRAM_DIR games)
  set(VANTOREL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/games/vantorel)
else()
  set(VANTOREL_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
  set(VANTOREL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/vantorel)
endif()
cmake_path(ABSOLUTE_PATH VANTOREL_PROGRAM_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
  OUTPUT_VARIABLE VANTOREL_FULL_PROGRAM_DIR)
cmake_path(ABSOLUTE_PATH VANTOREL_SHARE_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
  OUTPUT_VARIABLE VANTOREL_FULL_SHARE_DIR)

# The installed game finds its data here when started outside a data
# folder (see platform/os/UserFolder.h).  The relative form lets a tree
# installed under another prefix (cmake --install --prefix) find its own.
target_compile_definitions(vantorel PRIVATE
  VANTOREL_INSTALLED_DATADIR="${VANTOREL_FULL_SHARE_DIR}")
# Replays, and the sim's script runs started away from any data, play with
# the data the game would find.
target_compile_definitions(vantorel_replay PRIVATE
  VANTOREL_INSTALLED_DATADIR="${VANTOREL_FULL_SHARE_DIR}")
target_compile_definitions(vantorel_sim_core PRIVATE
  VANTOREL_INSTALLED_DATADIR="${VANTOREL_FULL_SHARE_DIR}")
cmake_path(RELATIVE_PATH VANTOREL_FULL_SHARE_DIR
  BASE_DIRECTORY ${VANTOREL_FULL_PROGRAM_DIR} OUTPUT_VARIABLE VANTOREL_DATA_FROM_BIN)
target_compile_definitions(vantorel_os PRIVATE
  VANTOREL_DATADIR_FROM_BINDIR="${VANTOREL_DATA_FROM_BIN}")

# The man page names the data folder of this prefix and layout; its option
# list is filled in from the option table at build time (tools/manual).
set(OPTION_LIST "@OPTION_LIST@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/../dist/vantorel.6.in ${CMAKE_BINARY_DIR}/tools/manual/vantorel.6.in @ONLY)
# The sim's page names its options itself.
configure_file(${CMAKE_CURRENT_LIST_DIR}/../dist/vantorel-sim.6.in ${CMAKE_BINARY_DIR}/vantorel-sim.6 @ONLY)

install(TARGETS vantorel vantorel-sim RUNTIME DESTINATION ${VANTOREL_PROGRAM_DIR})

install(FILES ${VANTOREL_DATA_DIR}/cg.qda ${VANTOREL_DATA_DIR}/music.mid
  DESTINATION ${VANTOREL_SHARE_DIR})
install(DIRECTORY ${VANTOREL_DATA_DIR}/wave/ DESTINATION ${VANTOREL_SHARE_DIR}/wave
  FILES_MATCHING PATTERN "*.wav")

set(VANTOREL_DIST ${CMAKE_CURRENT_LIST_DIR}/../dist)
install(FILES ${VANTOREL_DIST}/vantorel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VANTOREL_DIST}/${VANTOREL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/vantorel.6 ${CMAKE_BINARY_DIR}/vantorel-sim.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The installed README says where this installation keeps its data; the one
# in the sources can only name the default prefix's.
set(VANTOREL_README ${VANTOREL_DIST}/../README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VANTOREL_README})
file(READ ${VANTOREL_README} VANTOREL_README_TEXT)
set(VANTOREL_README_HEADING "\n## Installing\n\n")
string(FIND "${VANTOREL_README_TEXT}" "${VANTOREL_README_HEADING}" VANTOREL_README_AT)
if(VANTOREL_README_AT LESS 0)
  message(FATAL_ERROR "README.md has no '## Installing' section to name the installed data folder in")
endif()
string(REPLACE "${VANTOREL_README_HEADING}"
  "${VANTOREL_README_HEADING}This copy was installed with the game; its data is in `${VANTOREL_FULL_SHARE_DIR}/`.\n\n"
  VANTOREL_README_TEXT "${VANTOREL_README_TEXT}")
file(WRITE ${CMAKE_BINARY_DIR}/README.md.new "${VANTOREL_README_TEXT}")
configure_file(${CMAKE_BINARY_DIR}/README.md.new ${CMAKE_BINARY_DIR}/README.md COPYONLY)
install(FILES ${VANTOREL_DIST}/../LICENSE ${CMAKE_BINARY_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The art generator draws the icons into icons/<size>/vantorel.png.
foreach(size 32x32 64x64 128x128 256x256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/vantorel.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
