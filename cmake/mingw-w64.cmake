# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix
# thread model, for std::thread and std::mutex):
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake ...
# VK14_WIN_PREFIX, when set, is where the Windows builds of the libraries
# live (scripts/build-windows.sh makes them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VK14_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VK14_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VK14_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VK14_MINGW}-windres)
set(CMAKE_AR ${VK14_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VK14_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${VK14_MINGW} $ENV{VK14_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs built here run on this machine under Wine (tests, try_run).
find_program(VK14_WINE wine)
if(VK14_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VK14_WINE})
endif()
