// cGifReader: the second reader of the chain. Rebuilds the first frame of a GIF as a GIF of its own
// for the system picture loader to decompress, reads the decoded colour indices back exactly (from
// the bitmap's own bits, or from colours that keep them at any display depth from 15 bits on) and
// colours them itself: the transparent colour, and an index the colour table lacks, get alpha 0.
// Only that one frame ever reaches the loader.
#pragma once
#ifdef _WIN32
#include "imaging/reader_chain.h"

#include <cstdint>
#include <vector>

class cImage32;

class cGifReader {
public:
    bool LoadStream(const std::vector<uint8_t>& inStream, cImage32& cHost, int32_t streamOffset, int32_t streamLength);
};

namespace imaging {

// Taken exactly when the data begin with a GIF signature, made or refused (damaged, too large, no
// colour table). Where the system loader cannot read the rebuilt frame or its colour indices
// cannot be told from the bitmap it makes, the frame alone is rebuilt in its own colours and drawn
// as the loader shows it, opaque.
ReaderResult ReadGifStream(const uint8_t* data, size_t size, cImage32& image);

}  // namespace imaging
#endif
