// The games the runner can run, one unit per family.
#pragma once

#include "games/runner.h"

namespace games {

// The numbers beside the records repeat the cases of GameFor, so change both together.
extern const Game kPaintTest;        // GameIndex 1
extern const Game kImageTest;        // 2
extern const Game kSaffronTest;      // 3
extern const Game kPrioritiesTest;   // 4
extern const Game kChooseAnimal;     // 5
extern const Game kChooseColour;     // 6
extern const Game kFuneralQuestion;  // 7
extern const Game kAnimalOrder;      // 8
// The two story families interleave within 20 to 32, so a range test cannot tell them apart.
extern const Game kInteractiveStory;  // 20, 21, 24, 29
extern const Game kPictureStory;      // 22, 23, 25-28, 30-32
// From 33 up, abandoning a game leads to the updates menu.
extern const Game kChineseTest;      // 33
extern const Game kColourTest;       // 34
extern const Game kSymbolTest;       // 35
extern const Game kStressPictures;   // 36

}  // namespace games
