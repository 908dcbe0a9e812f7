# `cmake --install build --prefix PREFIX` lays out a desktop game: the program in bin/, its
# assets in share/class-act/ (where engine/AssetFolder looks, relative to bin/), the desktop
# entry, icons drawn by tools/make-icons, the AppStream metainfo and the man page.
# `cpack -G DEB` in the build folder packs the same tree as a Debian package.
set(classact_id org.classact.ClassAct)

set(classact_icons ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${classact_icons}/hicolor/256x256/apps/class-act.png
  COMMAND make-icons ${classact_icons}
  DEPENDS make-icons
  COMMENT "Drawing the desktop icons")
add_custom_target(class-act-icons ALL DEPENDS ${classact_icons}/hicolor/256x256/apps/class-act.png)

configure_file(${CMAKE_SOURCE_DIR}/packaging/${classact_id}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${classact_id}.metainfo.xml @ONLY)

install(TARGETS class-act RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/class-act)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${classact_id}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${classact_id}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${classact_icons}/hicolor DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/class-act.6 DESTINATION share/man/man6)

set(CPACK_PACKAGE_NAME class-act)
set(CPACK_PACKAGE_VENDOR "Class Act")
set(CPACK_PACKAGE_CONTACT "Class Act developers <developers@class-act.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D game about a teacher's school days")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Library dependencies come from dpkg-shlibdeps; the font and the GL driver are read at run
# time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1, libgl1-mesa-dri")
include(CPack)
