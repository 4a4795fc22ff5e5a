// BLATTIX: the register of the German official topographic map sheets.

#include <cstdio>

int main() {
  std::puts("BLATTIX 23.02");
  return 0;
}
