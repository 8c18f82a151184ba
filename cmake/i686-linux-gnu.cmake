# Cross build for 32-bit x86 Linux with Debian's g++-i686-linux-gnu:
#   cmake -S . -B build/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
# The static programs run as they are on a 64-bit x86 kernel.
set(GRAPHGEN_CROSS_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
