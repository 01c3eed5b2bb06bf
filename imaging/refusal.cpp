/*
 * Maps each refusal to a fixed English phrase through one switch. The phrases are string literals,
 * so callers may keep the pointer for as long as they like and must not free it.
 */
#include "imaging/refusal.h"

namespace imaging {

const char* RefusalText(Refusal refusal) {
    // There is no default case, which lets compilers that check switches over enums warn when a
    // new refusal has no text here. None has a phrase too, so a caller can log the outcome of a
    // load without testing for success first.
    switch (refusal) {
    case Refusal::None: return "decoded";
    case Refusal::NotRecognised: return "not a format any reader takes";
    case Refusal::UnreadableSource: return "the source cannot be read";
    case Refusal::Truncated: return "the data end early";
    case Refusal::BadChecksum: return "checksum mismatch";
    case Refusal::BadHeader: return "missing or invalid header";
    case Refusal::TooLarge: return "image too large";
    case Refusal::BadPalette: return "malformed palette";
    case Refusal::NoImageData: return "no image data";
    case Refusal::ExcessImageData: return "far more compressed data than the image needs";
    case Refusal::BadBlockType: return "reserved compressed block type";
    case Refusal::BadStoredLength: return "stored block length check fails";
    case Refusal::BadCodeSet: return "invalid Huffman code set";
    case Refusal::BadCode: return "invalid compressed code";
    case Refusal::BadDistance: return "back-reference before the start of the data";
    case Refusal::CompressedDataEnds: return "compressed data end early";
    case Refusal::BadFilter: return "unknown row filter";
    case Refusal::BadPixelIndex: return "colour index outside its table";
    case Refusal::OutOfMemory: return "out of memory";
    case Refusal::ImageNotCreated: return "the image could not be created";
    case Refusal::Unsupported: return "an encoding this reader does not decode";
    case Refusal::SystemLoaderFailed: return "the system could not read the picture";
    case Refusal::BadRecord: return "a metafile record does not hold what it declares";
    case Refusal::UnknownRecord: return "a metafile record of an unknown kind";
    case Refusal::TooManyScans: return "far more scans than a JPEG needs";
    }
    // Reached by a value without a case, such as a number cast to Refusal; the result is therefore
    // never null.
    return "unknown refusal";
}

}  // namespace imaging
