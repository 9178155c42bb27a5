// vvgame: writes a game folder from one of the descriptions built into the game builder.
//   vvgame minimal OUT [--sources DIR] [--program PATH]
// minimal is the smallest playable game; --sources lays the files of DIR over it (UTF-8 scripts
// and configuration become Shift-JIS); --program makes OUT/VeskVosk a link to that program.
#include "tools/gamebuilder/standard_interface.h"

#include <exception>
#include <iostream>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: vvgame minimal OUT [--sources DIR] [--program PATH]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0 || std::string(argv[1]) != "minimal") {
        return Usage();
    }
    std::string sources;
    std::string program;
    for (int i = 3; i < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--sources") {
            sources = argv[i + 1];
        } else if (option == "--program") {
            program = argv[i + 1];
        } else {
            return Usage();
        }
    }
    try {
        gamebuilder::Game game = gamebuilder::MinimalGame();
        std::string error;
        if ((!sources.empty() && !game.Sources(sources, error)) || !game.Write(argv[2], error, program)) {
            std::cerr << "vvgame: " << error << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "vvgame: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
