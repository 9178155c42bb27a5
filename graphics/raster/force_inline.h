#pragma once

// Raster helpers are always inlined: the same templates are also compiled for wider vectors in
// sources built for a newer instruction set, and no out-of-line copy of a shared function may
// come from there into code that runs on any processor.
#define RASTER_INLINE inline __attribute__((always_inline))
