// vvgame: writes a game folder from one of the descriptions built into the game builder.
//   vvgame minimal OUT [--program PATH]   the smallest playable game; with --program, OUT/VeskVosk
//                                          links to that program
#include "tools/gamebuilder/standard_interface.h"

#include <exception>
#include <iostream>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: vvgame minimal OUT [--program PATH]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        return Usage();
    }
    const std::string kind = argv[1];
    std::string program;
    if (argc == 5) {
        if (std::string(argv[3]) != "--program") {
            return Usage();
        }
        program = argv[4];
    }
    if (kind != "minimal") {
        return Usage();
    }
    try {
        std::string error;
        if (!gamebuilder::MinimalGame().Write(argv[2], error, program)) {
            std::cerr << "vvgame: " << error << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "vvgame: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
