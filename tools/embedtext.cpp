// embedtext: makes each language's file (content/language_file.h) of the
// program's text tables (plain UTF-8 files under content/, found by their
// path below content/) in English or in a language a PO file translates them
// to: its files' UTF-16 texts one after another and its interface strings,
// deflated (tools/deflate.h) as one zlib stream that the program inflates
// when the language is first used, and where each text lies in them; and
// the web page's own words (the messages whose places are in
// platform/web/site/), which only the page reads.
//
//   embedtext OUT.cpp CONTENT_FOLDER NAME... [--translation CODE=FILE.po]...
//   embedtext --language-file OUT.bin CONTENT_FOLDER NAME... --translation CODE=FILE.po [--pictures PACK]
//   embedtext --template OUT.pot CONTENT_FOLDER NAME...
// A NAME is a path relative to CONTENT_FOLDER, e.g. questions/01.txt. A
// content file is translated line by line: each line that is not empty is
// one message, its context the file's NAME. The other messages of a PO file
// are the interface strings. OUT.cpp embeds the files of English and of
// each language given; --language-file writes the one language's file, for
// the program to be handed at run time, with the language's pictures (a
// pack of tools/bitmapgen) when they are given; --template writes the content's
// messages as the part of the translators' template that the sources do
// not give.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/language_file.h"
#include "platform/json.h"
#include "platform/utf.h"
#include "tools/deflate.h"
#include "tools/literal.h"
#include "tools/po.h"
#include "tools/whole_file.h"

namespace {

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "embedtext: %s\n", message.c_str());
  std::exit(1);
}

std::string ReadBytes(const std::string& path) {
  std::optional<std::string> bytes = tools::ReadWholeFile(path);
  if (!bytes) Die("cannot read " + path);
  return *std::move(bytes);
}

// A text file without its byte-order mark, its line ends as \n.
std::string ReadFile(const std::string& path) {
  std::string text = ReadBytes(path);
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::string unix;
  for (char c : text)
    if (c != '\r') unix += c;
  return unix;
}

std::u16string Utf16(const std::string& text, const std::string& where) {
  std::u16string units = platform::FromUtf8(text);
  if (units.find(u'\xFFFD') != std::u16string::npos) Die(where + " is not valid UTF-8");
  return units;
}

struct ContentFile {
  std::string name;
  std::string text;  // UTF-8, line ends as \n
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// One language's texts: the files in the same order as the English ones,
// then the interface strings (key: the context, U+0004 and the message, as
// gettext joins them; text: the plural forms separated by U+0000).
struct Language {
  std::string code;
  std::string name;         // the language's own name
  std::string pluralForms;  // the expression after "plural=", e.g. "n != 1"
  int pluralCount = 2;
  std::vector<std::string> files;
  std::vector<std::pair<std::string, std::string>> strings;
  std::map<std::string, std::string> pageWords;  // the web page's: English to translated
};

namespace language_file = content::language_file;

bool PageSource(const std::string& place) { return place.rfind("platform/web/site/", 0) == 0; }

// Whether the entry's message is the web page's, or the program's, or both.
bool OnPage(const tools::po::Entry& e) { return std::any_of(e.references.begin(), e.references.end(), PageSource); }
bool InProgram(const tools::po::Entry& e) {
  return e.references.empty() || !std::all_of(e.references.begin(), e.references.end(), PageSource);
}

Language English(const std::vector<ContentFile>& files) {
  Language english{"en", "English", "n != 1", 2, {}, {}, {}};
  for (const ContentFile& f : files) english.files.push_back(f.text);
  return english;
}

// The header's "nplurals=N; plural=EXPR;" as its two parts.
void ReadPluralForms(const std::string& field, const std::string& where, Language& into) {
  const std::size_t n = field.find("nplurals=");
  const std::size_t p = field.find("plural=", n == std::string::npos ? 0 : n + 9);
  if (n == std::string::npos || p == std::string::npos) Die(where + " has no Plural-Forms header");
  into.pluralCount = std::atoi(field.c_str() + n + 9);
  std::string expression = field.substr(p + 7);
  while (!expression.empty() && (expression.back() == ';' || expression.back() == ' ')) expression.pop_back();
  if (into.pluralCount < 1 || into.pluralCount > 6 || expression.empty()) Die(where + " has a bad Plural-Forms header");
  into.pluralForms = expression;
}

Language Translated(const std::string& code, const std::string& path, const std::vector<ContentFile>& files) {
  std::string fault;
  const std::optional<tools::po::Catalogue> catalogue = tools::po::Parse(ReadFile(path), &fault);
  if (!catalogue) Die(path + ": " + fault);
  Language language;
  language.code = code;
  language.name = catalogue->Field("X-Language-Name");
  if (language.name.empty()) Die(path + " has no X-Language-Name header");
  ReadPluralForms(catalogue->Field("Plural-Forms"), path, language);

  std::set<std::string> contentNames;
  for (const ContentFile& f : files) contentNames.insert(f.name);
  std::map<std::pair<std::string, std::string>, std::string> contentLines;
  for (const tools::po::Entry& e : catalogue->entries) {
    if (e.obsolete || e.fuzzy || e.id.empty() || e.translations.empty()) continue;
    bool translated = false;
    for (const std::string& t : e.translations) translated = translated || !t.empty();
    if (!translated) continue;
    if (contentNames.count(e.context)) {
      contentLines[tools::po::KeyOf(e)] = e.translations[0];
      continue;
    }
    if (OnPage(e) && e.context.empty()) language.pageWords[e.id] = e.translations[0];
    if (!InProgram(e)) continue;
    std::string key = e.context.empty() ? e.id : e.context + '\x04' + e.id;
    std::string text;
    for (std::size_t i = 0; i < e.translations.size(); ++i) {
      if (i) text += '\0';
      text += e.translations[i];
    }
    language.strings.emplace_back(std::move(key), std::move(text));
  }
  // A line without a translation stays English; the tests name every one.
  for (const ContentFile& f : files) {
    std::string text;
    const std::vector<std::string> lines = Lines(f.text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i) text += '\n';
      const auto found = contentLines.find({f.name, lines[i]});
      text += lines[i].empty() || found == contentLines.end() ? lines[i] : found->second;
    }
    language.files.push_back(std::move(text));
  }
  std::sort(language.strings.begin(), language.strings.end());
  return language;
}

