/*
 * Checks how special text is cut into printed lines, how tabs are widened, which text editor is
 * chosen and how the form swaps its edit box for its own control. All but the last test call
 * static functions and need no form. The editor test works on the stored profile and on a static
 * editor source, both of which outlast it, so it clears them before it ends.
 */
#include <gtest/gtest.h>
#include <QSettings>

#include "forms/FormTestSupport.h"
#include "forms/controls/SpecialEditViewControl.h"
#include "forms/general/SpecialTextBaseFrm.h"

namespace {

struct LineCase {
  const char* text;
  int n;
  const char* line;
  int result;
};

TEST(SpecialTextBaseFrm, GetTextLineGivesTheLineAsPrinted) {
  const LineCase cases[] = {
      // tabs as four blanks, a carriage return dropped, ";*" after text hides the rest
      {"AB\tC;*x\r\nD", 0, "AB    C", CVSpecialTextBaseFrm::kLineFound},
      {"AB\tC;*x\r\nD", 1, "D", CVSpecialTextBaseFrm::kLineFound},
      {"AB\tC;*x\r\nD", 2, "", CVSpecialTextBaseFrm::kNoSuchLine},
      {"first\r\n;*hidden\r\nlast", 1, "", CVSpecialTextBaseFrm::kHiddenLine},
      {"first\r\n;>\r\nlast", 1, "", CVSpecialTextBaseFrm::kPageThrowLine},
      {"first\r\n;>\r\nlast", 2, "last", CVSpecialTextBaseFrm::kLineFound},
      // a ";" before anything else is printed, at the end of the text too
      {"a;b ;c;", 0, "a;b ;c;", CVSpecialTextBaseFrm::kLineFound},
      // a marker after blanks or a tab hides the rest; the line is printed
      {"  ;>x", 0, "  ", CVSpecialTextBaseFrm::kLineFound},
      {"\t;*x", 0, "    ", CVSpecialTextBaseFrm::kLineFound},
  };
  for (const LineCase& c : cases) {
    // Starts with stale text to catch a result that leaves the argument alone: kNoSuchLine,
    // kHiddenLine and kPageThrowLine must empty it too.
    QString line = "left over";
    EXPECT_EQ(CVSpecialTextBaseFrm::GetTextLine(c.n, c.text, line), c.result) << c.text << " line " << c.n;
    EXPECT_EQ(line, c.line) << c.text << " line " << c.n;
  }
}

// On the first line a tab adds four blanks wherever it stands; on later lines it runs to the next
// multiple of four columns. There "AB" gets two blanks, "ABCD" is already on a stop and gets four,
// and two tabs after "AB" give 2 + 4 = 6.
TEST(SpecialTextBaseFrm, ExpandTabsMakesFirstLineTabsFourWideAndAlignsTheOthersToFourColumns) {
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"A\tB", "A    B"},
      {"ABC\t\tD", "ABC        D"},
      {"L1\r\nAB\tC", "L1\r\nAB  C"},
      {"L1\r\nABCD\tE", "L1\r\nABCD    E"},
      {"L1\r\nABC\tD", "L1\r\nABC D"},
      {"L1\r\n\tX\r\nAB\t\tY", "L1\r\n    X\r\nAB      Y"},
      {"no tabs", "no tabs"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CVSpecialTextBaseFrm::ExpandTabs(c.text), c.expanded) << c.text;
}

TEST(SpecialTextBaseFrm, WithoutTheShellTheTextEditorComesFromTheProfile) {
  QSettings profile("Veltrix plc", "Jyx Vorn");
  profile.remove("Settings/Text Editor");
  EXPECT_EQ(CVSpecialTextBaseFrm::TextEditor(), "xdg-open");
  profile.setValue("Settings/Text Editor", "mousepad");
  EXPECT_EQ(CVSpecialTextBaseFrm::TextEditor(), "mousepad");
  // The source outranks the profile, which still holds "mousepad" at this point.
  CVSpecialTextBaseFrm::SetTextEditorSource([] { return QString("kate"); });
  EXPECT_EQ(CVSpecialTextBaseFrm::TextEditor(), "kate");
  CVSpecialTextBaseFrm::SetTextEditorSource({});
  profile.remove("Settings/Text Editor");
}

class SpecialTextBaseFrmTest : public ConfigurationTest {};

TEST_F(SpecialTextBaseFrmTest, TheControlTakesThePlaceOfTheTemplatesEditBoxHidden) {
  CVSpecialTextBaseFrm form;
  // The constructor alone must have made the swap, as nothing has been loaded or shown. A widget
  // whose isHidden() is true stays hidden when its parent is shown.
  QWidget* plain = form.Control(CVSpecialTextBaseFrm::kPlainEditId);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->isEnabled());
  EXPECT_TRUE(plain->isHidden());
  ASSERT_NE(form.m_pEdit, nullptr);
  EXPECT_TRUE(form.m_pEdit->isHidden());
  EXPECT_EQ(form.m_pEdit->parentWidget(), &form);
  for (int id : {CVSpecialTextBaseFrm::kPreviousPageId, CVSpecialTextBaseFrm::kNextPageId,
                 CVSpecialTextBaseFrm::kImportFileId, CVSpecialTextBaseFrm::kOpenFileId,
                 CVSpecialTextBaseFrm::kFindTextId, CVSpecialTextBaseFrm::kFindReplaceId,
                 CVSpecialTextBaseFrm::kItemListId, CVSpecialTextBaseFrm::kStatusGroupBoxId})
    EXPECT_NE(form.Control(id), nullptr) << id;
}

}  // namespace
