#pragma once

#include "platform/soap/TypeInfo.h"

#include <algorithm>
#include <vector>

namespace nexar::soap {

// Base of every data-contract class. An object owns its member objects and the elements of its
// member arrays of objects, so objects are never copied.
class TRemotable {
public:
    TRemotable() = default;
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;
    virtual ~TRemotable();

    virtual const TypeInfo& classInfo() const = 0;
};

// Takes over a member object; the one held before is freed unless it is the same object.
template <typename T> void takeOver(T*& field, T* value) {
    if (field == value)
        return;
    T* previous = field;
    field = value;
    delete previous;
}

// Frees the elements of a member array of objects one by one, clearing each slot before the
// free, then empties the array.
template <typename Array> void freeElements(Array& array) {
    for (auto& slot : array) {
        auto* element = slot;
        slot = nullptr;
        delete element;
    }
    array.clear();
}

// Takes over a member array of objects; elements of the old array that the new one does not hold
// are freed.
template <typename Array> void takeOverArray(Array& field, Array&& value) {
    for (auto& slot : field)
        if (std::find(value.begin(), value.end(), slot) == value.end())
            delete slot;
    field = std::move(value);
}

// Frees a member object, clearing the field before the free.
template <typename T> void freeMember(T*& field) {
    T* object = field;
    field = nullptr;
    delete object;
}

} // namespace nexar::soap
