#pragma once

#include <cstddef>

// A small number per C++ type, handed out on first use, for tables indexed by type (the
// scene's component lists, an object's component lookups).
class TypeKeys {
public:
    template <class T>
    static size_t Of() {
        static const size_t key = Next();
        return key;
    }

private:
    static size_t Next();
};
