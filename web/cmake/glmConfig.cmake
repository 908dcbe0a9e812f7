# GLM for the web build: the headers copied under web/deps/prefix.
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CLASSACT_WEB_PREFIX}/include")
endif()
set(glm_FOUND TRUE)
