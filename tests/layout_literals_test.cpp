// The screens' numbers live in their layout tables: no call in screen code
// that draws, invalidates, hit-tests or lists a target writes a coordinate
// (or a size, a font or a slot) as a literal. The check reads the sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Comments, strings and characters blanked, lines kept.
std::string CodeOnly(const std::string& source) {
  std::string out;
  out.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      out += '\n';
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      for (i += 2; i + 1 < source.size() && !(source[i] == '*' && source[i + 1] == '/'); ++i)
        if (source[i] == '\n') out += '\n';
      ++i;
    } else if (c == '"' || c == '\'') {
      out += c;
      for (++i; i < source.size() && source[i] != c; ++i)
        if (source[i] == '\\') ++i;
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// The text between the parenthesis opened before from and its match.
std::size_t Matching(const std::string& code, std::size_t from, char open, char close) {
  int depth = 1;
  for (std::size_t i = from; i < code.size(); ++i) {
    if (code[i] == open) ++depth;
    else if (code[i] == close && --depth == 0) return i;
  }
  return code.size();
}

std::vector<std::string> TopLevelArguments(const std::string& inner) {
  std::vector<std::string> arguments(1);
  int depth = 0;
  for (char c : inner) {
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') --depth;
    if (c == ',' && depth == 0) arguments.emplace_back();
    else arguments.back() += c;
  }
  return arguments;
}

// Drops every call of name (its parentheses and what they hold) and every
// subscript: colours are written as RGB(r, g, b), and an index picks an
// entry of a table.
std::string WithoutColoursAndIndexes(std::string argument) {
  for (std::size_t at; (at = argument.find("RGB(")) != std::string::npos;)
    argument.erase(at, Matching(argument, at + 4, '(', ')') + 1 - at);
  for (std::size_t at; (at = argument.find('[')) != std::string::npos;)
    argument.erase(at, Matching(argument, at + 1, '[', ']') + 1 - at);
  return argument;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool Contains(const std::string& text, std::initializer_list<const char*> parts) {
  return std::any_of(parts.begin(), parts.end(), [&](const char* p) { return text.find(p) != std::string::npos; });
}

// An argument that is a condition (a comparison, a logical operator) or a
// function written in place holds no coordinate.
bool IsConditionOrFunction(const std::string& argument) {
  return Contains(argument, {"==", "!=", "<=", ">=", "&&", "||", " < ", " > ", "[]", "[&]", "[=]"});
}

// A number written out: digits not part of a name or a member.
bool HasLiteral(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(text[i])) && (i == 0 || (!IsWordChar(text[i - 1]) && text[i - 1] != '.')))
      return true;
  return false;
}

bool StartsWithWord(const std::string& text, std::size_t at, const std::string& word) {
  return text.compare(at, word.size(), word) == 0 && (at + word.size() >= text.size() || !IsWordChar(text[at + word.size()]));
}

// A definition or declaration rather than a call: its first argument names a type.
bool IsDeclaration(const std::string& inner) {
  std::size_t at = inner.find_first_not_of(" \n\t");
  if (at == std::string::npos) return false;
  for (const char* type : {"HDC", "int", "bool", "const", "draw::Targets"})
    if (StartsWithWord(inner, at, type)) return true;
  for (const char* space : {"platform::", "std::"})
    if (inner.compare(at, std::strlen(space), space) == 0) return true;
  return false;
}

bool IsGuardedName(const std::string& name) {
  return name.rfind("Invalidate", 0) == 0 || name == "AddTarget" || name == "Inside" || name == "OnNavButton";
}

struct Offence {
  int line;
  std::string call;
};

