// The process entry.
#include "startup/ApplicationMain.hpp"

int main(int argc, char** argv) {
    return ApplicationMain::main(argc, argv);
}
