# The compiler of the DOS programs, its flags, and the check that it builds
# for DOS at all, which sets TAVRIN_DOS_BUILT. No C++ compiler for the 8086
# is packaged, so the route is: clang compiles the C++ for the MSP430, a
# 16-bit little-endian machine with 16-bit int and pointers;
# tools/msp430_to_8086 translates its assembly into 8086 assembly; GNU as,
# which refuses what the 8086 lacks but the 386's FS and GS prefixes (the
# disassembly test finds those), and GNU ld make the program.
# cmake/DosProgram.cmake makes programs with it.
#
# Its flags are its own, as Linux's real-mode boot code has its own: none of
# the host's flags (CMAKE_CXX_FLAGS and its per-build-type forms, CXXFLAGS,
# LDFLAGS) reach it, since a packager's hardening would change a program
# whose every byte is tested on DOS. So a Debug, a Release and a packager's
# build make the same TAVRIN.EXE, byte for byte (the test
# package_PackagerBuild compares them).

find_program(dos_clang_default NAMES clang++ clang++-14)
set(TAVRIN_DOS_CLANG "${dos_clang_default}" CACHE FILEPATH
    "The clang++, with the msp430 target, that builds TAVRIN.EXE")
# The program's one code generation takes LLVM's own tools of the clang's
# version, which lie beside its real path (Debian's llvm-N, which clang-N
# recommends).
set(dos_llvm_tools "")
if(TAVRIN_DOS_CLANG)
  get_filename_component(dos_clang_real ${TAVRIN_DOS_CLANG} REALPATH)
  get_filename_component(dos_llvm_tools ${dos_clang_real} DIRECTORY)
endif()
unset(TAVRIN_DOS_LLVM_LINK CACHE)
unset(TAVRIN_DOS_OPT CACHE)
find_program(TAVRIN_DOS_LLVM_LINK llvm-link PATHS ${dos_llvm_tools} NO_DEFAULT_PATH)
find_program(TAVRIN_DOS_OPT opt PATHS ${dos_llvm_tools} NO_DEFAULT_PATH)
find_package(Python3 COMPONENTS Interpreter)
# The translator's interpreter as it names itself, not a launcher on the
# PATH in front of it, such as pyenv's shims, which cost a tenth of a
# second at each of the translator's runs: its tests make hundreds.
set(TAVRIN_DOS_PYTHON ${Python3_EXECUTABLE})
if(Python3_FOUND)
  execute_process(COMMAND ${Python3_EXECUTABLE} -c "import sys; print(sys.executable)"
                  OUTPUT_VARIABLE interpreter OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND EXISTS "${interpreter}")
    set(TAVRIN_DOS_PYTHON ${interpreter})
  endif()
endif()
find_program(TAVRIN_GNU_AS as)
find_program(TAVRIN_GNU_LD ld)
find_program(TAVRIN_OBJCOPY objcopy)
find_program(TAVRIN_NM nm)

set(TAVRIN_TRANSLATOR_DIR ${PROJECT_SOURCE_DIR}/tools/msp430_to_8086)
set(TAVRIN_TRANSLATOR ${TAVRIN_TRANSLATOR_DIR}/msp430_to_8086.py)
# What the route reads, and nothing else (-nostdinc): our own folders, then
# the folders of the headers below, each where the route's clang finds it
# when it compiles for the machine it runs on. The host compiler's folders
# play no part, so that a host g++ of any version, or a host clang, gives
# the same TAVRIN.EXE. The core needs <cstdint>, <cstddef>, <string_view>,
# <array> and <type_traits>: libstdc++'s (Debian's libstdc++-12-dev, which
# clang's package brings), whose configuration includes glibc's
# <features.h> (libc6-dev, which libstdc++ brings); clang's <stdint.h> and
# <stddef.h> come ahead of glibc's, or std::int32_t comes out 16 bits wide.
# tools/msp430_to_8086 holds stand-ins for <cwchar>, which <string_view>
# includes for declarations the core never uses, and for glibc's
# gnu/stubs-32.h, which only the i386 headers (libc6-dev-i386) have.
# A row: the header, and what its folder gives.
set(dos_header_rows
  "array            libstdc++'s headers"
  "bits/c++config.h libstdc++'s configuration for this machine"
  "stdint.h         clang's own headers"
  "sys/cdefs.h      glibc's headers for this machine"
  "features.h       glibc's headers")
