#pragma once

#include <cstddef>
#include <vector>

// Memory for the large arrays of a long proof: from 2 MB up mapped whole (Linux), so that it goes
// back to the system as soon as it is freed; below that, and on systems without mappings
// (WebAssembly), from the heap. Either way aligned to 4 KB and not cleared: pages are touched only
// as they are written. Small pages, not large ones: see AllocateLarge.
void* AllocateLarge(std::size_t bytes);
// REQUIRES: bytes as allocated.
void FreeLarge(void* memory, std::size_t bytes);

template <typename T>
struct LargeArrayAllocator {
  using value_type = T;
  LargeArrayAllocator() = default;
  template <typename U>
  explicit LargeArrayAllocator(const LargeArrayAllocator<U>& /*other*/) {}
  T* allocate(std::size_t count) { return static_cast<T*>(AllocateLarge(count * sizeof(T))); }
  void deallocate(T* memory, std::size_t count) { FreeLarge(memory, count * sizeof(T)); }
  bool operator==(const LargeArrayAllocator& /*other*/) const { return true; }
};

template <typename T>
using LargeVector = std::vector<T, LargeArrayAllocator<T>>;
