#include <cstdio>

int main() {
  std::puts("Tiltwick: nothing to play yet");
  return 0;
}
