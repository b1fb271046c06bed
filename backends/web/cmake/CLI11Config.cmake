# Header-only CLI11 for the browser build, from the headers scripts/web links into QZ_WEB_DEPS.
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$ENV{QZ_WEB_DEPS}/include")
endif()
set(CLI11_FOUND TRUE)
