# The shipped configuration: a 32-bit Windows DLL from Debian's mingw-w64
# cross compiler. Test programs run under Wine through the emulator wrapper.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
# The posix thread model gives the tests std::thread; everything is linked
# statically so the DLL and the test programs import only system DLLs. The
# shipped checker is built with the win32 thread model instead
# (toolchain-mingw-i686-win32-threads.cmake): posix's threads library
# imports GetTickCount64, which Windows XP lacks.
if(NOT VANTREL_MINGW_THREADS)
  set(VANTREL_MINGW_THREADS posix)
endif()
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-${VANTREL_MINGW_THREADS})
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-${VANTREL_MINGW_THREADS})
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(_vantrel_x86_flags "-msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "${_vantrel_x86_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_vantrel_x86_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh")
