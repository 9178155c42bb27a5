// vvpack: makes, lists and reads the pack archives of a game's data folder.
//
//   vvpack create OUT.dat --priority N [--plain] DIR
//       packs every file under DIR, named by its path relative to DIR; data scrambled with a key
//       byte per entry, or stored plain with --plain
//   vvpack list PACK
//       one line per entry: name, offset, size and key byte, separated by tabs
//   vvpack cat GAMEFOLDER NAME
//       writes the bytes the engine reads for the logical NAME in the game whose program sits in
//       GAMEFOLDER (its data in GAMEFOLDER/data), after mounting and configuring as start-up does
//
// Paths and names on the command line and in listings are UTF-8; inside packs they are Shift-JIS.

#include "foundation/buf.h"
#include "foundation/config.h"
#include "foundation/file_pack.h"
#include "foundation/stream.h"
#include "foundation/whole_file.h"
#include "platform/files/file_system.h"
#include "platform/files/program_location.h"
#include "platform/text/codepage.h"
#include "tools/packlib/pack_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fputs("usage: vvpack create OUT.dat --priority N [--plain] DIR\n"
               "       vvpack list PACK\n"
               "       vvpack cat GAMEFOLDER NAME\n",
               stderr);
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vvpack: %s\n", message.c_str());
    return 1;
}

// A name for the terminal: UTF-8 when it converts, else its bytes with the odd ones escaped.
std::string Printable(const std::string& cp932)
{
    std::string utf8;
    if (platform::Cp932ToUtf8(cp932, utf8)) {
        return utf8;
    }
    std::string out;
    for (unsigned char c : cp932) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

int Create(int argc, char** argv)
{
    std::vector<const char*> positional;
    bool plain = false;
    bool havePriority = false;
    unsigned long priority = 0;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--plain") {
            plain = true;
        } else if (arg == "--priority" && i + 1 < argc) {
            char* end = nullptr;
            priority = std::strtoul(argv[++i], &end, 10);
            if (*argv[i] == '\0' || *argv[i] == '-' || *end != '\0' || priority > UINT32_MAX) {
                return Fail(std::string("not a priority: ") + argv[i]);
            }
            havePriority = true;
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (positional.size() != 2 || !havePriority) {
        return Usage();
    }
    std::string out;
    std::string folder;
    if (!platform::ToEnginePath(positional[0], out) || !platform::ToEnginePath(positional[1], folder)) {
        return Fail("paths must be UTF-8");
    }
    if (platform::GetPathKind(folder) != platform::PathKind::Directory) {
        return Fail(std::string("not a folder: ") + positional[1]);
    }
    cPackWriter writer(static_cast<uint32_t>(priority));
    std::string error;
    if (!writer.AddFolder(folder, plain, error) || !writer.Write(out, error)) {
        return Fail(Printable(error));
    }
    return 0;
}

int List(const char* packPath)
{
    std::string path;
    if (!platform::ToEnginePath(packPath, path)) {
        return Fail("paths must be UTF-8");
    }
    cStream stream(cStream::kOpenRead, path.c_str());
    uint32_t priority = 0;
    uint32_t count = 0;
    if (!ReadPackHeader(stream, priority, count)) {
        return Fail(std::string("not a pack: ") + packPath);
    }
    std::vector<cFilePack::cFileInfo> entries;
    bool whole = ReadPackIndex(stream, count, entries);
    for (const cFilePack::cFileInfo& entry : entries) {
        std::printf("%s\t%u\t%u\t%u\n", Printable(entry.name).c_str(), entry.offset, entry.size, entry.key);
    }
    if (!whole) {
        return Fail(std::string("index ends early: ") + packPath);
    }
    return 0;
}

int Cat(const char* gameFolder, const char* utf8Name)
{
    std::string name;
    if (!platform::Utf8ToCp932(utf8Name, name)) {
        return Fail("names must be UTF-8");
    }
    // The engine finds its data beside the program: pretend to be the program of that folder.
    platform::SetProgramArgument((std::string(gameFolder) + "/VeskVosk").c_str());
    cFilePack& packs = cFilePack::Instance();
    cConfigLoader& config = cConfigLoader::Instance();
    packs.Open("system.dat");
    config.Clear();
    config.Load("/system/config.ini");
    packs.OpenAll();
    packs.Finalize();
    config.Clear();
    config.Load("/system/config.ini");
    cBuf data;
    if (!LoadWholeFile(data, name.c_str())) {
        return Fail(std::string("cannot read ") + utf8Name);
    }
    if (std::fwrite(data.GetData(), 1, data.GetSize(), stdout) != data.GetSize() || std::fflush(stdout) != 0) {
        return Fail("cannot write the output");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Usage();
    }
    std::string command = argv[1];
    if (command == "create") {
        return Create(argc - 2, argv + 2);
    }
    if (command == "list" && argc == 3) {
        return List(argv[2]);
    }
    if (command == "cat" && argc == 4) {
        return Cat(argv[2], argv[3]);
    }
    return Usage();
}
