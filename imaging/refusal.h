// Why a reader made no image of its data: one reason per kind of fault, each with a short text, so
// callers and tests can tell a damaged file from one that is merely too large. Platform-neutral.
#pragma once
#include <cstdint>

namespace imaging {

enum class Refusal : uint8_t {
    None,              // the image was made
    NotRecognised,     // no reader takes data of this kind
    UnreadableSource,  // the file cannot be opened or read
    Truncated,         // the data end before the structures they announce
    BadChecksum,       // a stored checksum does not match the data
    BadHeader,         // the header is missing or describes no valid image
    TooLarge,          // the image is larger than the reader accepts
    BadPalette,        // the colour table is malformed
    NoImageData,       // the file holds no pixel data
    ExcessImageData,   // the compressed data are far larger than the image can need
    // Compressed data.
    BadBlockType,         // a reserved block type
    BadStoredLength,      // a stored block's length and its check disagree
    BadCodeSet,           // a Huffman code set that cannot be built
    BadCode,              // a code that names no symbol, or a reserved symbol
    BadDistance,          // a back-reference before the first byte
    CompressedDataEnds,   // the compressed data end before their last block
    // Pixels.
    BadFilter,        // an unknown row filter where it cannot be ignored
    BadPixelIndex,    // a colour index outside its palette or transparency table
    OutOfMemory,      // a working buffer could not be had
    ImageNotCreated,  // the image itself could not be created
    // Readers that hand data to the system.
    Unsupported,         // a valid encoding this reader does not decode
    SystemLoaderFailed,  // the system picture loader or bitmap call could not read the data
    // Pictures the system plays or decodes, checked by what they hold.
    BadRecord,      // a metafile record does not hold what it declares
    UnknownRecord,  // a metafile record of a kind no check knows
    TooManyScans,   // a JPEG of far more scans than any ordinary file holds
    // Readers that join the chain add their own reasons here.
};

// The reason in a few words, for logs and test messages.
const char* RefusalText(Refusal refusal);

}  // namespace imaging
