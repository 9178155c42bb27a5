#pragma once
// The sample game's pictures: skies, hills and rooms, the three girls in their expressions, the
// event pictures and the title. Everything is drawn from shapes and gradients at build time; text
// is drawn with the engine's own glyphs. Texts are Shift-JIS.
#include "tools/imagefixtures/interface_art.h"
#include "tools/imagefixtures/picture.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace sample {

using fixtures::Colour;
using fixtures::Picture;

constexpr int32_t kScreenW = 800;
constexpr int32_t kScreenH = 600;

// A filled ellipse laid over the picture, its edge smoothed over one pixel.
void FillEllipse(Picture& picture, double cx, double cy, double rx, double ry, Colour colour);
// Small stars of a few sizes scattered above maxY, the same for the same seed.
void Stars(Picture& picture, int count, uint32_t seed, int32_t maxY);

// The girls of the story; their colours and their faces.
enum class Girl { Miroha, Nowa, Yosera, Townsfolk };
enum class Mood { Calm, Smile, Surprised };
constexpr int32_t kFigureW = 300;
constexpr int32_t kFigureH = 480;
// A girl standing, seen to the knees, on a transparent kFigureW x kFigureH picture.
Picture Figure(Girl girl, Mood mood);
// The same girl as layers (body, face, hair), bottom first, for a layered file.
std::vector<fixtures::PictureLayer> FigureLayers(Girl girl, Mood mood);

enum class Time { Day, Evening, Night };
// Where a hill picture puts what shines or stands out.
struct HillPlaces {
    double observatory = 0.62;  // on the hill's top, this share of the width from the left
    double starSky = 1;         // the night's stars keep to this share of the sky from its top, fewer
                                // in proportion
};
// The hill with the observatory under the sky of that time; at night, with the share `stars` of
// its stars out (the same stars in the same places at every share).
Picture Hill(Time time, int32_t width = kScreenW, int32_t height = kScreenH, double stars = 1,
             HillPlaces places = {});
// The observatory's room with shelves and a lamp (opaque, for a 24-bit file).
Picture Room();
// The observatory's kitchen at night: a window, a counter, and a table with a cup of tea (opaque).
Picture Kitchen();
// The title of the game on a band of light, on a transparent full-screen picture.
Picture TitleCaption(std::string_view name);
// A full-screen picture with the title of the game written over the night hill.
Picture Title(std::string_view name);
// A dark screen with the maker's name.
Picture Logo(std::string_view maker);
// The extras menu's backdrop.
Picture ExtrasBackdrop();
// An event picture: the night hill with the girl and a caption-free composition of its own.
Picture EventPicture(std::string_view name);
// The picture that stays after the credits: its backdrop, and the backdrop with its caption.
Picture EndBackdrop();
Picture EndPicture();

// A line of text drawn in the style of the game's titles.
fixtures::TextStyle TitleText(int32_t height, Colour colour = {255, 240, 200});

}  // namespace sample
