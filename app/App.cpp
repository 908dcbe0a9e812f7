#include "app/App.h"

#include <cstdio>

int App::Main(int, char**) {
    std::puts("class-act: not yet wired");
    return 0;
}
