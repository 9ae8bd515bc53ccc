#pragma once

#include <cstdint>

// The operation of a math task; the values of the four signs are also the answer buttons that
// hold them when the sign is the unknown.
enum class MathSign : int32_t {
    X = -1,
    Plus = 1,
    Minus = 2,
    Multiply = 3,
    Divide = 4,
};
