// picturewords: the words drawn inside the bitmaps, for the translators and
// for the build. A word of a picture is a <text> or <tspan> of its SVG source
// that holds only text and carries data-room="N": the most pixels its ink may
// span at the picture's small size (the rest of the picture's layout sets
// that room). data-middle="X" puts a translation's middle on column X where
// the English is placed by hand; data-top="T" keeps its ink below row T
// (default 0, the picture's top: 1 leaves room for an outline), as no ink
// may leave the picture at the bottom either; data-note="..." is shown to
// translators.
// A <g data-room="N" data-text="..." data-middle="X"> is one message drawn
// as several texts in English (spaced by hand): data-text is the English,
// and a translation replaces the group's content with one text centred on X,
// on the baseline of the group's first text.
//
//   picturewords --template OUT.pot SVG_FOLDER FILE.svg...
// writes the words as template entries, each in the context "picture
// FILE.svg", with its room in the translators' comment.
//
//   picturewords --translate CODE PO|- SVG_FOLDER MANIFEST OUT_FOLDER
// writes into OUT_FOLDER a copy of every picture whose words the PO file
// translates, with the translated words, and bitmaps.txt: the manifest's
// lines of those pictures, naming the copies. Whatever the PO file ("-":
// none, the English words) it writes every word of every picture as an SVG
// of that text alone, words/N.svg, with words/bitmaps.txt to render them and
// words.txt telling what each is.
//
//   picturewords --check CODE OUT_FOLDER
// measures the ink of each rendered word (OUT_FOLDER/words-png/N.png) and
// fails, naming the picture, the language, the text and its width, on every
// word wider than its room.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/po.h"
#include "tools/whole_file.h"

namespace {

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "picturewords: %s\n", message.c_str());
  std::exit(1);
}

std::string ReadFile(const std::string& path) {
  std::optional<std::string> bytes = tools::ReadWholeFile(path);
  if (!bytes) Die("cannot read " + path);
  return *std::move(bytes);
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
    Die("cannot write " + path);
}

using Attributes = std::map<std::string, std::string>;

// One element's start tag: where it lies in the file and what it says.
struct StartTag {
  std::string name;
  Attributes attributes;
  std::size_t begin = 0, end = 0;  // the tag's '<' and one past its '>'
  bool empty = false;              // "<.../>"
  int word = -1;                   // the word a group of texts is, by index
};

