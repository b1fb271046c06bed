# Header-only glm for the browser build, from the headers scripts/web links into QZ_WEB_DEPS.
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$ENV{QZ_WEB_DEPS}/include")
endif()
set(glm_FOUND TRUE)
