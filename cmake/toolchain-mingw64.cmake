# Cross-builds for 64-bit Windows with Debian's mingw-w64 (the posix threads flavour,
# package g++-mingw-w64-x86-64-posix):
#     cmake -S . -B build-win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(sorrel_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${sorrel_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${sorrel_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${sorrel_mingw}-windres)

# Libraries and headers come from the target's tree only, programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${sorrel_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtimes (libgcc, libstdc++, winpthread) go into every binary, so an .exe or the
# module needs nothing beside it but the system's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
