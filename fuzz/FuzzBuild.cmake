# Included by the fuzz preset through CMAKE_PROJECT_INCLUDE. The fuzz targets are added
# once the whole project has been read (the libraries they use exist then), and no
# other build ever sees them.
#
# The preset sets the sanitizers in its own flags rather than through QZ_SANITIZE:
# clang 14 cannot build the runtime's coroutines with coverage and UBSan's function
# check together, and -fno-sanitize=function has to come after every -fsanitize.
cmake_language(DEFER CALL include ${CMAKE_SOURCE_DIR}/fuzz/FuzzTargets.cmake)