std::string Unescape(const std::string& text, const std::string& where) {
  static const std::map<std::string, std::string> kEntities{
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::size_t semicolon = text.find(';', i);
    const auto entity = semicolon == std::string::npos ? kEntities.end() : kEntities.find(text.substr(i + 1, semicolon - i - 1));
    if (entity == kEntities.end()) Die(where + ": an entity the words may not hold");
    out += entity->second;
    i = semicolon;
  }
  return out;
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// A word of a picture: its text, where that lies in the file, its room and
// the font it is drawn in (as its element and the groups around it say).
struct Word {
  std::string text;
  std::size_t tagBegin = 0, tagEnd = 0, textEnd = 0;  // the start tag, then the text up to textEnd
  std::string startTag;
  int room = 0;
  std::string middle, note;
  bool group = false;
  std::string baseline;  // its y, or a group's: the y of its first text
  int top = 0;           // the highest row its ink may reach
  Attributes font;  // font-family, font-size, font-weight, letter-spacing
};

constexpr const char* kFontAttributes[] = {"font-family", "font-size", "font-weight", "letter-spacing"};

// Reads the tags of an SVG file in order, keeping the open elements, and
// gives back its words.
class SvgReader {
 public:
  SvgReader(std::string text, std::string name) : text_(std::move(text)), name_(std::move(name)) {}

  std::vector<Word> Words() {
    std::vector<Word> words;
    std::vector<StartTag> open;
    for (std::size_t at = text_.find('<'); at != std::string::npos; at = text_.find('<', at)) {
      if (text_.compare(at, 4, "<!--") == 0) {
        at = Past(at, "-->");
      } else if (text_.compare(at, 2, "<?") == 0) {
        at = Past(at, "?>");
      } else if (text_.compare(at, 2, "<!") == 0) {
        at = Past(at, ">");
      } else if (text_.compare(at, 2, "</") == 0) {
        const std::size_t close = Past(at, ">");
        const std::string name = Trimmed(text_.substr(at + 2, close - at - 3));
        if (open.empty() || open.back().name != name) Fail("</" + name + "> closes nothing open");
        if (open.back().word >= 0) words[static_cast<std::size_t>(open.back().word)].textEnd = at;
        open.pop_back();
        at = close;
      } else {
        StartTag tag = ReadTag(at);
        at = tag.end;
        for (const StartTag& o : open)
          if (o.word >= 0 && tag.name == "text" && words[static_cast<std::size_t>(o.word)].baseline.empty())
            words[static_cast<std::size_t>(o.word)].baseline = tag.attributes.count("y") ? tag.attributes.at("y") : "0";
        if (tag.attributes.count("data-room")) {
          words.push_back(WordAt(tag, open));
          if (words.back().group) tag.word = static_cast<int>(words.size() - 1);
        }
        if (!tag.empty) open.push_back(std::move(tag));
      }
    }
    if (!open.empty()) Fail("<" + open.back().name + "> is not closed");
    return words;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const { Die(name_ + ": " + why); }

  std::size_t Past(std::size_t at, const char* end) const {
    const std::size_t found = text_.find(end, at);
    if (found == std::string::npos) Fail("an unfinished tag");
    return found + std::char_traits<char>::length(end);
  }

  static std::string Trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    const std::size_t last = s.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
  }

  StartTag ReadTag(std::size_t at) const {
    StartTag tag;
    tag.begin = at;
    std::size_t i = at + 1;
    auto isSpace = [&](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < text_.size() && !isSpace(text_[i]) && text_[i] != '>' && text_[i] != '/') tag.name += text_[i++];
    while (true) {
      while (i < text_.size() && isSpace(text_[i])) ++i;
      if (i >= text_.size()) Fail("an unfinished <" + tag.name + ">");
      if (text_[i] == '>') break;
      if (text_.compare(i, 2, "/>") == 0) {
        tag.empty = true;
        ++i;
        break;
      }
      std::string name;
      while (i < text_.size() && text_[i] != '=' && !isSpace(text_[i]) && text_[i] != '>') name += text_[i++];
      while (i < text_.size() && isSpace(text_[i])) ++i;
      if (i >= text_.size() || text_[i] != '=') Fail("the attribute " + name + " of <" + tag.name + "> has no value");
      ++i;
      while (i < text_.size() && isSpace(text_[i])) ++i;
      const char quote = i < text_.size() ? text_[i] : '\0';
      if (quote != '"' && quote != '\'') Fail("the attribute " + name + " of <" + tag.name + "> is not quoted");
      const std::size_t close = text_.find(quote, i + 1);
      if (close == std::string::npos) Fail("an unfinished attribute " + name);
      tag.attributes[name] = Unescape(text_.substr(i + 1, close - i - 1), name_);
      i = close + 1;
    }
    tag.end = i + 1;
    return tag;
  }

  Word WordAt(const StartTag& tag, const std::vector<StartTag>& open) const {
    if (tag.name != "text" && tag.name != "tspan" && tag.name != "g")
      Fail("data-room marks a <" + tag.name + ">, not a text");
    if (tag.empty) Fail("a word marked with data-room has no text");
    Word w;
    w.tagBegin = tag.begin;
    w.tagEnd = tag.end;
    w.startTag = text_.substr(tag.begin, tag.end - tag.begin);
    if (tag.name == "g") {
      // Its end is found when the group closes.
      w.group = true;
      if (!tag.attributes.count("data-text") || !tag.attributes.count("data-middle"))
        Fail("a group marked with data-room needs data-text and data-middle");
      w.text = tag.attributes.at("data-text");
    } else {
      w.textEnd = text_.find('<', tag.end);
      if (w.textEnd == std::string::npos || text_.compare(w.textEnd, 2 + tag.name.size(), "</" + tag.name) != 0)
        Fail("a word marked with data-room holds more than text");
      w.text = Unescape(text_.substr(tag.end, w.textEnd - tag.end), name_);
      w.baseline = tag.attributes.count("y") ? tag.attributes.at("y") : "0";
    }
    if (tag.attributes.count("data-top")) w.top = std::atoi(tag.attributes.at("data-top").c_str());
    if (Trimmed(w.text) != w.text || w.text.empty()) Fail("the word \"" + w.text + "\" has space around it");
    const std::string& room = tag.attributes.at("data-room");
    char* end = nullptr;
    w.room = static_cast<int>(std::strtol(room.c_str(), &end, 10));
    if (*end || w.room <= 0) Fail("data-room=\"" + room + "\" is not a number of pixels");
    if (tag.attributes.count("data-middle")) w.middle = tag.attributes.at("data-middle");
    if (tag.attributes.count("data-note")) w.note = tag.attributes.at("data-note");
    // The font: the nearest element that sets each attribute.
    for (const char* a : kFontAttributes) {
      if (tag.attributes.count(a)) {
        w.font[a] = tag.attributes.at(a);
        continue;
      }
      for (auto e = open.rbegin(); e != open.rend(); ++e)
        if (e->attributes.count(a)) {
          w.font[a] = e->attributes.at(a);
          break;
        }
    }
    if (!w.font.count("font-size")) Fail("the word \"" + w.text + "\" has no font-size");
    return w;
  }

  std::string text_;
  std::string name_;
};

std::string Context(const std::string& file) { return "picture " + file; }

std::string FontDescription(const Attributes& font) {
  std::string d = font.count("font-family") ? font.at("font-family") : "the program's face";
  if (font.count("font-weight") && font.at("font-weight") == "bold") d += " bold";
  d += " " + font.at("font-size") + " px";
  if (font.count("letter-spacing")) d += ", letter-spacing " + font.at("letter-spacing");
  return d;
}

int WriteTemplate(const std::string& out, const std::string& folder, const std::vector<std::string>& files) {
  std::string pot = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  for (const std::string& file : files) {
    std::set<std::string> seen;
    for (const Word& w : SvgReader(ReadFile(folder + "/" + file), file).Words()) {
      if (!seen.insert(w.text).second) continue;
      pot += "#. Translators: words drawn in a picture, in " + FontDescription(w.font) + ": at most " +
             std::to_string(w.room) + " pixels wide" +
             (w.top > 0 ? ", and no higher than a capital letter (an accent on a capital is cut off)." : ".");
      if (!w.note.empty()) pot += " " + w.note;
      pot += "\n#: resources/bitmaps/" + file + "\nmsgctxt " + tools::po::Quote(Context(file)) + "\nmsgid " +
             tools::po::Quote(w.text) + "\nmsgstr \"\"\n\n";
    }
  }
  WriteFile(out, pot);
  return 0;
}

// The translations a PO file gives: (context, message) -> translation, for
// the messages translated and not fuzzy.
std::map<std::pair<std::string, std::string>, std::string> Translations(const std::string& path) {
  std::map<std::pair<std::string, std::string>, std::string> found;
  if (path == "-") return found;
  std::string fault;
  const auto catalogue = tools::po::Parse(ReadFile(path), &fault);
  if (!catalogue) Die(path + ": " + fault);
  for (const tools::po::Entry& e : catalogue->entries)
    if (!e.id.empty() && !e.fuzzy && !e.obsolete && !e.translations.empty() && !e.translations[0].empty())
      found[tools::po::KeyOf(e)] = e.translations[0];
  return found;
}

// A translated word in place of the English one: in the English's element,
// or centred on a column of its own, or as the one text of a group.
std::string TranslatedWord(const Word& w, const std::string& text) {
  if (w.group)
    return w.startTag + "<text x=\"" + w.middle + "\" y=\"" + w.baseline + "\" text-anchor=\"middle\">" + Escape(text) +
           "</text>";
  std::string tag = w.startTag;
  if (!w.middle.empty()) {
    const std::size_t x = tag.find(" x=\"");
    if (x == std::string::npos) Die("a word with data-middle has no x");
    const std::size_t close = tag.find('"', x + 4);
    tag.replace(x, close + 1 - x, " x=\"" + w.middle + "\" text-anchor=\"middle\"");
  }
  return tag + Escape(text);
}

// An SVG of the word's text alone, in its font, with room around it.
std::string WordSvg(const Word& w, const std::string& text, int width, int height) {
  std::string font;
  for (const auto& [name, value] : w.font) font += " " + name + "=\"" + Escape(value) + "\"";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
         "\"><text x=\"" + std::to_string(height) + "\" y=\"" + std::to_string(height * 2 / 3) + "\"" + font + ">" +
         Escape(text) + "</text></svg>\n";
}

struct ManifestLine {
  std::string line, source;
  int height;
};

std::vector<ManifestLine> ReadManifest(const std::string& path) {
  std::vector<ManifestLine> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string id, width, height, key, source;
    if (fields >> id >> width >> height >> key >> source) lines.push_back({line, source, std::atoi(height.c_str())});
  }
  return lines;
}