// The calls of a source file that draw (their first argument is the
// device context), invalidate, hit-test or list a target with a literal
// number among their arguments; examined counts the calls looked at.
std::vector<Offence> LiteralCalls(const std::string& source, int* examined = nullptr) {
  const std::string code = CodeOnly(source);
  std::vector<Offence> offences;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (!(std::isalpha(static_cast<unsigned char>(code[i])) || code[i] == '_') || (i > 0 && IsWordChar(code[i - 1])))
      continue;
    std::size_t end = i;
    while (end < code.size() && IsWordChar(code[end])) ++end;
    const std::string name = code.substr(i, end - i);
    std::size_t open = end;
    while (open < code.size() && code[open] == ' ') ++open;
    if (open >= code.size() || code[open] != '(') {
      i = end - 1;
      continue;
    }
    const std::size_t first = code.find_first_not_of(" \n\t", open + 1);
    const bool draws = first != std::string::npos && StartsWithWord(code, first, "dc") && name.rfind("Get", 0) != 0;
    if (draws || IsGuardedName(name)) {
      const std::string inner = code.substr(open + 1, Matching(code, open + 1, '(', ')') - open - 1);
      if (!IsDeclaration(inner)) {
        if (examined) ++*examined;
        for (const std::string& argument : TopLevelArguments(inner)) {
          if (IsConditionOrFunction(argument) || !HasLiteral(WithoutColoursAndIndexes(argument))) continue;
          const int line = 1 + static_cast<int>(std::count(code.begin(), code.begin() + static_cast<long>(i), '\n'));
          offences.push_back({line, name + "(" + inner.substr(0, 80) + ")"});
          break;
        }
      }
    }
    i = end - 1;
  }
  return offences;
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(LayoutLiteralsTest, TheScanFindsLiteralsInTheCallsItGuards) {
  struct Case {
    const char* code;
    int offences;
  };
  const Case cases[] = {
      {"draw::FillLogicalRect(dc, kWhite, {4, 110, 236, 198});", 1},
      {"core::InvalidateLogicalRect(RECT{10, y, 29, y + 16});", 1},
      {"DrawRadioButton(dc, {x, offset + 100}, on);", 1},
      {"DrawGameFrame(dc, title, 14, true);", 1},
      {"if (draw::Inside(x, y, RECT{100, y0, 119, y1})) Pick();", 1},
      {"draw::AddTarget(into, label, core::RowOf(first, 20, k));", 1},
      {"Text(dc, number, {15, 900}, kGrey, g.number, kAlignCentre);", 1},
      {"draw::AddTarget(into, u\"Home 1\", NavButtonRect(back), true);", 0},
      {"Text(dc, kCaptions[1], kFont, kBlack, g.box, kAlignLeft);", 0},
      {"DrawButton(dc, o, panel.PressedPanelButton == 2);", 0},
      {"draw::FillLogicalRect(dc, RGB(255, 255, 100), g.fill);", 0},
      {"// draw::DrawLine(dc, kBlack, {0, 28}, {320, 28});", 0},
      {"void DrawFrame(HDC dc, int x, int y) { Fill(x); }", 0},
      {"DrawResultPage(dc, [] { Append(File(\"x\", 2)); });", 0},
      {"GetTextExtentExPointW(dc, text, 4, -1, nullptr, ends, &size);", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<int>(LiteralCalls(c.code).size()), c.offences) << c.code;
}

TEST(LayoutLiteralsTest, ScreenCodeDrawsFromItsLayoutTablesOnly) {
  const std::filesystem::path root = MINDMIRROR_SOURCE_DIR;
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"profiles", "questionnaires", "conclusions", "birthday", "games", "pages"})
    for (const auto& entry : std::filesystem::directory_iterator(root / folder))
      if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") files.push_back(entry.path());
  for (const char* file : {"shell/home.cpp", "draw/keyboard.cpp", "draw/panels.cpp"}) files.push_back(root / file);
  int examined = 0;
  for (const auto& path : files) {
    const std::string source = Read(path);
    ASSERT_FALSE(source.empty()) << path;
    for (const Offence& o : LiteralCalls(source, &examined))
      ADD_FAILURE() << path.lexically_relative(root).string() << ":" << o.line << ": " << o.call;
  }
  // The scan did look at the screens' calls: several hundred of them.
  EXPECT_GT(examined, 300) << examined;
}
