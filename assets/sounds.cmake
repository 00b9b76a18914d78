# The pack's sounds and music are synthesised by a script with sox and lame, apart from the pictures,
# so either can be remade without the other. The placeholder pack counts as made only with them.
find_program(BASH_EXECUTABLE bash REQUIRED)
find_program(SOX_EXECUTABLE sox REQUIRED)
find_program(LAME_EXECUTABLE lame REQUIRED)
set(sounds_script ${PROJECT_SOURCE_DIR}/tools/pack/make_sounds.sh)
set(sounds_stamp ${FIVECASES_ASSET_DIR}/.sounds-generated)
add_custom_command(OUTPUT ${sounds_stamp}
  COMMAND ${CMAKE_COMMAND} -E env SOX=${SOX_EXECUTABLE} LAME=${LAME_EXECUTABLE}
          ${BASH_EXECUTABLE} ${sounds_script} ${FIVECASES_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${sounds_stamp}
  DEPENDS ${sounds_script}
  COMMENT "Synthesising the pack's sounds and music")
add_custom_target(pack_sounds ALL DEPENDS ${sounds_stamp})
add_dependencies(placeholder_assets pack_sounds)
