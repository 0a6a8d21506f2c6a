/*
 * Maps a game index to the Game record whose hooks the runner calls, giving nullptr for a number
 * without one, such as 0 or 9 to 19, which callers test for.
 */
#include "games/games.h"

namespace games {

const Game* GameFor(int gameIndex) {
  switch (gameIndex) {
    case 1: return &kPaintTest;
    case 2: return &kImageTest;
    case 3: return &kSaffronTest;
    case 4: return &kPrioritiesTest;
    case 5: return &kChooseAnimal;
    case 6: return &kChooseColour;
    case 7: return &kFuneralQuestion;
    case 8: return &kAnimalOrder;
    // From here to 32 the stories share two records, so the record alone does not say which story
    // is running.
    case 20:
    case 21:
    case 24:
    case 29: return &kInteractiveStory;
    case 22:
    case 23:
    case 25:
    case 26:
    case 27:
    case 28:
    case 30:
    case 31:
    case 32: return &kPictureStory;
    case 33: return &kChineseTest;
    case 34: return &kColourTest;
    case 35: return &kSymbolTest;
    case 36: return &kStressPictures;
    default: return nullptr;
  }
}

}  // namespace games
