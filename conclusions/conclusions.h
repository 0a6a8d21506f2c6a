// The profile summary (a typology composed from all of the current
// profile's scores) and the conclusion details of each test.
#pragma once

#include <array>
#include <string_view>

#include "platform/api.h"
#include "core/stores.h"
#include "draw/unit.h"

namespace conclusions {

using Scores = std::array<float, core::kTestCount + 1>;

// The working copy of the current profile's scores the summary reads.
extern Scores workingScores;

// Composes the summary from the scores and norms into pageText.
std::u16string_view ComposeSummary(const Scores& scores, const Scores& norms);
// The same for the current profile, refreshing workingScores first.
std::u16string_view ComposeCurrentSummary();

// Composes the details of a test of a group into pageText; empty for
// a test outside the group.
std::u16string_view ComposeDetails(int group, int test);

void PaintDetailsPage(platform::HDC dc);

extern const draw::Unit kSummaryPage;  // PageId 2
extern const draw::Unit kDetailsPage;  // PageId 3

}  // namespace conclusions
