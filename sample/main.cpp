// vvsample: writes the sample game folder.
//   vvsample SOURCES OUT [--program PATH] [--silent]
// SOURCES is the sample folder of the source tree; OUT/VeskVosk links to PATH when given;
// --silent makes quiet voices instead of asking the speech synthesizer.
#include "sample/sample_game.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: vvsample SOURCES OUT [--program PATH] [--silent]\n";
        return 2;
    }
    sample::SampleOptions options;
    options.sources = argv[1];
    std::string program;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--program" && i + 1 < argc) {
            program = argv[++i];
        } else if (option == "--silent") {
            options.speak = false;
        } else {
            std::cerr << "vvsample: unknown option " << option << "\n";
            return 2;
        }
    }
    try {
        gamebuilder::Game game;
        std::string notes, error;
        if (!sample::SampleGame(options, game, notes, error) || !game.Write(argv[2], error, program)) {
            std::cerr << "vvsample: " << error << "\n";
            return 1;
        }
        std::cout << "vvsample: wrote " << argv[2] << "; " << notes << "\n";
    } catch (const std::exception& e) {
        std::cerr << "vvsample: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
