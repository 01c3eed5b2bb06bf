// Seams: services whose real implementation tests replace (the clock, sounds). Each seam keeps its
// current implementation in one slot; ScopedSeam puts another in its place for a scope.
#pragma once

namespace rt {

// The slot of a seam; each seam defines its own specialization next to its real implementation.
template <class Interface>
Interface*& SeamSlot();

// The body of a seam's slot: starts out holding one process-wide `Real` implementation.
template <class Interface, class Real>
Interface*& SlotStartingWith() {
    static Real real;
    static Interface* current = &real;
    return current;
}

template <class Interface>
class ScopedSeam {
public:
    explicit ScopedSeam(Interface& replacement) : previous_(SeamSlot<Interface>()) { SeamSlot<Interface>() = &replacement; }
    ~ScopedSeam() { SeamSlot<Interface>() = previous_; }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    Interface* previous_;
};

}  // namespace rt
