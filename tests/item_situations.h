// The situations the questionnaire items are set in, and the tests that may
// set an item in each. Two tests asking about the same situation tend to ask
// the same thing in other words, so that one answer moves two scores: a
// situation belongs to one test unless the row says why each of its tests
// asks about a facet of its own. tests/item_situation_test.cpp holds every
// item to this table.
//
// An item is set in a situation when one of the row's cues appears in it,
// letter case aside, as a whole word or phrase, or as the start of a word
// where the cue ends in '*' ("hug*" finds "hugs", "war" does not find "warn").
#pragma once

#include <array>
#include <string_view>

namespace testing_support {

struct Situation {
  std::u16string_view name;
  std::u16string_view cues;  // separated by '|'
  std::array<int, 4> tests;  // the tests that may use it, then zeros
  std::u16string_view why = {};  // what each test asks, where more than one may
};

inline constexpr Situation kSituations[] = {
    {u"hugs", u"hug*|embrac*|cuddl*", {5, 22, 25, 26},
     u"a greeting hug (05); cuddling as intimacy (22, 25); kissing and cuddling in public (26)"},
    {u"tears", u"cry|cries|cried|crying|tears|tearful|weep*", {5, 9, 0, 0},
     u"crying at a film or being seen to cry (05); tearfulness as low mood (09)"},
    {u"showing hurt", u"feel hurt|i am hurt|i'm hurt", {5, 8, 0, 0},
     u"letting hurt show (05); lasting hurt at criticism (08)"},
    {u"talking about feelings", u"heart-to-heart|about your feelings|about feelings", {5, 0, 0, 0}},
    {u"laughing", u"laugh*", {5, 9, 0, 0},
     u"laughing out loud in public (05); not having laughed for a long time (09)"},
    {u"sympathy", u"sympath*|comforting", {5, 0, 0, 0}},
    {u"dancing", u"danc*", {5, 24, 0, 0},
     u"dancing when music plays (05); judging sexy dancing (24)"},
    {u"parties", u"party|parties", {2, 24, 0, 0},
     u"enjoying parties (02); judging sexy dancing at them (24)"},
    {u"family gatherings", u"get-together*|family gathering*", {2, 0, 0, 0}},
    {u"birthdays", u"birthday*", {2, 5, 14, 0},
     u"celebrating one's own with guests (02); making a fuss of others (05); guilt at forgetting one (14)"},
    {u"energy all day", u"lots of energy|full of energy", {1, 0, 0, 0}},
    {u"fidgeting", u"fidget*", {1, 0, 0, 0}},
    {u"thinking before acting", u"before i act|before acting|think carefully|sleep on it", {4, 0, 0, 0}},
    {u"reviews", u"review*", {12, 0, 0, 0}},
    {u"eating out", u"restaurant*|menu*", {4, 11, 12, 16},
     u"ordering on impulse (04); spelling on menus (11); eating out alone or waiting for others' choice (12); sending a dish back (16)"},
    {u"holidays", u"holiday*", {11, 24, 0, 0},
     u"planning one to the hour (11); a holiday romance (24)"},
    {u"travel", u"travel*|trip|trips", {3, 12, 19, 0},
     u"going without booking (03); a trip on one's own (12); a job with travel (19)"},
    {u"abroad", u"foreign*|abroad|new country|another country|language", {3, 19, 27, 0},
     u"moving abroad without a job (03); exploring where one does not speak the language (19); migrants' customs (27)"},
    {u"unknown places", u"map|maps|unexplored|tourist*|wilderness|cave*", {19, 0, 0, 0}},
    {u"speed", u"speed*|racing", {19, 21, 0, 0},
     u"the rush of speed (19); following motor racing (21)"},
    {u"thrills", u"thrill*", {19, 0, 0, 0}},
    {u"mislaid keys", u"keys|wallet*|mislay*|mislaid", {10, 0, 0, 0}},
    {u"emergencies", u"crisis|emergenc*", {10, 0, 0, 0}},
    {u"routine", u"routine*", {11, 23, 0, 0},
     u"a fixed morning routine (11); intimacy turning into routine (23)"},
    {u"washing up", u"dishes|washing up", {11, 0, 0, 0}},
    {u"repairs", u"repair*|engine*|broken machine*", {21, 0, 0, 0}},
    {u"cooking", u"cook*", {16, 21, 0, 0},
     u"a badly cooked meal sent back (16); enjoying cooking for others (21)"},
    {u"poetry", u"poem*|poetry", {6, 0, 0, 0}},
    {u"owning up", u"confess*|own up", {7, 0, 0, 0}},
    {u"blame", u"blame*", {7, 14, 0, 0},
     u"blaming others (07); blaming oneself (14)"},
    {u"lies", u"a lie|lies|white lie|small lie|mislead*|bend the truth", {14, 18, 0, 0},
     u"guilt over a white lie (14); lying or misleading for gain (18)"},
    {u"saying no", u"say no|saying no|turn down|turning down", {14, 16, 0, 0},
     u"guilt after refusing (14); the ease of refusing (16)"},
    {u"haggling", u"haggl*|negotiat*", {16, 0, 0, 0}},
    {u"supervision", u"supervis*|look over|check your work", {12, 0, 0, 0}},
    {u"self-made people", u"self-made|from nothing|their way up", {29, 0, 0, 0}},
    {u"traditions", u"tradition*|custom*|old ways", {27, 31, 0, 0},
     u"migrants dropping their customs (27); keeping traditions (31)"},
    {u"lifestyles", u"lifestyle*|ways to live", {26, 0, 0, 0}},
    {u"censorship", u"censor*|media", {26, 0, 0, 0}},
    {u"nudity", u"nud*|naked", {26, 0, 0, 0}},
    {u"revealing dress", u"underwear|revealing*|sexy", {24, 0, 0, 0}},
    {u"jokes", u"joke*", {24, 27, 0, 0},
     u"saucy jokes (24); jokes about race (27)"},
    {u"contraception", u"contracept*", {26, 0, 0, 0}},
    {u"consenting adults", u"consent*", {26, 0, 0, 0}},
    {u"casual sex", u"one-night|no strings|barely know|night of fun|casual relationship*", {24, 0, 0, 0}},
    {u"gambling", u"gambl*|bet|betting", {3, 26, 0, 0},
     u"one's own betting (03); the law on gambling (26)"},
    {u"opening hours", u"stay open|close on|on sundays|opening hours|open whenever", {26, 31, 0, 0},
     u"bars open late (26); Sunday closing as it once was (31)"},
    {u"curfews", u"curfew*", {30, 0, 0, 0}},
    {u"giving offence", u"offend*|offensive", {30, 0, 0, 0}},
    {u"schooling", u"private school*|education|educated", {29, 0, 0, 0}},
    {u"ethnic background", u"ethnic*|race|other races|another race|racial*|racism|racist|skin colour|colour of their skin|backgrounds", {27, 0, 0, 0}},
    {u"punishment", u"punish*", {31, 32, 0, 0},
     u"soft punishments for crime (31); punishing soldiers who refuse to kill (32)"},
    {u"discipline", u"disciplin*|obey*", {30, 0, 0, 0}},
    {u"compromise", u"compromis*", {32, 0, 0, 0}},
    {u"armed forces", u"national service|armed forces|army|armies|military|soldier*|weapon*", {32, 0, 0, 0}},
    {u"force", u"self-defence|use force|using force|threat of force", {32, 0, 0, 0}},
    {u"war", u"war|wars", {32, 0, 0, 0}},
};

}  // namespace testing_support
