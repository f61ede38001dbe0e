# 32-bit Windows: the lane that builds the shipped Kelvarro.exe.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KELVARRO_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
