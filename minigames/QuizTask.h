#pragma once

#include <array>
#include <string>
#include <vector>

// One question of a quiz, made by the master client and rebuilt from the remote call on each
// client: the time allowed, the question's texts, the four answer buttons' texts in button
// order and the right button counted from 1.
struct QuizTask {
    float timer = 0.0f;
    std::vector<std::string> data;
    std::array<std::string, 4> answers;
    int correct_answer = 0;
};
