// cGifReader: the second reader of the chain. Rebuilds the first frame of a GIF as a GIF of its own
// for the system picture loader to decompress, and colours the decoded indices itself: the
// transparent colour, and an index the colour table lacks, get alpha 0.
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

// Taken whenever the data begin with a GIF signature: made, or refused (damaged, too large, no
// colour table, or the system loader cannot read the rebuilt frame).
ReaderResult ReadGifStream(const uint8_t* data, size_t size, cImage32& image);

}  // namespace imaging
#endif
