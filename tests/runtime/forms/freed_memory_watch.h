// Catches writes into freed memory: while a FreedMemoryWatch lives, every block given back through
// operator delete is filled with a pattern and kept instead of freed; WrittenBlocks() counts the
// kept blocks whose pattern changed since, each one written to after it was freed. Linking this
// file replaces the program's operator new and delete (plain malloc and free outside a watch).
#pragma once
#include <cstddef>

namespace formtest {

class FreedMemoryWatch {
public:
    FreedMemoryWatch();
    // Frees the kept blocks.
    ~FreedMemoryWatch();
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

    size_t KeptBlocks() const;
    size_t WrittenBlocks() const;
};

}  // namespace formtest
