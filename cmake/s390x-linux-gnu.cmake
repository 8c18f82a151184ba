# Cross build for big-endian 64-bit IBM Z Linux with Debian's
# g++-s390x-linux-gnu; tests run under qemu-user:
#   cmake -S . -B build/s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake
set(GRAPHGEN_CROSS_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
find_program(GRAPHGEN_QEMU NAMES qemu-s390x qemu-s390x-static)
if(GRAPHGEN_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GRAPHGEN_QEMU})
endif()
