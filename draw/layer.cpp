#include "draw/layer.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "content/language.h"
#include "core/display.h"
#include "core/machine.h"

namespace draw {

namespace {

// The current language's place among the program's languages, looked up
// again only when the language changed (its code is the embedded one's).
std::uint64_t LanguageIndex() {
  static std::string_view code;
  static std::uint64_t index = 0;
  const std::string_view current = content::CurrentLanguage();
  if (current.data() != code.data() || current.size() != code.size()) {
    const std::vector<std::string_view> codes = content::LanguageCodes();
    index = static_cast<std::uint64_t>(std::find(codes.begin(), codes.end(), current) - codes.begin());
    code = current;
  }
  return index;
}

}  // namespace

// Each part in a byte of its own (the variant in two): every value the
// parts take fits, so two different layers never share a name.
std::uint64_t StaticLayerKey(int variant) {
  const core::Display& d = core::display;
  auto byte = [](long value) { return static_cast<std::uint64_t>(value) & 0xFF; };
  return byte(static_cast<long>(core::machine.ScreenId)) | (static_cast<std::uint64_t>(variant) & 0xFFFF) << 8 |
         byte(static_cast<long>(d.DisplayMode)) << 24 | byte(d.ExtraOffset.x) << 32 | byte(d.ExtraOffset.y) << 40 |
         byte(d.CentreShift) << 48 | byte(static_cast<long>(LanguageIndex())) << 56;
}

void DrawStaticLayer(platform::HDC dc, int variant, void (*draw)(platform::HDC dc, void* context), void* context) {
  const std::uint64_t key = StaticLayerKey(variant);
  if (platform::DrawKeptLayer(dc, key)) return;
  platform::BeginKeptLayer(dc, key);
  draw(dc, context);
  platform::EndKeptLayer(dc);
}

}  // namespace draw
