// The web platform's page-side halves (EM_JS) are JavaScript handed
// addresses in the program's memory. A local named as one of the
// parameters hides the address it was handed, and what is written "to" it
// lands elsewhere in the program's memory.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

using testing_support::ReadFile;

struct PageSideHalf {
  std::string file;
  std::string name;
  std::vector<std::string> parameters;
  std::string body;
};

bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// The JavaScript's tokens: names, "=>", and single other characters;
// strings, template texts and comments left out.
std::vector<std::string> Tokens(const std::string& code) {
  std::vector<std::string> tokens;
  for (std::size_t at = 0; at < code.size();) {
    const char c = code[at];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
    } else if (code.compare(at, 2, "//") == 0) {
      at = code.find('\n', at);
    } else if (code.compare(at, 2, "/*") == 0) {
      const std::size_t end = code.find("*/", at);
      at = end == std::string::npos ? code.size() : end + 2;
    } else if (c == '"' || c == '\'' || c == '`') {
      for (++at; at < code.size() && code[at] != c; ++at) at += code[at] == '\\';
      ++at;
    } else if (IdentifierChar(c)) {
      const std::size_t from = at;
      while (at < code.size() && IdentifierChar(code[at])) ++at;
      tokens.push_back(code.substr(from, at - from));
    } else if (code.compare(at, 2, "=>") == 0) {
      tokens.push_back("=>");
      at += 2;
    } else {
      tokens.push_back(std::string(1, c));
      ++at;
    }
  }
  return tokens;
}

bool Opens(const std::string& t) { return t == "(" || t == "[" || t == "{"; }
bool Closes(const std::string& t) { return t == ")" || t == "]" || t == "}"; }

// The names a piece of code declares: with let, const or var (patterns
// too), as a caught exception, and as parameters of functions and arrow
// functions.
std::set<std::string> DeclaredNames(const std::string& code) {
  const std::vector<std::string> t = Tokens(code);
  std::set<std::string> names;
  const auto namesBetween = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (IdentifierChar(t[i][0]) && (i + 1 == to || t[i + 1] != ":")) names.insert(t[i]);
  };
  // The index of the token that closes the bracket opened at i.
  const auto closing = [&](std::size_t i) {
    for (int depth = 0; i < t.size(); ++i) {
      depth += Opens(t[i]) ? 1 : Closes(t[i]) ? -1 : 0;
      if (depth == 0) return i;
    }
    return t.size();
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    if ((t[i] == "let" || t[i] == "const" || t[i] == "var") && i + 1 < t.size()) {
      // Each declarator: a name or a pattern, then an initialiser up to a
      // comma at the same depth.
      for (std::size_t at = i + 1; at < t.size();) {
        const std::size_t end = Opens(t[at]) ? closing(at) + 1 : at + 1;
        namesBetween(at, end);
        if (end >= t.size() || t[end] != "=") break;
        at = end + 1;
        for (int depth = 0; at < t.size(); ++at) {
          if (depth == 0 && (t[at] == "," || t[at] == ";" || Closes(t[at]))) break;
          depth += Opens(t[at]) ? 1 : Closes(t[at]) ? -1 : 0;
        }
        if (at >= t.size() || t[at] != ",") break;
        ++at;
      }
    } else if (t[i] == "catch" && i + 1 < t.size() && t[i + 1] == "(") {
      namesBetween(i + 2, closing(i + 1));
    } else if (t[i] == "function") {
      std::size_t open = i + 1;
      while (open < t.size() && t[open] != "(") ++open;
      if (open < t.size()) namesBetween(open + 1, closing(open));
    } else if (t[i] == "=>" && i > 0) {
      if (t[i - 1] != ")") {
        names.insert(t[i - 1]);
        continue;
      }
      std::size_t open = i - 1;
      for (int depth = 0;; --open) {
        depth += Closes(t[open]) ? 1 : Opens(t[open]) ? -1 : 0;
        if (depth == 0 || open == 0) break;
      }
      namesBetween(open + 1, i - 1);
    }
  }
  return names;
}

