# Shared part of the MinGW-w64 toolchain files. The including file sets
# KELVARRO_MINGW_TRIPLE. The posix thread model is used because GoogleTest's
# std::mutex needs it; programs are linked statically (CompilerOptions.cmake)
# so that they need nothing but system DLLs.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER   ${KELVARRO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELVARRO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${KELVARRO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KELVARRO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test programs run under Wine through this script (written by KelvarroTesting).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