# The folder in which the route's clang, compiling for this machine, finds
# header: -H lists the headers a compilation opens, the source's own
# includes after one dot. Empty when it finds none.
function(dos_header_folder header out)
  set(probe ${CMAKE_BINARY_DIR}/dos_header_probe.cpp)
  file(WRITE ${probe} "#include <${header}>\n")
  execute_process(COMMAND ${TAVRIN_DOS_CLANG} -std=c++20 -ffreestanding -fsyntax-only -H ${probe}
                  ERROR_VARIABLE opened OUTPUT_QUIET)
  string(REGEX MATCH "(^|\n)\\. ([^\n]*)" line "${opened}")
  set(path "${CMAKE_MATCH_2}")
  string(LENGTH "${path}" path_length)
  string(LENGTH "/${header}" tail_length)
  set(folder "")
  if(path_length GREATER tail_length)
    math(EXPR folder_length "${path_length} - ${tail_length}")
    string(SUBSTRING "${path}" ${folder_length} -1 tail)
    string(SUBSTRING "${path}" 0 ${folder_length} folder)
    if(tail STREQUAL "/${header}")
      get_filename_component(folder ${folder} REALPATH)
    else()
      set(folder "")
    endif()
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()
set(TAVRIN_DOS_INCLUDES -I${TAVRIN_TRANSLATOR_DIR} -I${PROJECT_SOURCE_DIR})
set(dos_headers_missing "")
if(TAVRIN_DOS_CLANG)
  foreach(row ${dos_header_rows})
    string(REGEX MATCH "^([^ ]+) +(.*)$" row "${row}")
    dos_header_folder(${CMAKE_MATCH_1} folder)
    if(folder)
      list(APPEND TAVRIN_DOS_INCLUDES -isystem ${folder})
    else()
      string(APPEND dos_headers_missing "\n  <${CMAKE_MATCH_1}>, for ${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()
# Freestanding C++20 for the MSP430: no library and no run-time support.
set(TAVRIN_DOS_TARGET_FLAGS --target=msp430 -std=c++20 -ffreestanding -fno-exceptions -fno-rtti
    -nostdinc)
# The programs' own: small, each function and datum in a section of its own
# for the linker to drop what nothing uses; the same for the code generation
# of a whole program's bitcode.
set(TAVRIN_DOS_CXX_FLAGS ${TAVRIN_DOS_TARGET_FLAGS} -Oz -ffunction-sections -fdata-sections
    ${TAVRIN_WARNINGS})
set(TAVRIN_DOS_CODEGEN_FLAGS --target=msp430 -Oz -ffunction-sections -fdata-sections)

# The check: a file that needs what the build needs, compiled as the build
# compiles.
set(TAVRIN_DOS_BUILT OFF)
set(probe ${CMAKE_BINARY_DIR}/dos_probe.cpp)
file(WRITE ${probe} "#include <array>\n#include <cstddef>\n#include <cstdint>\n"
     "#include <string_view>\n#include <type_traits>\n"
     "static_assert(sizeof(std::int32_t) == 4 && sizeof(int) == 2);\n")
set(probe_command ${TAVRIN_DOS_CLANG} ${TAVRIN_DOS_CXX_FLAGS} ${TAVRIN_DOS_INCLUDES} -S ${probe}
    -o ${CMAKE_BINARY_DIR}/dos_probe.s)
set(said "")
if(NOT TAVRIN_DOS_CLANG)
  set(said "No clang++ was found. ")
elseif(NOT dos_headers_missing)
  execute_process(COMMAND ${probe_command} RESULT_VARIABLE failed ERROR_VARIABLE said
                  OUTPUT_QUIET)
endif()
if(dos_headers_missing)
  string(CONCAT why "TAVRIN.EXE cannot be built: ${TAVRIN_DOS_CLANG}, compiling for this "
         "machine, finds no${dos_headers_missing}\nDebian's clang brings them "
         "(apt-get install clang), with libstdc++-12-dev and libc6-dev.")
elseif(NOT TAVRIN_DOS_CLANG OR failed)
  string(REPLACE ";" " " shown_command "${probe_command}")
  if(said MATCHES "unknown target|No clang")
    set(advice "TAVRIN.EXE needs clang with the msp430 target, which Debian's clang has "
               "(apt-get install clang); name another in TAVRIN_DOS_CLANG "
               "(cmake -DTAVRIN_DOS_CLANG=/usr/bin/clang++-14).")
  elseif(said MATCHES "file not found")
    set(advice "A header is missing: libstdc++'s come with Debian's clang (apt-get install clang).")
  else()
    set(advice "The compiler refuses this command line. Give a clang++ with the msp430 target "
               "in TAVRIN_DOS_CLANG (cmake -DTAVRIN_DOS_CLANG=/usr/bin/clang++-14).")
  endif()
  string(CONCAT why "TAVRIN.EXE cannot be built: the check\n  ${shown_command}\nfailed:\n"
         "${said}" ${advice})
elseif(NOT TAVRIN_DOS_LLVM_LINK OR NOT TAVRIN_DOS_OPT)
  string(REGEX MATCH "llvm-[0-9]+" dos_llvm_package "${dos_llvm_tools}")
  if(NOT dos_llvm_package)
    set(dos_llvm_package llvm)
  endif()
  string(CONCAT why "TAVRIN.EXE cannot be built: it needs llvm-link and opt of its clang's own "
         "version, beside ${TAVRIN_DOS_CLANG} in ${dos_llvm_tools} "
         "(apt-get install ${dos_llvm_package})")
elseif(NOT Python3_FOUND OR NOT TAVRIN_GNU_AS OR NOT TAVRIN_GNU_LD OR NOT TAVRIN_OBJCOPY OR
       NOT TAVRIN_NM)
  set(why "TAVRIN.EXE cannot be built: its translator needs Python 3 and its assembler, "
          "linker, objcopy and nm are binutils' (apt-get install python3 binutils)")
else()
  set(TAVRIN_DOS_BUILT ON)
endif()
if(NOT TAVRIN_DOS_BUILT)
  if(TAVRIN_REQUIRE_DOS)
    message(FATAL_ERROR "${why}")
  endif()
  message(WARNING "${why}\nBuilding the host program alone, without dos/TAVRIN.EXE.")
endif()
