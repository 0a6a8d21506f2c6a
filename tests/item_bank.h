// Every questionnaire item with its test and question number, for the checks
// that compare items across tests.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "core/stores.h"

namespace testing_support {

struct BankItem {
  int test, question;
  std::u16string text;
};

inline std::vector<BankItem> BankItems() {
  std::vector<BankItem> items;
  for (int test = 1; test <= core::kTestCount; ++test) {
    char name[32];
    std::snprintf(name, sizeof name, "questions/%02d.txt", test);
    std::u16string_view text = content::Text(name);
    for (int q = 1; !text.empty(); ++q) {
      const std::size_t end = text.find(u'\n');
      items.push_back({test, q, std::u16string(text.substr(0, end))});
      text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
    }
  }
  return items;
}

// "07.23": where an item stands, for messages.
inline std::string Where(int test, int question) {
  char where[16];
  std::snprintf(where, sizeof where, "%02d.%02d", test, question);
  return where;
}

}  // namespace testing_support