std::vector<std::string> ParameterNames(const std::string& list) {
  // The last name of each comma-separated declaration.
  std::vector<std::string> names;
  std::string last;
  for (const std::string& token : Tokens(list + ",")) {
    if (token != ",") {
      if (IdentifierChar(token[0])) last = token;
    } else if (!last.empty()) {
      names.push_back(last);
      last.clear();
    }
  }
  return names;
}

// Every EM_JS(type, name, (parameters), { body }) in the web platform's
// sources; the body runs to its matching brace.
std::vector<PageSideHalf> PageSideHalves() {
  std::vector<PageSideHalf> found;
  for (const auto& entry : std::filesystem::directory_iterator(MINDMIRROR_SOURCE_DIR "/platform/web")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = ReadFile(entry.path().string());
    for (std::size_t at = text.find("EM_JS("); at != std::string::npos; at = text.find("EM_JS(", at + 1)) {
      const std::size_t nameStart = text.find(',', at) + 1;
      const std::size_t nameEnd = text.find(',', nameStart);
      const std::size_t listStart = text.find('(', nameEnd) + 1;
      const std::size_t listEnd = text.find(')', listStart);
      const std::size_t bodyStart = text.find('{', listEnd) + 1;
      std::size_t bodyEnd = bodyStart;
      for (int depth = 1; bodyEnd < text.size() && depth > 0; ++bodyEnd)
        depth += text[bodyEnd] == '{' ? 1 : text[bodyEnd] == '}' ? -1 : 0;
      const std::vector<std::string> name = Tokens(text.substr(nameStart, nameEnd - nameStart));
      found.push_back({entry.path().filename().string(), name.empty() ? "" : name[0],
                       ParameterNames(text.substr(listStart, listEnd - listStart)),
                       text.substr(bodyStart, bodyEnd - 1 - bodyStart)});
    }
  }
  return found;
}

TEST(WebGlueTest, TheDeclarationFinderFindsEachForm) {
  const struct {
    const char* code;
    bool declares;
  } cases[] = {
      {"for (let kept = Math.min(text.length, 65536);; kept = 0) {}", true},
      {"const kept = 1;", true},
      {"let a = f(1, 2), kept = 3;", true},
      {"var { a, b: kept } = parts;", true},
      {"try {} catch (kept) {}", true},
      {"parts.map((a, kept) => a);", true},
      {"parts.map(kept => kept);", true},
      {"function copy(from, kept) {}", true},
      {"stringToUTF8(name, kept, size);", false},
      {"let keptName = kept;", false},
      {"const copy = (x) => x + kept;", false},
      {"const note = \"let kept = 1\"; // const kept", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DeclaredNames(c.code).count("kept") == 1, c.declares) << c.code;
}

TEST(WebGlueTest, NoLocalHidesAParameter) {
  const std::vector<PageSideHalf> halves = PageSideHalves();
  std::set<std::string> names;
  for (const PageSideHalf& h : halves) {
    names.insert(h.name);
    if (h.name == "StoreKeepAside") {
      EXPECT_EQ(h.parameters, (std::vector<std::string>{"kept", "size"})) << "its parameters were read";
      EXPECT_NE(h.body.find("stringToUTF8(name, kept, size)"), std::string::npos) << "its body was read whole";
    }
  }
  ASSERT_TRUE(names.count("StoreKeepAside") && names.count("StoreCopyAside") && names.count("ShowOnCanvas"))
      << "the web platform's sources were read";
  for (const PageSideHalf& h : halves)
    for (const std::string& p : h.parameters)
      EXPECT_EQ(DeclaredNames(h.body).count(p), 0u) << h.file << ": " << h.name << " declares " << p
                                                    << " again, hiding the parameter";
}

}  // namespace
