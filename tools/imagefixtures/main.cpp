// vvimagefix: writes solid-colour picture files for sample games and manual checks.
//   vvimagefix png OUT W H RRGGBBAA [TITLE]
//   vvimagefix bmp OUT W H RRGGBB
//   vvimagefix mng OUT FPS TERM FRAME...   FRAME is X,Y,W,H,RRGGBBAA[,TITLE]; TERM -1 for none
//   vvimagefix psd OUT W H LAYER...        LAYER is X,Y,W,H,RRGGBBAA[,KEY[,NAME]]
// Titles and names are taken as bytes; everything after the last expected comma belongs to them.
#include "tools/imagefixtures/image_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// One frame or layer argument: position, size, colour as RRGGBBAA, and whatever text follows the
// colour.
struct Box {
    int32_t x = 0, y = 0, w = 1, h = 1;
    uint32_t rgba = 0;
    std::string rest;  // the fields after the colour, commas kept
};

// Splits off the first five comma-separated fields and keeps the rest whole, so
// "1,2,3,4,FF0000FF,norm,A,B" leaves rest as "norm,A,B". It fails with fewer than five fields or a
// non-positive size; non-numeric fields read as 0 through atoi.
bool ParseBox(const std::string& text, Box& box)
{
    std::vector<std::string> fields;
    size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        size_t comma = text.find(',', at);
        fields.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        // No comma follows this field, so nothing is left over for rest.
        if (comma == std::string::npos) {
            at = text.size();
            break;
        }
        at = comma + 1;
    }
    if (fields.size() < 5) {
        return false;
    }
    box.x = std::atoi(fields[0].c_str());
    box.y = std::atoi(fields[1].c_str());
    box.w = std::atoi(fields[2].c_str());
    box.h = std::atoi(fields[3].c_str());
    box.rgba = uint32_t(std::strtoul(fields[4].c_str(), nullptr, 16));
    // at points just past the fifth comma, or at the end of the text when there was none.
    box.rest = at < text.size() ? text.substr(at) : "";
    return box.w > 0 && box.h > 0;
}

// Uses the PngImage defaults, RGBA at depth 8 with filters cycling by row, and splits the packed
// colour into red, green, blue and alpha, highest byte first.
fixtures::PngImage SolidPng(int32_t w, int32_t h, uint32_t rgba)
{
    fixtures::PngImage png;
    png.width = uint32_t(w);
    png.height = uint32_t(h);
    for (int32_t i = 0; i < w * h; ++i) {
        png.samples.insert(png.samples.end(), {uint16_t(rgba >> 24), uint16_t((rgba >> 16) & 0xFF),
                                               uint16_t((rgba >> 8) & 0xFF), uint16_t(rgba & 0xFF)});
    }
    return png;
}

int Usage()
{
    std::cerr << "usage: vvimagefix png OUT W H RRGGBBAA [TITLE]\n"
                 "       vvimagefix bmp OUT W H RRGGBB\n"
                 "       vvimagefix mng OUT FPS TERM X,Y,W,H,RRGGBBAA[,TITLE]...\n"
                 "       vvimagefix psd OUT W H X,Y,W,H,RRGGBBAA[,KEY[,NAME]]...\n";
    // Exit status 2 means bad usage; encoding and write failures return 1 instead.
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Every form needs at least the kind and OUT; each branch below checks its own argument count.
    if (argc < 4) {
        return Usage();
    }
    const std::string kind = argv[1];
    std::string bytes;
    try {
        if (kind == "png" && argc >= 6) {
            fixtures::PngImage png = SolidPng(std::atoi(argv[3]), std::atoi(argv[4]),
                                              uint32_t(std::strtoul(argv[5], nullptr, 16)));
            if (argc >= 7) {
                png.texts.push_back({"Title", argv[6]});
            }
            bytes = fixtures::EncodePng(png);
        } else if (kind == "bmp" && argc == 6) {
            int32_t w = std::atoi(argv[3]), h = std::atoi(argv[4]);
            uint32_t rgb = uint32_t(std::strtoul(argv[5], nullptr, 16));
            std::string rows;
            // 24-bit bitmap pixels are stored blue, green, red, so the RRGGBB value is written low
            // byte first.
            for (int32_t i = 0; i < w * h; ++i) {
                rows += {char(rgb & 0xFF), char((rgb >> 8) & 0xFF), char(rgb >> 16)};
            }
            bytes = fixtures::EncodeBmp(w, h, 24, rows);
        } else if (kind == "mng" && argc >= 6) {
            std::vector<fixtures::MngFrame> frames;
            // The MNG frame is the smallest one from the origin that holds every box: boxes
            // 0,0,10,10 and 5,5,10,10 give 15 x 15.
            int32_t width = 0, height = 0;
            for (int i = 5; i < argc; ++i) {
                Box box;
                if (!ParseBox(argv[i], box)) {
                    return Usage();
                }
                // Every frame gets a DEFI, so it is placed at its box position.
                fixtures::MngFrame frame{SolidPng(box.w, box.h, box.rgba), true, box.x, box.y};
                if (!box.rest.empty()) {
                    frame.image.texts.push_back({"Title", box.rest});
                }
                frames.push_back(frame);
                width = std::max(width, box.x + box.w);
                height = std::max(height, box.y + box.h);
            }
            bytes = fixtures::EncodeMng(uint32_t(width), uint32_t(height), std::atoi(argv[3]), frames,
                                        std::atoi(argv[4]));
        } else if (kind == "psd" && argc >= 6) {
            fixtures::PsdFile psd;
            psd.width = std::atoi(argv[3]);
            psd.height = std::atoi(argv[4]);
            // The composite is four zero planes of the full size; only the layers carry colour.
            psd.composite.assign(4, std::string(size_t(psd.width) * size_t(psd.height), '\0'));
            for (int i = 5; i < argc; ++i) {
                Box box;
                if (!ParseBox(argv[i], box)) {
                    return Usage();
                }
                fixtures::PsdLayer layer;
                layer.left = box.x;
                layer.top = box.y;
                layer.right = box.x + box.w;
                layer.bottom = box.y + box.h;
                // rest is KEY[,NAME]: the key is used only when it has exactly four characters,
                // otherwise the layer keeps its default, and the name is everything after the
                // first comma, so ",Sky" keeps the default key and names the layer "Sky".
                std::string key = box.rest.substr(0, box.rest.find(','));
                if (key.size() == 4) {
                    key.copy(layer.key, 4);
                }
                size_t comma = box.rest.find(',');
                layer.name = comma == std::string::npos ? "" : box.rest.substr(comma + 1);
                const size_t n = size_t(box.w) * size_t(box.h);
                const int16_t ids[4] = {-1, 0, 1, 2};
                // Alpha comes from the lowest byte of RRGGBBAA and red from the highest, matching
                // channel ids -1, 0, 1 and 2.
                const int shifts[4] = {0, 24, 16, 8};
                for (int c = 0; c < 4; ++c) {
                    layer.channels.push_back({ids[c], std::string(n, char((box.rgba >> shifts[c]) & 0xFF))});
                }
                // Layer channels are written PackBits-compressed.
                layer.packBits = true;
                psd.layers.push_back(layer);
            }
            bytes = fixtures::EncodePsd(psd);
        } else {
            return Usage();
        }
    } catch (const std::exception& e) {
        std::cerr << "vvimagefix: " << e.what() << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << bytes;
    // An OUT that could not be opened also fails here, since flushing a failed stream reports
    // failure.
    if (!out.flush()) {
        std::cerr << "vvimagefix: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