// Little-endian units, as the program's targets store them.
std::string Bytes(const std::u16string& units) {
  std::string bytes;
  for (char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string Number(std::size_t n) {
  if (n > 0xFFFFFFFFu) Die("a table too large for its file");
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((n >> shift) & 0xFF);
  return bytes;
}

std::string Section(std::string_view kind, const std::string& name, const std::string& bytes) {
  if (name.size() > 255) Die("a section name longer than 255 bytes: " + name);
  return std::string(kind) + static_cast<char>(name.size()) + name + Number(bytes.size()) + bytes;
}

std::string InfoSection(const Language& language) {
  return Section(language_file::kInfo, language.code,
                 language.name + '\0' + std::to_string(language.pluralCount) + '\0' + language.pluralForms + '\0');
}

// The files' texts and the interface strings, deflated as one stream.
std::string TextSection(const Language& language, const std::vector<ContentFile>& files) {
  std::u16string units;
  std::string fileIndex, stringIndex, names;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::u16string text = Utf16(language.files[i], language.code + " " + files[i].name);
    fileIndex += Number(units.size()) + Number(text.size());
    units += text;
    names += files[i].name + '\0';
  }
  for (const auto& [key, text] : language.strings) {
    const std::u16string k = Utf16(key, language.code + " string");
    const std::u16string t = Utf16(text, language.code + " string");
    stringIndex += Number(units.size()) + Number(k.size());
    units += k;
    stringIndex += Number(units.size()) + Number(t.size());
    units += t;
  }
  const std::string all = Number(files.size()) + Number(language.strings.size()) + Number(units.size()) + fileIndex +
                          stringIndex + names + Bytes(units);
  const std::optional<std::string> deflated = tools::Deflate(all);
  if (!deflated) Die("cannot compress the texts");
  return Section(language_file::kTexts, "", Number(all.size()) + *deflated);
}

std::string PageSection(const Language& language) {
  std::string json = "{";
  for (const auto& [english, translation] : language.pageWords) {
    if (json.size() > 1) json += ",";
    json += platform::JsonString(english) + ":" + platform::JsonString(translation);
  }
  return Section(language_file::kPageWords, "", json + "}");
}

// The pictures' pack, when there is one, comes last: the file without it is
// the one the program embeds.
std::string LanguageFile(const Language& language, const std::vector<ContentFile>& files,
                         const std::string& pictures = {}) {
  std::string file = std::string(language_file::kMagic) + InfoSection(language) + TextSection(language, files);
  if (!language.pageWords.empty()) file += PageSection(language);
  if (!pictures.empty()) file += Section(language_file::kPictures, "", pictures);
  return file;
}

// The languages' files as byte arrays, English first.
void WriteTables(const char* path, const std::vector<Language>& languages, const std::vector<ContentFile>& files) {
  std::FILE* out = std::fopen(path, "w");
  if (!out) Die(std::string("cannot write ") + path);
  std::fprintf(out,
               "// Generated by tools/embedtext from the text files under content/ and their translations "
               "in po/; do not edit.\n"
               "#include \"content/content.h\"\n\nnamespace content {\n\nnamespace {\n\n");
  std::string spans;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    std::fprintf(out, "// %s\nconst unsigned char kLanguage%zu[] =\n", languages[i].name.c_str(), i);
    tools::WriteByteLiteral(out, LanguageFile(languages[i], files));
    std::fputs(";\n\n", out);
    spans += "    {kLanguage" + std::to_string(i) + ", sizeof kLanguage" + std::to_string(i) + " - 1},\n";
  }
  std::fprintf(out,
               "constexpr std::span<const unsigned char> kLanguageFiles[] = {\n%s};\n\n}  // namespace\n\n"
               "std::span<const std::span<const unsigned char>> EmbeddedLanguageFiles() { return kLanguageFiles; }\n\n"
               "}  // namespace content\n",
               spans.c_str());
  if (std::fclose(out) != 0) Die("cannot finish the output");
}

