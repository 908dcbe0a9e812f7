# The shipped assets, copied beside the game's executable at every build, so the build folder
# runs wherever it is moved; the source tree is only the resolver's last fallback.
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/AssetFolder.cpp TARGET_DIRECTORY engine
  PROPERTIES COMPILE_DEFINITIONS CLASSACT_SOURCE_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets")

file(GLOB_RECURSE classact_asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(classact_assets_stamp ${CMAKE_BINARY_DIR}/app/assets.stamp)
add_custom_command(OUTPUT ${classact_assets_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf $<TARGET_FILE_DIR:class-act>/assets
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets $<TARGET_FILE_DIR:class-act>/assets
  COMMAND ${CMAKE_COMMAND} -E touch ${classact_assets_stamp}
  DEPENDS ${classact_asset_files}
  COMMENT "Copying the assets beside class-act")
add_custom_target(class-act-assets ALL DEPENDS ${classact_assets_stamp})
add_dependencies(class-act class-act-assets)
