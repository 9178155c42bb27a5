#pragma once
// The opening movie of the sample game, drawn by its own art.
#include "platform/media/test_movie.h"

namespace sample {

// The hill and the observatory at nightfall: the stars come out one by one, a shooting star
// crosses the sky, and the title fades in over them, ending on the title screen's picture.
platform::TestMovie OpeningMovie();

}  // namespace sample
