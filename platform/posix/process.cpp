/*
 * Keeps main's argument array by pointer, joins it into the command tail on request, and ends the
 * process. KeepArguments must run before CommandTail, which otherwise gives an empty text.
 */
#include "platform/process.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/posix/posix_shared.h"

namespace {

int argumentCount = 0;
char** arguments = nullptr;

}  // namespace

void KeepArguments(int count, char** given) {
  argumentCount = count;
  arguments = given;
}

std::string_view CommandTail() {
  // The arguments joined by single blanks, as a DOS command line would hold them.
  static char shortTail[4096];
  std::size_t length = 0;
  // One byte more per argument covers the blanks: "a" and "bc" reserve 5 and fill 4.
  for (int i = 1; i < argumentCount; ++i) length += strlen(arguments[i]) + 1;
  if (length == 0) return {};
  char* tail = length <= sizeof shortTail ? shortTail : static_cast<char*>(malloc(length));
  if (tail == nullptr) PlatformFailed(ENOMEM);
  std::size_t at = 0;
  for (int i = 1; i < argumentCount; ++i) {
    if (i > 1) tail[at++] = ' ';
    std::size_t size = strlen(arguments[i]);
    memcpy(tail + at, arguments[i], size);
    at += size;
  }
  return {tail, at};
}

char PathSeparator() {
  return '/';
}

void EndProgram(int status) {
  // Must come first, as _exit does not return.
  ConsoleRestoreColours();
  _exit(status);
}
