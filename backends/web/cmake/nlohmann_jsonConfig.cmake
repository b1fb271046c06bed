# Header-only nlohmann_json for the browser build, from the headers scripts/web links into QZ_WEB_DEPS.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$ENV{QZ_WEB_DEPS}/include")
endif()
set(nlohmann_json_FOUND TRUE)
