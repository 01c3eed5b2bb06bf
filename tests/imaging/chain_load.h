// Loads bytes through the image's reader chain as a whole, without the image's smallest-source
// rule, and answers with the chain's reason.
#pragma once
#include "imaging/image32.h"
#include "imaging/reader_chain.h"

#include <string>
#include <vector>

namespace samples {

inline imaging::Refusal LoadThroughChain(const std::vector<uint8_t>& bytes, cImage32& image, int32_t cx = 0,
                                         int32_t cy = 0) {
    std::vector<uint8_t> unused;
    const imaging::ReaderBytes source{bytes, 0, int32_t(bytes.size()), cx, cy};
    return imaging::LoadThroughReaders(L"", source, image, nullptr, unused);
}

inline imaging::Refusal LoadThroughChain(const std::string& bytes, cImage32& image) {
    return LoadThroughChain(std::vector<uint8_t>(bytes.begin(), bytes.end()), image);
}

}  // namespace samples
