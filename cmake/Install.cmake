# Installing and packaging: `cmake --install build --prefix P` lays the game out as a desktop
# application under P, and `cpack -G DEB` (tools/package.sh) wraps the same layout in a .deb.
include(GNUInstallDirs)

set(FIVECASES_APP_ID org.fivecases.FiveCases)
set(FIVECASES_RELEASE_DATE 2026-12-24)
set(FIVECASES_INSTALL_PACK_DIR ${CMAKE_INSTALL_DATADIR}/fivecases/assets)  # relative unless a packager says otherwise

# The binary finds its art pack relative to its own location, so the installed tree can be moved or
# packaged and a build tree's binary still plays on the pack of its own build. Both paths are relative;
# no absolute path of this machine is compiled in.
file(RELATIVE_PATH FIVECASES_PACK_FROM_INSTALLED_BINARY ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/fivecases/assets)
file(RELATIVE_PATH FIVECASES_PACK_FROM_BUILD_BINARY ${CMAKE_BINARY_DIR} ${FIVECASES_ASSET_DIR})
get_target_property(fivecases_output_dir fivecases RUNTIME_OUTPUT_DIRECTORY)
if(fivecases_output_dir)
  file(RELATIVE_PATH FIVECASES_PACK_FROM_BUILD_BINARY ${fivecases_output_dir} ${FIVECASES_ASSET_DIR})
endif()
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/app/pack_location.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  FIVECASES_PACK_FROM_INSTALLED_BINARY="${FIVECASES_PACK_FROM_INSTALLED_BINARY}"
  FIVECASES_PACK_FROM_BUILD_BINARY="${FIVECASES_PACK_FROM_BUILD_BINARY}")

# The launcher's icon is drawn from a picture of the pack, picked by its file name so that a redrawn
# pack brings its own icon along.
set(FIVECASES_ICON_SOURCE ${FIVECASES_ASSET_DIR}/mainscren_handcuffs.png
    CACHE FILEPATH "The picture the desktop icon is made from")
set(FIVECASES_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
add_executable(make_icons ${PROJECT_SOURCE_DIR}/tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
add_custom_command(OUTPUT ${icon_dir}/.made
  COMMAND make_icons --source ${FIVECASES_ICON_SOURCE} --out ${icon_dir}/hicolor --name ${FIVECASES_APP_ID}
          ${FIVECASES_ICON_SIZES}
  COMMAND ${CMAKE_COMMAND} -E touch ${icon_dir}/.made
  DEPENDS make_icons ${FIVECASES_ICON_SOURCE}
  COMMENT "Drawing the desktop icons")
add_custom_target(desktop_icons ALL DEPENDS ${icon_dir}/.made)
add_dependencies(desktop_icons placeholder_assets)

# The man page carries the version; it is compressed as Debian installs man pages.
set(man_page ${CMAKE_BINARY_DIR}/packaging/fivecases.6)
configure_file(${PROJECT_SOURCE_DIR}/packaging/fivecases.6 ${man_page} @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT ${man_page}.gz
  COMMAND ${GZIP_EXECUTABLE} -9 -n -f -k ${man_page}
  DEPENDS ${man_page}
  COMMENT "Compressing the man page")
add_custom_target(man_page ALL DEPENDS ${man_page}.gz)

set(metainfo ${CMAKE_BINARY_DIR}/packaging/${FIVECASES_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${FIVECASES_APP_ID}.metainfo.xml.in ${metainfo} @ONLY)

install(TARGETS fivecases RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The generated pack shares its folder with the build files and stamps of its generators; only the
# pack goes out.
install(DIRECTORY ${FIVECASES_ASSET_DIR}/ DESTINATION ${FIVECASES_INSTALL_PACK_DIR}
  PATTERN CMakeFiles EXCLUDE
  REGEX "/(Makefile|[^/]*\\.cmake|[^/]*\\.ninja[^/]*|make_art_pack|\\.[^/]*)$" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${FIVECASES_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The README documents the scripted-play language the man page refers to.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fivecases)

# The .deb: its dependencies are the shared libraries the binary links (found by dpkg-shlibdeps)
# plus the font the game asks for by name ("Arial", served by its metric twin).
set(FIVECASES_PACKAGE_CONTACT "Five Cases developers <developers@fivecases.invalid>"
    CACHE STRING "The maintainer named in the .deb")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fivecases)
set(CPACK_PACKAGE_VENDOR "Five Cases developers")
set(CPACK_PACKAGE_CONTACT ${FIVECASES_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hidden-object detective game in five cases")
# Kept under 80 columns a line: dpkg shows the description as written.
set(CPACK_PACKAGE_DESCRIPTION "Each case has four search stages, where you find ten listed objects in an
animated picture against a two-minute clock, and a finale that ends with the
choice of which of two suspects to arrest. Plays with the mouse or a touch
screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-liberation2")
include(CPack)
