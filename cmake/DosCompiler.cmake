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
find_package(Python3 COMPONENTS Interpreter)
find_program(TAVRIN_GNU_AS as)
find_program(TAVRIN_GNU_LD ld)
find_program(TAVRIN_OBJCOPY objcopy)

set(TAVRIN_TRANSLATOR_DIR ${PROJECT_SOURCE_DIR}/tools/msp430_to_8086)
set(TAVRIN_TRANSLATOR ${TAVRIN_TRANSLATOR_DIR}/msp430_to_8086.py)
# libstdc++'s headers for <string_view>, <array> and <cstdint>; clang's own
# ahead of glibc's, or std::int32_t comes out 16 bits wide.
execute_process(COMMAND ${TAVRIN_DOS_CLANG} -print-resource-dir
                OUTPUT_VARIABLE dos_clang_resources OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(TAVRIN_DOS_INCLUDES -I${TAVRIN_TRANSLATOR_DIR} -I${PROJECT_SOURCE_DIR})
foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  if(dir MATCHES "c\\+\\+")
    list(APPEND TAVRIN_DOS_INCLUDES -isystem ${dir})
  endif()
endforeach()
if(dos_clang_resources)
  list(APPEND TAVRIN_DOS_INCLUDES -isystem ${dos_clang_resources}/include)
endif()
foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  if(dir MATCHES "^/usr/include" AND NOT dir MATCHES "c\\+\\+")
    list(APPEND TAVRIN_DOS_INCLUDES -isystem ${dir})
  endif()
endforeach()
# Freestanding C++20 for the MSP430: no library and no run-time support.
set(TAVRIN_DOS_TARGET_FLAGS --target=msp430 -std=c++20 -ffreestanding -fno-exceptions -fno-rtti
    -nostdinc++)
# The programs' own: small, each function and datum in a section of its own
# for the linker to drop what nothing uses.
set(TAVRIN_DOS_CXX_FLAGS ${TAVRIN_DOS_TARGET_FLAGS} -Oz -ffunction-sections -fdata-sections
    ${TAVRIN_WARNINGS})

# The check: a file that needs what the build needs, compiled as the build
# compiles.
set(TAVRIN_DOS_BUILT OFF)
set(probe ${CMAKE_BINARY_DIR}/dos_probe.cpp)
file(WRITE ${probe} "#include <cstdint>\n#include <string_view>\n"
     "static_assert(sizeof(std::int32_t) == 4 && sizeof(int) == 2);\n")
set(probe_command ${TAVRIN_DOS_CLANG} ${TAVRIN_DOS_CXX_FLAGS} ${TAVRIN_DOS_INCLUDES} -S ${probe}
    -o ${CMAKE_BINARY_DIR}/dos_probe.s)
set(said "")
if(NOT TAVRIN_DOS_CLANG)
  set(said "No clang++ was found. ")
else()
  execute_process(COMMAND ${probe_command} RESULT_VARIABLE failed ERROR_VARIABLE said
                  OUTPUT_QUIET)
endif()
if(NOT TAVRIN_DOS_CLANG OR failed)
  string(REPLACE ";" " " shown_command "${probe_command}")
  if(said MATCHES "unknown target|No clang")
    set(advice "TAVRIN.EXE needs clang with the msp430 target, which Debian's clang has "
               "(apt-get install clang); name another in TAVRIN_DOS_CLANG "
               "(cmake -DTAVRIN_DOS_CLANG=/usr/bin/clang++-14).")
  elseif(said MATCHES "file not found")
    set(advice "A header is missing: libstdc++'s come with g++ (apt-get install g++).")
  else()
    set(advice "The compiler refuses this command line. Give a clang++ with the msp430 target "
               "in TAVRIN_DOS_CLANG (cmake -DTAVRIN_DOS_CLANG=/usr/bin/clang++-14).")
  endif()
  string(CONCAT why "TAVRIN.EXE cannot be built: the check\n  ${shown_command}\nfailed:\n"
         "${said}" ${advice})
elseif(NOT Python3_FOUND OR NOT TAVRIN_GNU_AS OR NOT TAVRIN_GNU_LD OR NOT TAVRIN_OBJCOPY)
  set(why "TAVRIN.EXE cannot be built: its translator needs Python 3 and its assembler, "
          "linker and objcopy are binutils' (apt-get install python3 binutils)")
else()
  set(TAVRIN_DOS_BUILT ON)
endif()
if(NOT TAVRIN_DOS_BUILT)
  if(TAVRIN_REQUIRE_DOS)
    message(FATAL_ERROR "${why}")
  endif()
  message(WARNING "${why}\nBuilding the host program alone, without dos/TAVRIN.EXE.")
endif()
