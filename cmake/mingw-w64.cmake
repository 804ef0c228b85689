# Cross-building for Windows with Debian's MinGW-w64 compilers (the "posix" thread model, for
# std::thread). TAVELIN_MINGW_TRIPLE names the target: x86_64-w64-mingw32 or i686-w64-mingw32.
# Wine, where it is installed, runs what the build made: tests, discovery, the tool itself.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TAVELIN_MINGW_ARCH})

set(CMAKE_C_COMPILER ${TAVELIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVELIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVELIN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TAVELIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each .exe carries its C and C++ runtimes and threads: it runs on a bare Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# What the build made runs under Wine, in a prefix of the build folder's own; scripts/wine-exec
# picks the 64- or 32-bit loader from the program.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec
    ${CMAKE_BINARY_DIR}/wine-prefix)
