// The past-life analysis: sex, region, year, profession, profile and lesson
// of the "last earthly incarnation", all by table look-ups on the date.
#include <array>
#include <cstdio>
#include <string>

#include "birthday/signs.h"
#include "content/content.h"
#include "draw/text.h"

namespace birthday {

namespace {

// One letter for each last-two-digits value of the year, 0 to 99, so the string must stay exactly
// 100 long. The letter serves twice: its place in a month row gives the column w, and it picks the
// row of kEraYearRows.
constexpr std::string_view kYearLetters =
    "ZYXWOTZYQVUTSXWVNZYXPQTZRWVUMYXWOTZYQVUTSXWVNZYXPUTZRWVUMYXWOTZYQVUTSXWVNZYXPUTZRWVUMYXWOTZYQVUTSXWV";
// Twelve rows of seven letters run together, one row per month. Each row holds either M to S or T
// to Z in shuffled order, and a letter's place in it, counted from 1, is the column w.
constexpr std::string_view kMaleRows =
    "VTWZXYURPSOMNQYWZVTUXOMPSQRNWUXTYZVMRNQOPSUZVYWXTRPSOMNQTYUXVWZPNQMRSOYWZVTUXNSORPQM";
constexpr std::string_view kFemaleRows =
    "OMPSQRNYWZVTUXSQMPNORUZVYWXTQORNSMPZXTWUVYOMPSQRNXVYUZTWNSORPQMVTWZXYUSQMPNORTYUXVWZ";
// One letter per month, January first; together with w it makes the key into kProfessions, such as
// C3.
constexpr std::string_view kMaleKeyLetters = "CDBADCABBACD";
constexpr std::string_view kFemaleKeyLetters = "ACDBCABDDBCA";

// Rows by year letter M to Y, then the row of every other letter; twelve
// four-digit groups, one per month.
constexpr std::array<std::string_view, 14> kEraYearRows = {
    "1850 1400 1125 1025 0700 0700 1800 1475 1800 1300 1175 1100",  // M
    "0925 1875 0425 1850 1750 1350 0800 0675 0825 1825 1525 0875",  // N
    "1725 1675 0875 0700 1325 1825 1775 0800 1075 1650 0900 1625",  // O
    "1450 0500 1800 1000 0800 0550 1650 1700 1325 0725 1100 1550",  // P
    "1000 1450 0950 0425 1700 1525 1350 1100 1625 1225 1725 1025",  // Q
    "0975 1375 1200 1275 0450 0825 1375 1350 0700 0925 0925 0725",  // R
    "1225 0625 1250 1425 0925 1150 1475 0750 1300 1575 0600 1125",  // S
    "1175 1400 1825 1275 1750 0975 1850 1150 1600 1875 1525 1850",  // T
    "0900 0900 0775 1050 1375 1675 1075 1500 0825 0725 1025 1500",  // U
    "1225 0750 1825 1400 1150 1325 1675 1275 1475 1600 0950 1200",  // V
    "0575 1675 0775 0475 1700 1450 0850 1725 1775 1025 1775 0400",  // W
    "1800 1575 1425 1575 1550 1200 1600 1200 1300 0375 0775 1250",  // X
    "1075 1250 1000 1650 0950 1825 1550 1425 0800 1750 1075 0875",  // Y
    "0975 0525 1175 0850 1575 1125 1775 1350 0700 0650 1350 1050",  // any other
};

// Indexed by the codes in the band tables, so the order is fixed: inserting or moving a name
// shifts the regions of all codes after it. Entry 0 is a filler, and code 74 is named in
// RegionName.
constexpr std::array<const char16_t*, 74> kRegionNames = {
    u"", u"Alaska", u"Yukon", u"North Canada", u"Ontario", u"Quebeck", u"Labrador", u"Newfoundland", u"Greenland",
    u"USA North-West", u"USA South-West", u"USA North-Center", u"USA South-Center", u"USA North-East",
    u"USA South-East", u"Arktik", u"Scotland", u"Northern England", u"Central England", u"Southern England", u"Wales",
    u"Ireland", u"North Europe", u"France", u"Spain", u"Portugal", u"Austria", u"Germany", u"Ukraine", u"Italy",
    u"Turkey", u"West Russia", u"Siberia", u"Center Russia", u"Greece", u"Iran", u"Saudi Arabia", u"Poland",
    u"Hungary", u"Jugoslavia", u"Romania", u"Bulgaria", u"Izrael", u"Tibet", u"Burma", u"Tailand", u"South China",
    u"Mongolia", u"North China", u"Korea", u"North Japan", u"South Japan", u"Sumatra", u"Borneo", u"Filippines",
    u"New Guinea", u"North Australia", u"West Australia", u"East Australia", u"South Australia",
    u"North New Zealand", u"South New Zealand", u"Oceania", u"North India", u"Central India", u"South India",
    u"Egypt", u"North Afrika", u"West Afrika", u"Central Afrika", u"South Afrika", u"Mexico", u"Cyprus",
    u"North of Latin America"};

// Unused places in a column are zero-filled, and a lastDay of 0 marks them as no band.
struct Band {
  int lastDay;
  int code;
};

// Day bands by column w (1-8): each band runs from the day after the
// previous band's last day.
constexpr std::array<std::array<Band, 6>, 9> kMaleBands = {{
    {},
    {{{2, 5}, {9, 46}, {16, 37}, {23, 48}, {30, 65}, {31, 6}}},
    {{{7, 28}, {14, 58}, {21, 10}, {28, 38}, {31, 11}}},
    {{{3, 29}, {10, 53}, {17, 30}, {24, 69}, {31, 1}}},
    {{{6, 74}, {13, 4}, {20, 47}, {27, 20}, {31, 26}}},
    {{{4, 23}, {11, 21}, {18, 44}, {25, 16}, {31, 43}}},
    {{{5, 34}, {12, 27}, {19, 14}, {26, 41}, {31, 50}}},
    {{{1, 73}, {8, 63}, {15, 66}, {22, 54}, {29, 61}, {31, 72}}},
    {{{31, 8}}},
}};

// Same shape as kMaleBands. Days must rise within a column and end at 31, because the first band
// that reaches the day wins. Column 8 holds the single code 8, Greenland, in both tables.
constexpr std::array<std::array<Band, 6>, 9> kFemaleBands = {{
    {},
    {{{2, 22}, {9, 17}, {16, 36}, {23, 59}, {30, 51}, {31, 9}}},
    {{{7, 40}, {14, 2}, {21, 64}, {28, 56}, {31, 35}}},
    {{{3, 19}, {10, 67}, {17, 13}, {24, 32}, {31, 31}}},
    {{{6, 15}, {13, 49}, {20, 12}, {27, 39}, {31, 33}}},
    {{{4, 42}, {11, 60}, {18, 24}, {25, 3}, {31, 52}}},
    {{{5, 18}, {12, 25}, {19, 57}, {26, 45}, {31, 62}}},
    {{{1, 8}, {8, 55}, {15, 70}, {22, 68}, {29, 71}, {31, 7}}},
    {{{31, 8}}},
}};

struct Profession {
  const char* key;
  const char16_t* name;
};

// Keys are a month's key letter and the column w. D7 and the keys of column 8 have no entry and
// get the default of ProfessionOf.
constexpr Profession kProfessions[] = {
    {"A1", u"digger, undertaker"},
    {"A2", u"philosopher, thinker"},
    {"A3", u"designer, engineering, craftsman"},
    {"A4", u"chemist, alchemist, poison manufacturer"},
    {"A5", u"seaman, cook, carpenter"},
    {"A6", u"jeweler, watch-maker"},
    {"A7", u"medic, surgeon, herbalist"},
    {"B1", u"builder of roads, bridges, docks"},
    {"B2", u"map maker, astrologer, astronomer"},
    {"B3", u"handicraftsman, mechanic"},
    {"B4", u"warrior, hunter, fisherman, executor of sacrifices"},
    {"B5", u"artist, magician, fortune teller"},
    {"B6", u"sailor, shoemaker"},
    {"B7", u"builder of houses, temples, cathedrals"},
    {"C1", u"shepherd, horseman, forester"},
    {"C2", u"leader, major, captain"},
    {"C3", u"librarian, priest, keeper of tribal relics or possibly an Etruscan Trouser Press Salesman"},
    {"C4", u"entertainer, musician, poet, temple-dancer"},
    {"C5", u"seaman, dealer, businessman, broker"},
    {"C6", u"monk, bee-keeper, lone gunman"},
    {"C7", u"writer, dramatist, organizer of rituals"},
    {"D1", u"trainer, holder of the fine animals, birds, insects"},
    {"D2", u"preacher, publisher, scribbler of ancient inscriptions"},
    {"D3", u"farmer, weaver, tailor"},
    {"D4", u"dramatist, director, musician, bard"},
    {"D5", u"banker, usurer, moneylender, judge"},
    {"D6", u"teacher, mathematician, geologist"},
};

std::u16string_view ProfessionOf(char letter, int w) {
  // The closing zero ends the string for the comparison below, and w must be a single digit, as
  // the columns 1 to 8 are.
  const char key[3] = {letter, static_cast<char>('0' + w), 0};
  for (const Profession& p : kProfessions)
    if (std::string_view(p.key) == key) return p.name;
  return u"dancer, singer, actor";
}

// For a man in column 1 on day 12, the bands ending on 2 and 9 are passed over and the one ending
// on 16 gives 37, Poland.
int RegionCode(bool male, int w, int day) {
  for (const Band& band : (male ? kMaleBands : kFemaleBands)[w])
    if (band.lastDay != 0 && day <= band.lastDay) return band.code;
  // Not reached for columns 1 to 8 and days up to 31, since each of those columns ends with a band
  // to day 31.
  return 8;
}

std::u16string_view RegionName(int code) {
  return code >= 1 && code <= 73 ? kRegionNames[code] : u"South of Latin America";
}

// "1" and the second, third and fourth digits of the month's group.
std::u16string YearText(char yearLetter, int month) {
  // The year letters run from M to Z, so the last row serves Z.
  const std::size_t row = yearLetter >= 'M' && yearLetter <= 'Y' ? static_cast<std::size_t>(yearLetter - 'M') : 13;
  // Groups are five characters apart, four digits and a space; month 3 starts at offset 10. The
  // group's first digit is dropped, so 0700 reads as 1700.
  const std::string_view group = kEraYearRows[row].substr(static_cast<std::size_t>(month - 1) * 5, 4);
  return std::u16string(u"1") + static_cast<char16_t>(group[1]) + static_cast<char16_t>(group[2]) +
         static_cast<char16_t>(group[3]);
}

// Column 5 with an odd code reads birthday/pastlife-profile-5-odd.txt.
std::u16string_view Content(const char* kind, int w, const char* variant) {
  char name[64];
  std::snprintf(name, sizeof name, "birthday/pastlife-%s-%d-%s.txt", kind, w, variant);
  return content::Text(name);
}

}  // namespace

// For dayIndex 23, monthIndex 0 and year 2008, yy is 8 and the letter Q. January with leap set
// gives female, whose row OMPSQRN has Q fifth, so w is 5. Key A5 is the seaman, day 24 falls in
// the band of code 3, North Canada, and the year text is 1000.
std::u16string_view ComposePastLife(const AnalysisDate& date) {
  const int d = date.dayIndex + 1;
  const int m = date.monthIndex + 1;
  // Keeps the month and day look-ups below inside their tables; a bad date returns empty before
  // the shared page text is touched. The day is not checked against the month's length.
  if (d < 1 || d > 31 || m < 1 || m > 12) return {};
  // Adding 100 keeps the index from 0 to 99 for negative years too: -1 gives 99.
  const int yy = ((date.year % 100) + 100) % 100;
  const bool leap = yy % 4 == 0;
  // Odd months give male and even ones female, swapped when leap is set. With the row tables this
  // means that leap years search rows of M to S in every month, and the others rows of T to Z.
  const bool male = (m % 2 == 1) != leap;
  const char yearLetter = kYearLetters[static_cast<std::size_t>(yy)];
  const std::string_view row = (male ? kMaleRows : kFemaleRows).substr(static_cast<std::size_t>(m - 1) * 7, 7);
  const std::size_t position = row.find(yearLetter);
  // Column 8 stands for a letter missing from its row. When yy is 0 the letter is Z but the row
  // holds M to S, so w is 8 in every month.
  const int w = position == std::string_view::npos ? 8 : static_cast<int>(position) + 1;
  const char keyLetter = (male ? kMaleKeyLetters : kFemaleKeyLetters)[static_cast<std::size_t>(m - 1)];
  const int code = RegionCode(male, w, d);

  std::u16string_view profile, lesson;
  // Column 8 has no texts to read, so profile and lesson stay empty and only their headings
  // appear.
  if (w <= 7) {
    // The even profile of column 4 is the text of column 3.
    profile = code % 2 == 1 ? Content("profile", w, "odd") : Content("profile", w == 4 ? 3 : w, "even");
    // The month is split into days 1 to 11, 12 to 21 and 22 onwards.
    lesson = Content("lesson", w, d <= 11 ? "1" : d <= 21 ? "2" : "3");
  }

  // The buffer is shared, so it is cleared before the page is built up in reading order.
  auto& b = core::pageText;
  b.Clear();
  b.Append(u"\nYOUR PAST LIFE:\n");
  b.Append(u"\nI don't know how you feel about it, but you were ");
  b.Append(male ? u"male" : u"female");
  b.Append(u" in your last earthly incarnation.\n");
  b.Append(u"You were born somewhere around territory of modern ");
  b.Append(RegionName(code));
  b.Append(u" approximately on ");
  b.Append(YearText(yearLetter, m));
  b.Append(u".\n");
  b.Append(u"Your profession was ");
  b.Append(ProfessionOf(keyLetter, w));
  b.Append(u".\n");
  b.Append(u"\nYour brief psychological profile in that past life:\n");
  b.Append(profile);
  b.Append(u"\n");
  b.Append(u"\nLesson, that your last past life brought to present:\n");
  b.Append(lesson);
  b.Append(u"\n");
  b.Append(u"\nNow you remember?");
  return b.View();
}

}  // namespace birthday
