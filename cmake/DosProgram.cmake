# Builds dos/TAVRIN.EXE: freestanding 16-bit code, our own start-up code,
# linker script and MZ header; no library of any DOS compiler.
set(TAVRIN_DOS_FLAGS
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

# -m16 needs the 32-bit headers of g++-multilib for <cstdint>.
file(WRITE ${CMAKE_BINARY_DIR}/dos_probe.cpp "#include <cstdint>\n#include <string_view>\n")
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 ${TAVRIN_DOS_FLAGS} -fsyntax-only
          ${CMAKE_BINARY_DIR}/dos_probe.cpp
  RESULT_VARIABLE TAVRIN_DOS_PROBE ERROR_QUIET OUTPUT_QUIET)
if(NOT TAVRIN_DOS_PROBE EQUAL 0)
  if(TAVRIN_REQUIRE_DOS)
    message(FATAL_ERROR "The DOS program needs the 32-bit C++ headers: apt-get install g++-multilib")
  endif()
  message(WARNING "No 32-bit C++ headers (Debian package g++-multilib): building the host program alone, without dos/TAVRIN.EXE")
  set(TAVRIN_DOS_BUILT OFF)
  return()
endif()
set(TAVRIN_DOS_BUILT ON)

set(TAVRIN_DOS_PLATFORM_SOURCES
  platform/dos/start.S
  platform/dos/dos.S
  platform/dos/console.S
  platform/dos/files.S
  platform/dos/process.S
  platform/dos/clock.cpp
  platform/dos/command.cpp
  platform/dos/console.cpp
  platform/dos/date.cpp
  platform/dos/dos_call.cpp
  platform/dos/files.cpp
  platform/dos/main.cpp
  platform/dos/memory.cpp
  platform/dos/process.cpp
  platform/dos/runtime.cpp
  platform/dos/settings_layout.cpp)

# Object libraries compiled with the DOS flags, linked to a raw MZ file by the
# compiler driver, so that link-time optimisation can work across the files.
function(tavrin_dos_program name output)
  add_library(${name}_objects OBJECT ${ARGN})
  target_include_directories(${name}_objects PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name}_objects PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:${TAVRIN_WARNINGS} ${TAVRIN_DOS_FLAGS}>
    $<$<COMPILE_LANGUAGE:ASM>:-m16>)
  # The build type's flags come first (-g, or -O3 -DNDEBUG) and the DOS flags
  # after them, so -Oz wins; the link takes the DOS flags alone. A Debug and a
  # Release build make the same TAVRIN.EXE.
  set_target_properties(${name}_objects PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
  set(script ${PROJECT_SOURCE_DIR}/platform/dos/tavrin.ld)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dos
    COMMAND ${CMAKE_CXX_COMPILER} ${TAVRIN_DOS_FLAGS} -nostdlib -static -Wl,--gc-sections
            -T ${script} -Wl,-Map,${output}.map -o ${output} $<TARGET_OBJECTS:${name}_objects>
    DEPENDS ${name}_objects $<TARGET_OBJECTS:${name}_objects> ${script}
    COMMAND_EXPAND_LISTS
    COMMENT "Linking ${output}")
  add_custom_target(${name} ALL DEPENDS ${output})
endfunction()

tavrin_dos_program(tavrin_dos ${CMAKE_BINARY_DIR}/dos/TAVRIN.EXE
  ${TAVRIN_CORE_SOURCES} ${TAVRIN_DOS_PLATFORM_SOURCES})

include(cmake/DosPackage.cmake)

# Helpers of the tests, run beside TAVRIN.EXE under DOSBox; the free-memory
# helper serves the benchmarks too.
if(TAVRIN_TESTS)
  tavrin_dos_program(dos_screen_dump ${CMAKE_BINARY_DIR}/dos/SCREEN.EXE
    tests/dos/screen_dump.cpp platform/dos/start.S)
  tavrin_dos_program(dos_eat_memory ${CMAKE_BINARY_DIR}/dos/EATMEM.EXE
    tests/dos/eat_memory.cpp platform/dos/start.S)
  tavrin_dos_program(dos_make_hole ${CMAKE_BINARY_DIR}/dos/HOLE.EXE
    tests/dos/make_hole.cpp platform/dos/start.S)
  tavrin_dos_program(dos_critical_vector ${CMAKE_BINARY_DIR}/dos/VECTOR.EXE
    tests/dos/critical_vector.cpp platform/dos/start.S)
  tavrin_dos_program(dos_fake_dos ${CMAKE_BINARY_DIR}/dos/FAKEDOS.EXE tests/dos/fake_dos.S)
  tavrin_dos_program(dos_upper_halves ${CMAKE_BINARY_DIR}/dos/HALVES.EXE tests/dos/upper_halves.S)
  tavrin_dos_program(dos_chkdsk_stub ${CMAKE_BINARY_DIR}/dos/CHKSTUB.EXE
    tests/dos/chkdsk_stub.cpp platform/dos/start.S)
endif()
tavrin_dos_program(dos_free_memory ${CMAKE_BINARY_DIR}/dos/FREEMEM.EXE
  tests/dos/free_memory.cpp platform/dos/start.S)
