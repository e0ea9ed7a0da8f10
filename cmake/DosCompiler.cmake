# The compiler of the DOS programs: which one, its flags, its command lines,
# and the check that it builds for DOS at all, which sets TAVRIN_DOS_BUILT.
# cmake/DosProgram.cmake makes programs with it and knows no compiler.
#
# Its flags are its own, as Linux's real-mode boot code has its own: none of
# the host's flags (CMAKE_CXX_FLAGS and its per-build-type forms, CXXFLAGS,
# LDFLAGS) reach it. A packager's hardening would be refused for -m16 or
# change the program, whose every byte is tested on DOS. So a Debug, a
# Release and a packager's build make the same TAVRIN.EXE, byte for byte
# (the test package_PackagerBuild compares them).

# The g++ that builds it: the host's compiler where that is GCC.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(dos_compiler_default ${CMAKE_CXX_COMPILER})
else()
  find_program(dos_compiler_default NAMES g++)
endif()
set(TAVRIN_DOS_CXX "${dos_compiler_default}" CACHE FILEPATH "The g++ that builds TAVRIN.EXE")

set(TAVRIN_DOS_CXX_FLAGS
  -std=c++20
  # Real mode on the 80386 that the entry code checks for: later instructions,
  # such as CMOV, would hang it, and dos_call.cpp refuses them.
  -m16 -march=i386
  # Freestanding C++20: no library and no run-time support.
  -ffreestanding -fno-pic -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
  -fno-threadsafe-statics -fno-stack-protector -fno-jump-tables
  # Small, with the compiler's own size options and calling conventions
  # rather than passes turned off for one compiler's output. -fno-ipa-icf:
  # folding identical code merges the string_view constructors, which then
  # count every literal's length at run time; -mrtd: callees pop their stack
  # arguments.
  -Oz -flto -ffunction-sections -fdata-sections -mpreferred-stack-boundary=2 -mregparm=3
  -fomit-frame-pointer -freg-struct-return -fno-ipa-icf -mrtd -malign-data=abi)
set(TAVRIN_DOS_ASM_FLAGS -m16)
set(TAVRIN_DOS_LINK_FLAGS -nostdlib -static -Wl,--gc-sections)

# Hardening that a compiler may switch on by default (Ubuntu's GCC does),
# switched off where this compiler knows the option: -m16 refuses CET, and
# the run-time checks would need a library that DOS has not.
file(WRITE ${CMAKE_BINARY_DIR}/dos_option_probe.cpp "")
foreach(option -fcf-protection=none -fno-stack-clash-protection -fno-pie -U_FORTIFY_SOURCE -no-pie)
  execute_process(
    COMMAND ${TAVRIN_DOS_CXX} ${option} -fsyntax-only ${CMAKE_BINARY_DIR}/dos_option_probe.cpp
    RESULT_VARIABLE refused OUTPUT_QUIET ERROR_QUIET)
  if(NOT refused AND option STREQUAL "-no-pie")
    list(APPEND TAVRIN_DOS_LINK_FLAGS ${option})
  elseif(NOT refused)
    list(APPEND TAVRIN_DOS_CXX_FLAGS ${option})
  endif()
endforeach()

# tavrin_dos_compile_command(out source object): in out, the one command line
# that compiles a source file of the DOS programs, for the build and its check.
function(tavrin_dos_compile_command out source object)
  if(source MATCHES "\\.S$")
    set(flags ${TAVRIN_DOS_ASM_FLAGS})
  else()
    set(flags ${TAVRIN_WARNINGS} ${TAVRIN_DOS_CXX_FLAGS})
  endif()
  set(${out} ${TAVRIN_DOS_CXX} ${flags} -I${PROJECT_SOURCE_DIR} -c ${source} -o ${object}
      PARENT_SCOPE)
endfunction()

# tavrin_dos_link_command(out script output objects...): in out, the command
# line that links objects by the compiler driver, so that link-time
# optimisation works across the files, to a raw MZ file by the linker script.
function(tavrin_dos_link_command out script output)
  set(${out} ${TAVRIN_DOS_CXX} ${TAVRIN_DOS_CXX_FLAGS} ${TAVRIN_DOS_LINK_FLAGS} -T ${script}
      -Wl,-Map,${output}.map -o ${output} ${ARGN} PARENT_SCOPE)
endfunction()

# The check: a file that needs what the build needs, compiled as the build
# compiles. -m16 needs the 32-bit headers of g++-multilib for <cstdint>.
set(probe ${CMAKE_BINARY_DIR}/dos_probe.cpp)
file(WRITE ${probe} "#include <cstdint>\n#include <string_view>\n")
tavrin_dos_compile_command(probe_command ${probe} ${CMAKE_BINARY_DIR}/dos_probe.o)
execute_process(COMMAND ${probe_command} RESULT_VARIABLE failed ERROR_VARIABLE said OUTPUT_QUIET)
if(failed)
  string(REPLACE ";" " " shown_command "${probe_command}")
  if(said MATCHES "No such file or directory")
    set(advice "A header is missing: the 32-bit C++ headers come with Debian's package "
               "g++-multilib (apt-get install g++-multilib).")
  else()
    set(advice "The compiler refuses this command line. Give a g++ that builds for -m16 in "
               "TAVRIN_DOS_CXX (cmake -DTAVRIN_DOS_CXX=/usr/bin/g++).")
  endif()
  string(CONCAT why "TAVRIN.EXE cannot be built: the check\n  ${shown_command}\nfailed:\n"
         "${said}" ${advice})
  if(TAVRIN_REQUIRE_DOS)
    message(FATAL_ERROR "${why}")
  endif()
  message(WARNING "${why}\nBuilding the host program alone, without dos/TAVRIN.EXE.")
  set(TAVRIN_DOS_BUILT OFF)
  return()
endif()
set(TAVRIN_DOS_BUILT ON)

