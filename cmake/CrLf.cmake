# cmake -DINPUT=... -DOUTPUT=... -P CrLf.cmake: a copy with DOS line ends.
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
