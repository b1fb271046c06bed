#pragma once
// Small numbers for the classes of components, and per target class a table of how a
// component of each class converts to it. GetComponent<T> and the scheduler ask this on
// every call, so a conversion is an array load and a compare; a dynamic_cast (with its
// compares of type names) runs once per pair of classes, the first time it is asked.
//
// The tables are process-wide and filled on demand from the game thread.
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace Engine {

class Component;

namespace TypeIndex {
// Dense indexes from 1, stable for the process; 0 is "not known" (a component that was never
// attached to an object).
uint32_t Of(const std::type_info& type);
template <class T> uint32_t Of() {
    static const uint32_t index = Of(typeid(T));
    return index;
}
} // namespace TypeIndex

namespace Detail {
constexpr int32_t kCastUnknown = INT32_MIN;
constexpr int32_t kCastNone = INT32_MIN + 1;

// Byte offset from a Component to its T part, per class index (kCastNone: not a T).
template <class T> struct CastTable { static inline std::vector<int32_t> offsets; };
} // namespace Detail

} // namespace Engine
