#include "content/content.h"

namespace content {

std::u16string_view Text(std::string_view name) {
  for (const ContentFile& file : AllFiles())
    if (name == file.name) return file.text;
  return {};
}

}  // namespace content