int Translate(const std::string& code, const std::string& poPath, const std::string& folder,
              const std::string& manifestPath, const std::string& out) {
  const auto translations = Translations(poPath);
  std::filesystem::create_directories(out + "/words");
  const std::vector<ManifestLine> manifest = ReadManifest(manifestPath);
  std::map<std::string, int> sources;  // each picture's height at its small member
  for (const ManifestLine& l : manifest)
    sources[l.source] = sources.count(l.source) ? std::min(sources[l.source], l.height) : l.height;

  std::set<std::string> translated;  // pictures with a word that differs from the English
  std::string wordsManifest, wordsList;
  int count = 0;
  for (const auto& [file, pictureHeight] : sources) {
    const std::string svg = ReadFile(folder + "/" + file);
    const std::vector<Word> words = SvgReader(svg, file).Words();
    std::string copy;
    std::size_t copied = 0;
    for (const Word& w : words) {
      const auto found = translations.find({Context(file), w.text});
      const std::string text = found != translations.end() ? found->second : w.text;
      if (text.find('\n') != std::string::npos) Die(code + ": the words for \"" + w.text + "\" in " + file + " break the line");
      if (text != w.text) {
        translated.insert(file);
        copy += svg.substr(copied, w.tagBegin - copied);
        copy += TranslatedWord(w, text);
        copied = w.textEnd;
      }
      // A group's English is not drawn as one text, so only its translation
      // is measured.
      if (w.group && text == w.text) continue;
      // Room for any reasonable word, so that its ink is never cut off.
      const int size = std::max(1, std::atoi(w.font.at("font-size").c_str()));
      const int width = std::max(w.room, static_cast<int>(text.size()) * size) * 2 + 4 * size;
      const int height = 3 * size;
      const std::string name = std::to_string(count++);
      WriteFile(out + "/words/" + name + ".svg", WordSvg(w, text, width, height));
      wordsManifest += name + " " + std::to_string(width) + " " + std::to_string(height) + " - " + name + ".svg word\n";
      // Where the word's rows lie: its baseline in the picture and in its
      // own SVG, and the rows its ink may reach.
      wordsList += name + "\t" + std::to_string(w.room) + "\t" + w.baseline + "\t" + std::to_string(height * 2 / 3) +
                   "\t" + std::to_string(w.top) + "\t" + std::to_string(pictureHeight - 1) + "\t" + file + "\t" + text +
                   "\n";
    }
    if (translated.count(file)) {
      copy += svg.substr(copied);
      WriteFile(out + "/" + file, copy);
    }
  }
  std::string variants =
      "# The pictures whose words the " + code + " translation translates, made by tools/picturewords.\n";
  for (const ManifestLine& l : manifest)
    if (translated.count(l.source)) variants += l.line + "\n";
  WriteFile(out + "/bitmaps.txt", variants);
  WriteFile(out + "/words/bitmaps.txt", wordsManifest);
  WriteFile(out + "/words.txt", wordsList);
  return 0;
}

