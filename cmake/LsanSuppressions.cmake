# Sanitizer builds: every test program and the game carry tools/lsan-suppressions.txt as the
# leak checker's default suppressions, so a plain `ctest` with leak checks on reads them too.
set(CLASSACT_LSAN_SOURCE "")
if(CLASSACT_SANITIZE)
  set(supp ${CMAKE_SOURCE_DIR}/tools/lsan-suppressions.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${supp})
  file(READ ${supp} CLASSACT_LSAN_SUPPRESSIONS)
  set(CLASSACT_LSAN_SOURCE ${CMAKE_BINARY_DIR}/lsan_suppressions.cpp)
  file(CONFIGURE OUTPUT ${CLASSACT_LSAN_SOURCE} CONTENT
"// Made by CMake from tools/lsan-suppressions.txt.
extern \"C\" const char* __lsan_default_suppressions() {
    return R\"supp(@CLASSACT_LSAN_SUPPRESSIONS@)supp\";
}
" @ONLY)
endif()
