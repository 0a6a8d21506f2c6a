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
    case 33: return &kChineseTest;
    case 34: return &kColourTest;
    case 35: return &kSymbolTest;
    case 36: return &kStressPictures;
    default: return nullptr;
  }
}

}  // namespace games
