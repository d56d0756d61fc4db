// assetgen OUTDIR: draws every sprite and synthesises every sound the game uses.
#include <cstdio>
#include <exception>

#include "Generate.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen OUTDIR\n");
        return 2;
    }
    try {
        ag::generate(ag::buildRegistry(), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
