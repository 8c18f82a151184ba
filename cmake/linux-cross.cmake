# The part every Linux cross toolchain file here shares. The including file
# sets GRAPHGEN_CROSS_TRIPLE (Debian's name for the target, as in the
# compiler's name) and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${GRAPHGEN_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${GRAPHGEN_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${GRAPHGEN_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static programs need no C library of the target's on the machine that runs
# them, under an emulator or not.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
