// The games the runner can run, one unit per family.
#pragma once

#include "games/runner.h"

namespace games {

extern const Game kPaintTest;        // GameIndex 1
extern const Game kImageTest;        // 2
extern const Game kSaffronTest;      // 3
extern const Game kPrioritiesTest;   // 4
extern const Game kChooseAnimal;     // 5
extern const Game kChooseColour;     // 6
extern const Game kFuneralQuestion;  // 7
extern const Game kAnimalOrder;      // 8

}  // namespace games
