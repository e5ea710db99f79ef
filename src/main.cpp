// Kelové: two soldiers, one keyboard. The program starts at the main menu and runs the
// toolkit's event loop until the player quits.
#include <cstdio>

int main(int argc, char** argv) {
    std::fprintf(stderr, "Kelové: the game is not assembled yet.\n");
    return 0;
}