// The box of the pixels that hold ink (any alpha) in a PNG file; empty
// (right < left) when there are none.
struct InkBox {
  int left = 0, top = 0, right = -1, bottom = -1;
};

InkBox InkOf(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) Die("cannot read " + path);
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) Die("cannot decode " + path);
  InkBox box{static_cast<int>(image.width), static_cast<int>(image.height), -1, -1};
  for (png_uint_32 y = 0; y < image.height; ++y)
    for (png_uint_32 x = 0; x < image.width; ++x)
      if (pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] != 0) {
        box.left = std::min(box.left, static_cast<int>(x));
        box.right = std::max(box.right, static_cast<int>(x));
        box.top = std::min(box.top, static_cast<int>(y));
        box.bottom = std::max(box.bottom, static_cast<int>(y));
      }
  return box;
}

int Check(const std::string& code, const std::string& out) {
  std::istringstream list(ReadFile(out + "/words.txt"));
  int faults = 0;
  auto fault = [&](const std::string& text, const std::string& file, const std::string& what) {
    std::fprintf(stderr, "picturewords: %s: \"%s\" in the picture %s %s\n", code.c_str(), text.c_str(), file.c_str(),
                 what.c_str());
    ++faults;
  };
  for (std::string line; std::getline(list, line);) {
    std::istringstream fields(line);
    std::string name, room, baseline, ownBaseline, top, bottom, file, text;
    for (std::string* field : {&name, &room, &baseline, &ownBaseline, &top, &bottom, &file})
      std::getline(fields, *field, '\t');
    std::getline(fields, text);
    const InkBox ink = InkOf(out + "/words-png/" + name + ".png");
    const int width = ink.right - ink.left + 1, rooms = std::atoi(room.c_str());
    // The ink's rows in the picture, from the baselines.
    const int shift = static_cast<int>(std::lround(std::atof(baseline.c_str()))) - std::atoi(ownBaseline.c_str());
    if (ink.right < ink.left) {
      fault(text, file, "draws nothing");
    } else if (width > rooms) {
      fault(text, file,
            "is " + std::to_string(width) + " pixels wide, " + std::to_string(width - rooms) + " more than its room of " +
                room + ": shorten it");
    } else if (ink.top + shift < std::atoi(top.c_str())) {
      fault(text, file,
            "reaches row " + std::to_string(ink.top + shift) + ", above its room's top row " + top +
                " (an accent on a capital?): reword it");
    } else if (ink.bottom + shift > std::atoi(bottom.c_str())) {
      fault(text, file, "reaches row " + std::to_string(ink.bottom + shift) + ", below the picture's last row " + bottom + ": reword it");
    }
  }
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "--template")
    return WriteTemplate(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
  if (args.size() == 6 && args[0] == "--translate") return Translate(args[1], args[2], args[3], args[4], args[5]);
  if (args.size() == 3 && args[0] == "--check") return Check(args[1], args[2]);
  Die("usage: picturewords --template OUT.pot SVG_FOLDER FILE.svg...\n"
      "       picturewords --translate CODE PO|- SVG_FOLDER MANIFEST OUT_FOLDER\n"
      "       picturewords --check CODE OUT_FOLDER");
}
