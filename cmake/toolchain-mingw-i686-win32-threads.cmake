# The 32-bit Windows configuration with the compiler of the win32 thread
# model: the shipped vantrel-cfg.exe is built with it, so that it imports
# nothing Windows XP SP3 lacks. It has no std::thread, so the tests keep the
# posix model of toolchain-mingw-i686.cmake.
set(VANTREL_MINGW_THREADS win32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-i686.cmake)
