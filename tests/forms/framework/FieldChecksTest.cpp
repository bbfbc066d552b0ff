/*
 * Checks the text rules that the forms share, from single static functions up to whole forms. The
 * static checks run on plain strings; the small forms defined here add real edit boxes, so that
 * typing, pasting and stored values take their normal way through the filter and the data
 * exchange. In the exchange, UpdateData(true) reads the boxes into members and UpdateData(false)
 * writes the members to the boxes. A refused text leaves its member unchanged and shows up in
 * m_bValid and m_strIntegerError, so members are given a known value before each read.
 */
#include <gtest/gtest.h>
#include <QLineEdit>
#include <climits>

#include "forms/FormTestSupport.h"
#include "support/ScriptedUiServices.h"

namespace {

struct ReferenceCase {
  const char* text;
  bool allowEmpty;
  bool references;  // the three reference flags, set or clear together
  bool valid;
};

TEST(ValidateFieldReference, AcceptsConditioningReferencesOnlyWhereAllowed) {
  // Letter case does not matter. The plain SCR form ends at 15, while the numbered sets 1 and 2 go
  // up to 255, so 16 and 256 are the first values refused. The long row of digits must be refused
  // and not wrap round to a small number. Blanks and tabs make even a plain number invalid.
  const ReferenceCase cases[] = {
      {"*scr15", false, true, true},
      {"*ROUGH3", false, true, true},
      {"*SCRT15", false, true, true},
      {"*1SCRT255", false, true, true},
      {"*2SCRT10", false, true, true},
      {"*RGH0", false, true, true},
      {"*SCR16", false, true, false},
      {"*SCR1X", false, true, false},
      {"*1SCRT256", false, true, false},
      {"*SCR", false, true, false},
      {"*SCR-1", false, true, false},
      {"*3SCRT1", false, true, false},
      {"*SCR99999999999999999999", false, true, false},
      {" 5", false, true, false},
      {"5\t", false, true, false},
      {"5", false, true, true},
      {"5", false, false, true},
      {"", true, true, true},
      {"", false, true, false},
      {"*scr15", false, false, false},
      {"*1SCRT255", false, false, false},
      {"*", false, false, false},
      {"*", false, true, false},
      {"\xc3\xa9", false, true, false},
  };
  for (const ReferenceCase& c : cases) {
    // Read as UTF-8, so that the two bytes of the last case become one letter outside ASCII.
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(CVBaseFrm::ValidateFieldReference(text, c.allowEmpty, c.references, c.references, c.references),
              c.valid)
        << '"' << c.text << "\" allowEmpty " << c.allowEmpty << " references " << c.references;
  }
}

TEST(ValidateFieldReference, SetReferencesFollowTheirOwnFlags) {
  // The text comes without the leading star here. Each set has its own flag, and allowing both
  // sets does not allow plain *SCR.
  EXPECT_TRUE(CVBaseFrm::IsScrtSetReference("1scrt7", true, false));
  EXPECT_FALSE(CVBaseFrm::IsScrtSetReference("2SCRT7", true, false));
  EXPECT_TRUE(CVBaseFrm::IsScrtSetReference("2SCRT7", false, true));
  EXPECT_FALSE(CVBaseFrm::ValidateFieldReference("*SCR3", false, false, true, true));
}

TEST(IsIntegerText, TakesAnOptionalMinusAndDigits) {
  // A lone minus passes, since it is the start of a negative number; the data exchange reads it as
  // 0.
  EXPECT_TRUE(CVBaseFrm::IsIntegerText("-"));
  EXPECT_TRUE(CVBaseFrm::IsIntegerText("-12"));
  EXPECT_TRUE(CVBaseFrm::IsIntegerText("0"));
  EXPECT_FALSE(CVBaseFrm::IsIntegerText(""));
  EXPECT_FALSE(CVBaseFrm::IsIntegerText("+1"));
  EXPECT_FALSE(CVBaseFrm::IsIntegerText("1-"));
  EXPECT_FALSE(CVBaseFrm::IsIntegerText(" 1"));
}

TEST(PhaseLetters, RunFromAToZThenA2ToF2) {
  EXPECT_EQ(CVBaseFrm::GetPhaseLetter(0), "A");
  EXPECT_EQ(CVBaseFrm::GetPhaseLetter(25), "Z");
  // After Z the letters start again with a 2 added: 26 - 26 = 0 gives A2, and 31 - 26 = 5 gives
  // F2.
  EXPECT_EQ(CVBaseFrm::GetPhaseLetter(26), "A2");
  EXPECT_EQ(CVBaseFrm::GetPhaseLetter(31), "F2");
}

// Extra entries in the longer array are ignored, and an empty array differs from nothing. A caller
// to whom the length matters must compare it separately.
TEST(ArraysDiffer, ComparesOnlyTheCommonLength) {
  EXPECT_FALSE(CVBaseFrm::ByteArraysDiffer({1, 2}, {1, 2, 3}));
  EXPECT_TRUE(CVBaseFrm::ByteArraysDiffer({1, 2}, {1, 3, 3}));
  EXPECT_FALSE(CVBaseFrm::StringArraysDiffer({"a"}, {"a", "b"}));
  EXPECT_TRUE(CVBaseFrm::StringArraysDiffer({"a"}, {"A"}));
  EXPECT_FALSE(CVBaseFrm::UIntArraysDiffer({}, {7}));
}

// ---------------------------------------------------------------- the tenths filter

TEST(TenthsFilter, OnePassOnText) {
  struct Case {
    const char* text;
    const char* result;
    bool changed;
  };
  // One pass makes one kind of correction and may leave a text that needs another: "1.35" loses
  // its second decimal and gives "1.3", whose odd tenth falls only in the next pass, giving "1.".
  const Case cases[] = {
      {"1.4", "1.4", false}, {"1.35", "1.3", true},   {"1.3", "1.", true}, {".4", "0.4", true},
      {"1.50", "1.5", true}, {"1.05", "1.0", true},   {"1.", "1.", false}, {"1.0", "1.0", false},
      {"1a.2", "1.2", true}, {"1.2.3", "1.23", true}, {"12", "12", false}, {"1.10", "1.1", true},
  };
  for (const Case& c : cases) {
    bool changed = false;
    EXPECT_EQ(CVBaseFrm::FilterTenthsText(c.text, &changed), c.result) << c.text;
    EXPECT_EQ(changed, c.changed) << c.text;
  }
}

class TimeBoxForm : public CVBaseFrm {
 public:
  static constexpr int kTimeBoxId = 1100;
  TimeBoxForm()
      : CVBaseFrm(901, [](CVBaseFrm& form) {
          auto* box = new QLineEdit(&form);
          ControlId::Set(box, kTimeBoxId);
        }) {
    // The filter is attached by control id, so the box has to be made and given its id first.
    FilterTenths(kTimeBoxId);
  }
  QLineEdit* Box() { return qobject_cast<QLineEdit*>(Control(kTimeBoxId)); }
};

// Types the text one key at a time, as the user would.
QString Type(const char* keys) {
  TimeBoxForm form;
  // insert() counts as an edit in Qt, unlike setText(), so the filter runs after each key.
  for (const char* key = keys; *key; ++key) form.Box()->insert(QString(QLatin1Char(*key)));
  return form.Box()->text();
}

TEST(TenthsFilter, KeepsOneEvenDecimalWhileTyping) {
  // The 3 is odd and is dropped at once, leaving "1."; the 5 then gives "1.5" and is dropped too.
  EXPECT_EQ(Type("1.35"), "1.");
  EXPECT_EQ(Type("1.4"), "1.4");
  EXPECT_EQ(Type(".4"), "0.4");
  EXPECT_EQ(Type("2x5"), "25");
}

TEST(TenthsFilter, RepeatsUntilTheTextIsStable) {
  TimeBoxForm form;
  // The whole text arrives in one edit, so the filter has to repeat: "1.50", "1.5", "1.". The
  // cursor ends behind the second and last character.
  form.Box()->insert("1.50");  // pasted at once
  EXPECT_EQ(form.Box()->text(), "1.");
  EXPECT_EQ(form.Box()->cursorPosition(), 2);
}

TEST(TenthsFilter, AStoredValueShowsAsItIsStored) {
  TimeBoxForm form;
  // Typed, 2.5 and 3.12 would both be cut. Set by the program they must stay, or opening a screen
  // would alter its data.
  for (const char* stored : {"2.5", "3.12", "40.0"}) {
    form.Box()->setText(stored);
    EXPECT_EQ(form.Box()->text(), stored);
  }
}

// ---------------------------------------------------------------- data exchange

TEST(DataExchange, ABlankBoxIsIntMaxAndShowsBlankAgain) {
  NumberForm form;
  form.SetBoxText("");
  // INT_MAX stands for a blank box. The 7 shows that the read really overwrites the member, and
  // the 3 typed later shows that the write really blanks the box.
  form.value = 7;
  form.UpdateData(true);
  EXPECT_EQ(form.value, INT_MAX);
  form.SetBoxText("3");
  form.UpdateData(false);
  EXPECT_EQ(CVBaseFrm::ControlText(form.Control(NumberForm::kBoxId)), "");
}

TEST(DataExchange, AnInvalidNumberKeepsTheValueAndSetsTheIntegerErrorWithoutABox) {
  // 2147483648 is one above INT_MAX, and the value before it is far beyond. Neither may be cut
  // down to fit, and this kind of box reports the error without a message box.
  const char* bad[] = {"12a", "99999999999", "2147483648", "1 2"};
  for (const char* text : bad) {
    NumberForm form;
    form.value = 4;
    form.m_bValid = true;
    form.SetBoxText(text);
    form.UpdateData(true);
    EXPECT_EQ(form.value, 4) << text;
    EXPECT_FALSE(form.m_bValid) << text;
    EXPECT_EQ(form.m_strIntegerError, LoadText(40118)) << text;
  }
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST(DataExchange, ReadsSignedNumbersIncludingTheLoneSign) {
  NumberForm form;
  form.SetBoxText("-2147483648");
  form.UpdateData(true);
  EXPECT_EQ(form.value, INT_MIN);
  form.SetBoxText("-");
  form.UpdateData(true);
  EXPECT_EQ(form.value, 0);
}

// The limit is 10, so 11 is refused and stored keeps its 0. The error text is the general heading
// followed by the message of the field; after a good save it is text 40404 instead.
TEST(DataExchange, ValuesOutsideTheTableLimitsNameTheField) {
  NumberForm form;
  form.SetBoxText("11");
  EXPECT_FALSE(form.SaveFrmData());
  EXPECT_EQ(form.m_strErrorText, LoadText(40310) + LoadText(NumberForm::kTooBigMessage) + "\r\n");
  EXPECT_EQ(form.stored, 0);
  form.SetBoxText("10");
  EXPECT_TRUE(form.SaveFrmData());
  EXPECT_EQ(form.m_strErrorText, LoadText(40404));
  EXPECT_EQ(form.stored, 10);
  EXPECT_TRUE(form.IsDataChanged());
}

TEST(DataExchange, UndoBringsBackTheStoredValue) {
  NumberForm form;
  form.stored = 6;
  form.SetBoxText("9");
  form.Undo();
  EXPECT_EQ(CVBaseFrm::ControlText(form.Control(NumberForm::kBoxId)), "6");
}

class ByteForm : public CVBaseFrm {
 public:
  ByteForm()
      : CVBaseFrm(902, [](CVBaseFrm& form) {
          for (int id : {1, 2, 3}) ControlId::Set(new QLineEdit(&form), id);
        }) {
    // The table keeps the members' addresses, and the kind must match the member's type. The
    // members start at 9, so a refused read is seen by the 9 that remains.
    m_exchange.Add(1, ExchangeKind::Byte, &byte)
        .Add(2, ExchangeKind::Short, &shortValue)
        .Add(3, ExchangeKind::UInt, &uintValue);
  }
  std::uint8_t byte = 9;
  std::int16_t shortValue = 9;
  unsigned uintValue = 9;
};

TEST(DataExchange, RefusedNumbersTellTheUserAndKeepTheValue) {
  struct Case {
    int id;
    const char* text;
    int parseMessage;
    int integerError;
  };
  // The numbers lie just outside each type: 255, 32767 and 4294967295 are the largest that fit.
  // The two unsigned kinds share error text 40117, and the signed one uses 40118.
  const Case cases[] = {
      {1, "256", 92003, 40117}, {1, "-1", 92003, 40117}, {2, "32768", 92001, 40118},
      {2, "x", 92001, 40118},   {3, "-5", 92002, 40117}, {3, "4294967296", 92002, 40117},
  };
  for (const Case& c : cases) {
    Ui().ClearRecord();
    ByteForm form;
    // Fills the three boxes with 9 first, so that the one box changed below is the only bad one.
    form.UpdateData(false);
    qobject_cast<QLineEdit*>(form.Control(c.id))->setText(c.text);
    form.UpdateData(true);
    EXPECT_TRUE(Ui().WasShown(c.parseMessage)) << c.text;
    EXPECT_FALSE(form.m_bValid) << c.text;
    EXPECT_EQ(form.m_strIntegerError, LoadText(c.integerError)) << c.text;
    EXPECT_EQ(form.byte, 9);
    EXPECT_EQ(form.shortValue, 9);
    EXPECT_EQ(form.uintValue, 9u);
  }
}

TEST(DataExchange, ATableRowMustSuitItsMember) {
  ExchangeTable table;
  int number = 0;
  // A Byte row that pointed to an int would read and write the wrong size, so the table throws
  // when the row is added. Control id 0 is refused too.
  EXPECT_THROW(table.Add(5, ExchangeKind::Byte, &number), std::invalid_argument);
  EXPECT_THROW(table.Add(0, ExchangeKind::IntOrBlank, &number), std::invalid_argument);
  table.Add(5, ExchangeKind::IntOrBlank, &number, 1, 3, 40118);
  ASSERT_NE(table.Find(5), nullptr);
  EXPECT_TRUE(table.Find(5)->HasLimits());
}

}  // namespace
