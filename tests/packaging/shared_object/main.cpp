// Prints the width of its argument in the system font, measured by the
// shared object.
#include <cstdio>

extern "C" int measure_text(const char* text);

int main(int argc, char** argv) {
    std::printf("%d\n", measure_text(argc > 1 ? argv[1] : ""));
    return 0;
}
