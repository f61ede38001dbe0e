# Warnings, sanitizers and the Windows target settings shared by every target.
option(KELVARRO_WERROR "Treat compiler warnings as errors" ON)
option(KELVARRO_SANITIZE "Native lane: build with AddressSanitizer and UBSan" OFF)
option(KELVARRO_FUZZ "Fuzz lane (clang): instrument for libFuzzer, with ASan and UBSan, and build fuzz/" OFF)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(KELVARRO_WERROR)
  add_compile_options(-Werror)
endif()

if(WIN32)
  # Windows XP is the oldest target; anything newer is looked up at run time.
  add_compile_definitions(_WIN32_WINNT=0x0501 WINVER=0x0501 _WIN32_IE=0x0600 STRICT)
  # Static runtime: the programs need only system DLLs. No time stamp in the
  # PE header, so that two builds of one commit give the same bytes.
  add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)
  # Small programs: every function and datum in its own section, and the
  # linker drops what nothing uses (most of the static C++ runtime).
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
  # The shipped programs are made for size (Kelvarro.exe at most 500,000
  # bytes, reading every format a user may drop on it): on Windows the
  # import's time is the registry's and the writers' a straight pass. The
  # command line's speed is measured on the Linux build, which keeps -O3.
  add_compile_options($<$<CONFIG:Release>:-Os>)
elseif(KELVARRO_FUZZ)
  # Every object is instrumented for the fuzzer's coverage; only the fuzz
  # programs link the fuzzer's own main (fuzz/CMakeLists.txt).
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz lane needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
elseif(KELVARRO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
