#pragma once

#include "minigames/QuizTask.h"

// A math task: `data` holds left operand, sign, right operand and result, one of them "?".
using MathTask = QuizTask;
