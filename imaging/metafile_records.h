// The records of enhanced and placeable metafiles, walked before the system picture loader plays
// them: the player trusts every size, count and offset a record declares, so a record that does not
// hold what it declares would have it read (or draw) whatever lies past it. Platform-neutral.
#pragma once
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>

namespace imaging {

// Walks every record of the enhanced metafile in `size` bytes at `data` (its header record first),
// up to the length its header declares. Refusal::None when each record holds what it declares: its
// size lies within that length and is at least its own fixed part; every bitmap it carries (header,
// colour table and bits) lies within it, of a depth and compression the player draws, with no more
// than `maxPixels` pixels; every count of points, polygons, characters, palette entries, vertices
// and region rectangles times the size of one lies within it; every object index lies within the
// header's handle table. Otherwise Truncated (the data end before the declared length), TooLarge (a
// bitmap beyond `maxPixels`), UnknownRecord (a record kind the walk does not know), Unsupported (a
// bitmap the player hands to a decoder of another format) or BadRecord.
Refusal CheckEnhancedMetafile(const uint8_t* data, size_t size, uint64_t maxPixels);

// The same for the metafile behind a placeable metafile's 22-byte header in `size` bytes at `data`:
// its own header, then every record up to the length it declares, object indices against its object
// table as the player fills it. The records of 16-bit Windows that carry a device-dependent bitmap
// are Unsupported.
Refusal CheckPlaceableMetafile(const uint8_t* data, size_t size, uint64_t maxPixels);

}  // namespace imaging
