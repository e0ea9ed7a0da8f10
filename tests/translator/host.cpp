// The table's output on the host, to compare with the DOS program's.
#include <cstdio>

extern "C" void TableMain();

extern "C" void TableWrite(const char* text, unsigned length) {
  std::fwrite(text, 1, length, stdout);
}

int main() {
  TableMain();
  return 0;
}
