// The process entry.
#include "ApplicationMain.hpp"

int main(int argc, char** argv) {
    return ApplicationMain::main(argc, argv);
}
