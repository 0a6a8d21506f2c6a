/*
 * Builds the norms for a gender from one base table, and loads those of the current profile while
 * putting the test and statistics selection back to their starting values.
 */
#include "core/catalogue.h"
#include "core/records.h"
#include "core/stores.h"

namespace core {

Norms normTable{};

namespace {

constexpr Norms kNorms = {
    0.0f,  16.5f, 16.5f, 15.5f, 17.5f, 11.5f, 17.5f, 14.5f,  // group A
    18.5f, 18.5f, 15.5f, 10.5f, 15.5f, 9.5f,  12.5f,         // group B
    12.5f, 15.5f, 14.5f, 12.5f, 15.5f, 15.5f, 13.5f,         // group C
    27.5f, 21.5f, 16.5f, 24.5f,                              // group D
    15.5f, 11.5f, 15.5f, 23.5f, 11.5f, 16.5f, 10.5f};        // group E

constexpr float kFemaleLibidoNorm = 21.5f;      // test 22
constexpr float kFemaleStereotypeNorm = 16.5f;  // test 25

}  // namespace

bool IsFemaleGender(std::u16string_view gender) {
  return gender == u"Female" || gender == u"FeMale" || gender == u"female" || gender == u"FEMALE";
}

Norms NormsFor(std::u16string_view gender) {
  // Only this copy is changed. For a female gender test 22 drops from 27.5 to 21.5 and test 25
  // from 24.5 to 16.5; unlisted spellings keep the base values.
  Norms norms = kNorms;
  if (IsFemaleGender(gender)) {
    norms[22] = kFemaleLibidoNorm;
    norms[25] = kFemaleStereotypeNorm;
  }
  return norms;
}

void RefreshNorms() {
  normTable = NormsFor(CurrentProfileGender());
  stores.CurrentTest = 1;
  stores.StatsView = 0;
}

}  // namespace core
