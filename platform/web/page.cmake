# The page: the game with the web back end (vantorel.js and .wasm), its data
# package, the tune rendered with the desktop's soundfont, and index.html,
# assembled in VANTOREL_WEB_OUT.  The page's entry is the host's
# (host/page/), as the desktop's is host/main.cpp.
file(GLOB WEB_BACKEND ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(REMOVE_ITEM WEB_BACKEND ${CMAKE_CURRENT_SOURCE_DIR}/PngStored.cpp)
file(GLOB PAGE_ENTRY ${ROOT}/host/page/*.cpp)

set(DATA ${VANTOREL_DATA_DIR})
add_executable(vantorel ${PAGE_ENTRY} ${WEB_BACKEND})
target_include_directories(vantorel PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(vantorel PRIVATE web_core)
target_compile_options(vantorel PRIVATE ${WARNINGS})
# Linked at -Os (the code was compiled at -O2); the data package holds what
# the game reads from its folder, in /game.
target_link_options(vantorel PRIVATE -Os -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=[] --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/page.js
  "SHELL:--preload-file ${DATA}/cg.qda@/game/cg.qda" "SHELL:--preload-file ${DATA}/wave@/game/wave"
  "SHELL:--preload-file ${DATA}/music.mid@/game/music.mid")
# The package is made again when any of its files changes.
file(GLOB WAVES ${DATA}/wave/*.wav)
set_target_properties(vantorel PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VANTOREL_WEB_OUT}
  LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/page.js;${DATA}/cg.qda;${DATA}/music.mid;${WAVES}")

# The tune as the desktop's synthesiser plays it, encoded for streaming.
set(SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH "the General MIDI soundfont of the tune")
find_program(FLUIDSYNTH fluidsynth REQUIRED)
find_program(FFMPEG ffmpeg REQUIRED)
add_custom_command(
  OUTPUT ${VANTOREL_WEB_OUT}/vantorel-tune.ogg
  COMMAND ${FLUIDSYNTH} -ni -q -F ${CMAKE_BINARY_DIR}/tune.wav -r 48000 ${SOUNDFONT} ${DATA}/music.mid
  COMMAND ${FFMPEG} -loglevel error -y -i ${CMAKE_BINARY_DIR}/tune.wav -c:a libopus -b:a 48k
          ${VANTOREL_WEB_OUT}/vantorel-tune.ogg
  DEPENDS ${DATA}/music.mid
  COMMENT "Rendering the tune for the page"
  VERBATIM)
add_custom_command(
  OUTPUT ${VANTOREL_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/index.html ${VANTOREL_WEB_OUT}/index.html
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/index.html
  VERBATIM)
# The desktop entry's icon, as the page's.
set(ICON ${VANTOREL_DATA_DIR}/../icons/64x64/vantorel.png)
add_custom_command(
  OUTPUT ${VANTOREL_WEB_OUT}/vantorel.png
  COMMAND ${CMAKE_COMMAND} -E copy ${ICON} ${VANTOREL_WEB_OUT}/vantorel.png
  DEPENDS ${ICON}
  VERBATIM)
add_custom_target(vantorel_page ALL
  DEPENDS ${VANTOREL_WEB_OUT}/vantorel-tune.ogg ${VANTOREL_WEB_OUT}/index.html ${VANTOREL_WEB_OUT}/vantorel.png)
add_dependencies(vantorel_page vantorel)
