// The mirror of the screen the browser shows beside the canvas: the texts
// on the screen now (a repaint drops what it covers), the title, and what
// the live region announces.
#include <gtest/gtest.h>

#include <string>

#include "core/catalogue.h"
#include "core/machine.h"
#include "core/stores.h"
#include "platform/utf.h"
#include "shell/access.h"
#include "shell/app.h"
#include "shell/mirror.h"
#include "tests/platform_fixture.h"
#include "tests/screen_cases.h"

using namespace platform;
using namespace testing_support;

namespace {

// Converts to UTF-8 but escapes nothing, so it matches the report only for texts without quotes,
// backslashes or control characters.
std::string Json(std::u16string_view text) { return ToUtf8(text); }

// The report's "texts" array, brackets included.
std::string Texts(const std::string& report) {
  const std::size_t start = report.find("\"texts\":[");
  const std::size_t end = report.find("],\"targets\"");
  // The searched key is nine characters long, so start + 8 is its opening bracket. The length
  // reaches from there through the closing bracket at end. An empty string means that one of the
  // two marks was not found.
  return start == std::string::npos || end == std::string::npos ? "" : report.substr(start + 8, end - start - 7);
}

class MirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = PrepareProgram(480, 640);
    shell::mirror::Enable();
  }
  // The handler and the mirror's switch outlive the fixture, so both are put back for whatever
  // test runs next in the same process.
  void TearDown() override {
    SetHandler(nullptr);
    shell::mirror::Enable(false);
  }
  // Taps the centre of the first target with this label, then has the window repaint so that the
  // next report sees the result. It returns straight after the tap, since the tap may have changed
  // which targets exist. FAIL leaves only this helper, and the calling test goes on.
  void TapTarget(std::u16string_view label) {
    for (const shell::DeviceTarget& t : shell::CurrentDeviceTargets()) {
      if (t.label != label) continue;
      shell::WindowProc(window_, WM_LBUTTONDOWN, 0, MAKELPARAM(t.centre.x, t.centre.y));
      shell::WindowProc(window_, WM_LBUTTONUP, 0, MAKELPARAM(t.centre.x, t.centre.y));
      UpdateWindow(window_);
      return;
    }
    FAIL() << "no target " << ToUtf8(label);
  }
  HWND window_ = nullptr;
};

TEST_F(MirrorTest, TheQuestionShownIsTheOneReadAndAnnouncedOnce) {
  ScreenCaseNamed("question").show();
  // The question is set before the paint, so the text drawn is the one that QuestionText(1, 1)
  // gives.
  core::stores.CurrentQuestion = 1;
  FullPaint(window_);
  const std::string first = Json(core::QuestionText(1, 1));
  const std::string second = Json(core::QuestionText(1, 2));
  std::string report = shell::mirror::Report();
  EXPECT_NE(report.find("\"title\":\"Activity\""), std::string::npos) << report;
  EXPECT_NE(report.find("\"announce\":\"Activity. " + first + "\""), std::string::npos) << report;
  EXPECT_NE(report.find("\"new\":1"), std::string::npos);
  EXPECT_NE(report.find("{\"label\":\"YES\""), std::string::npos);
  // This check has to stand beside the next one: Texts gives an empty string when it finds no
  // array, and an empty string would pass the test for a missing "YES".
  EXPECT_NE(Texts(report).find(first), std::string::npos) << report;
  EXPECT_EQ(Texts(report).find("\"YES\""), std::string::npos) << "the button's caption is no text of its own";
  // Taking a report uses up its announcement, so each report is kept in a variable and checked
  // from there. A second call with nothing painted in between has nothing left to announce.
  report = shell::mirror::Report();
  EXPECT_NE(report.find("\"announce\":\"\""), std::string::npos) << "announced once: " << report;

  TapTarget(u"YES");  // answers and shows question 2, repainting its box
  report = shell::mirror::Report();
  EXPECT_EQ(report.find(first), std::string::npos) << "the old question is gone: " << report;
  EXPECT_NE(report.find("\"announce\":\"" + second + "\""), std::string::npos) << report;
  // Moving to question 2 stays on the same screen, so it does not count as new and the
  // announcement is the question without the title.
  EXPECT_NE(report.find("\"new\":0"), std::string::npos);
}

TEST_F(MirrorTest, APageShowsItsVisibleLinesAndAPanelItsText) {
  ScreenCaseNamed("page_help").show();
  core::machine.RepaintUnderneath = 1;
  FullPaint(window_);
  std::string report = shell::mirror::Report();
  EXPECT_NE(report.find("\"title\":\"Help\""), std::string::npos) << report;
  const std::size_t texts = report.find("\"texts\":[");
  ASSERT_NE(texts, std::string::npos);
  // The first line of the text box, after the frame's "Help:".
  const std::size_t firstLine = report.find("\",\"", report.find("\"Help:\"", texts));
  ASSERT_NE(firstLine, std::string::npos);
  // Entries are parted by quote, comma, quote, so the line starts three characters after the match
  // and runs to the next quote. From "Help:","Some words" this takes Some words.
  const std::string line = report.substr(firstLine + 3, report.find('"', firstLine + 3) - firstLine - 3);
  // A very short line could turn up elsewhere in the report, so it would be a poor witness for the
  // scrolling below.
  ASSERT_GT(line.size(), 5u) << report;
  TapTarget(u"Scroll down");
  report = shell::mirror::Report();
  // The quotes make this look for the whole entry, so a longer line that contains the same words
  // does not count.
  EXPECT_EQ(report.find("\"" + line + "\""), std::string::npos) << "'" << line << "' scrolled away: " << report;

  TapTarget(u"Close");
  ScreenCaseNamed("panel_confirm").show();
  core::machine.RepaintUnderneath = 1;
  FullPaint(window_);
  report = shell::mirror::Report();
  EXPECT_NE(report.find("\"title\":\"Reset the 2nd Profile?\""), std::string::npos) << report;
  // The panel's question is its title too, and it is announced once, without the "title. text"
  // form used for the question screen.
  EXPECT_NE(report.find("\"announce\":\"Reset the 2nd Profile?\""), std::string::npos) << report;
}

}  // namespace
