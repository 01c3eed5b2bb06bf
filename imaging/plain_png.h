// PNGs that the own decoder gives exactly as the system's picture decoders leave them, pixels and
// alpha flag alike, so a program may decode its own pictures either way and look the same: grey or
// truecolour with an alpha channel, 8 bits a sample, and none of the chunks that ask a decoder to
// correct colours (gamma, chromaticities, ICC profile, rendering intent), which decoders treat
// differently. (Without an alpha channel the two disagree on the alpha flag.) Platform-neutral.
#pragma once
#include "imaging/pixel_holder.h"
#include "imaging/png_decoder.h"
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>

namespace imaging {

bool IsPlainPng(PngSource& source);
bool IsPlainPng(const uint8_t* data, size_t size);

// The own decoder's options for such pictures: colours premultiplied rounded, as the system's
// decoders leave them. The image's PNG reader decodes them so too where GDI+ is missing or refuses
// them, so that a plain PNG looks the same whichever decoder reads it.
PngDecodeOptions SystemLikeOptions(const ZlibCalls* zlib);

// Decodes a plain PNG into `holder`; Refusal::NotRecognised, with the holder untouched, for any
// other data.
Refusal DecodePlainPng(const uint8_t* data, size_t size, PixelHolder& holder, const ZlibCalls* zlib);

}  // namespace imaging
