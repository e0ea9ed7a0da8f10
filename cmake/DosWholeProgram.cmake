# Run by cmake -P from a DOS program's build: its C++ made one MSP430
# assembly file. The bitcode of every C++ source is linked into one module;
# everything in it but what the program's assembly calls (found as the
# symbols its objects leave undefined) is made internal; the module is
# optimised as one at -Oz, the arguments of internal functions passed as the
# values they carry (argpromotion, which clang's -Oz leaves out: a
# std::string_view then travels as two registers, not as a copy on the
# stack), and optimised once more; and clang generates its code.
#
# Given: LLVM_LINK, OPT, CLANG, NM, CODEGEN_FLAGS, BITCODE, OBJECTS (lists
# joined by "|"), OUTPUT.

foreach(name LLVM_LINK OPT CLANG NM BITCODE OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "DosWholeProgram.cmake needs ${name}")
  endif()
endforeach()
string(REPLACE "|" ";" bitcode "${BITCODE}")
string(REPLACE "|" ";" objects "${OBJECTS}")
string(REPLACE "|" ";" codegen_flags "${CODEGEN_FLAGS}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed ERROR_VARIABLE said)
  if(failed)
    string(REPLACE ";" " " shown "${ARGN}")
    message(FATAL_ERROR "${shown}\nfailed:\n${said}")
  endif()
endfunction()

set(entries "")
if(objects)
  execute_process(COMMAND ${NM} --undefined-only --format=just-symbols ${objects}
                  OUTPUT_VARIABLE undefined RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} cannot read ${objects}")
  endif()
  string(REGEX REPLACE "\n$" "" undefined "${undefined}")
  string(REPLACE "\n" ";" entries "${undefined}")
  list(REMOVE_DUPLICATES entries)
endif()
list(JOIN entries "," public)

run(${LLVM_LINK} ${bitcode} -o ${OUTPUT}.linked.bc)
run(${OPT} --internalize-public-api-list=${public}
    "-passes=internalize,default<Oz>,cgscc(argpromotion),default<Oz>"
    ${OUTPUT}.linked.bc -o ${OUTPUT}.bc)
run(${CLANG} ${codegen_flags} -S ${OUTPUT}.bc -o ${OUTPUT})
