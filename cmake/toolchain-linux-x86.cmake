# 32-bit x86 code on Linux: the detour facility and the hook entry points run
# as real x86-32 machine code here.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# SSE arithmetic rounds each single-precision operation; x87 would keep
# 80-bit intermediates and change the last bit of the glide results.
set(_vantrel_x86_flags "-m32 -msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "${_vantrel_x86_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_vantrel_x86_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