void WriteLanguageFile(const char* path, const Language& language, const std::vector<ContentFile>& files,
                       const std::string& pictures) {
  const std::string bytes = LanguageFile(language, files, pictures);
  std::FILE* out = std::fopen(path, "wb");
  if (!out) Die(std::string("cannot write ") + path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written) Die(std::string("cannot finish ") + path);
}

// The content's messages in template form: each distinct line of a file
// once, with the file as its context (no line numbers, so that an edit of
// one line does not move the others' entries).
void WriteTemplate(const char* path, const std::vector<ContentFile>& files) {
  std::FILE* out = std::fopen(path, "w");
  if (!out) Die(std::string("cannot write ") + path);
  std::fputs("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n", out);
  for (const ContentFile& f : files) {
    std::set<std::string> seen;
    const std::vector<std::string> lines = Lines(f.text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty() || !seen.insert(lines[i]).second) continue;
      std::fprintf(out, "msgctxt %s\nmsgid %s\nmsgstr \"\"\n\n", tools::po::Quote(f.name).c_str(),
                   tools::po::Quote(lines[i]).c_str());
    }
  }
  if (std::fclose(out) != 0) Die("cannot finish the output");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool templateMode = mode == "--template";
  const bool fileMode = mode == "--language-file";
  const int first = templateMode || fileMode ? 2 : 1;
  if (argc < first + 2)
    Die("usage: embedtext OUT.cpp CONTENT_FOLDER NAME... [--translation CODE=FILE.po]...\n"
        "       embedtext --language-file OUT.bin CONTENT_FOLDER NAME... --translation CODE=FILE.po "
        "[--pictures PACK]\n"
        "       embedtext --template OUT.pot CONTENT_FOLDER NAME...");
  const char* output = argv[first];
  const std::string folder = argv[first + 1];
  std::vector<ContentFile> files;
  std::vector<std::pair<std::string, std::string>> translations;
  std::string pictures;
  for (int i = first + 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--pictures" && fileMode && i + 1 < argc) {
      pictures = ReadBytes(argv[++i]);
      if (pictures.empty()) Die(std::string("an empty pack of pictures: ") + argv[i]);
      continue;
    }
    if (arg == "--translation" && i + 1 < argc) {
      const std::string pair = argv[++i];
      const std::size_t equals = pair.find('=');
      if (equals == std::string::npos || equals == 0) Die("--translation needs CODE=FILE.po");
      translations.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
      continue;
    }
    files.push_back({arg, ReadFile(folder + "/" + arg)});
    Utf16(files.back().text, arg);
  }
  if (templateMode) {
    WriteTemplate(output, files);
    return 0;
  }
  if (fileMode) {
    if (translations.size() != 1) Die("--language-file needs one --translation");
    WriteLanguageFile(output, Translated(translations[0].first, translations[0].second, files), files, pictures);
    return 0;
  }
  std::vector<Language> languages{English(files)};
  for (const auto& [code, path] : translations) languages.push_back(Translated(code, path, files));
  WriteTables(output, languages, files);
  return 0;
}
