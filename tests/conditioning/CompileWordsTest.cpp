// The code words of the language's constructs, and the messages of faulty lines.
#include "conditioning/CompileFixture.h"

namespace {

class CompileWords : public CompileFixture {};

// PageWords gives one page's code without the EXIT that the eight-page test expects at the end of
// the item, so an empty page compares equal to an empty list.
TEST_F(CompileWords, OnePageProgramsGiveTheirGoldenWords) {
  using namespace scrt;
  // An operand such as k1 takes two words and an operation one, so this part is 1 + 2 + 1 + 2 = 6
  // words, the number after JIF in a plain IFT.
  const Words thenPart = W({{FETCH}, k1, {STORE}, k2});
  // Four operations and four operands make 4 + 4 * 2 = 12 words, the number after JUMP. With an
  // else, JIF skips 6 + 2 = 8 words, passing over the JUMP and its length to land on this part.
  const Words elsePart = W({{FETCH}, k2, {STORE}, k3, {FETCH}, k3, {STORE}, k1});
  // In the nested IFT the outer JIF also counts the inner one: FETCH and k1 are 3 words, JIF 6 is
  // 2 and the inner part 6, so 11. LOD, INC and DEC take a byte number without a mask: 2SCRTCH0 is
  // 436, so 2SCRTCH31 is 436 + 31 = 467.
  const struct {
    const char* text;
    Words words;
  } cases[] = {
      // Left to right, no precedence of . over +.
      {"SCRT0 . SCRT1 + SCRT2 = SCRT3", W({{FETCH}, k0, {FETCH}, k1, {AND}, {FETCH}, k2, {OR}, {STORE}, k3})},
      {"SCRT0 = SCRT1", W({{FETCH}, k0, {STORE}, k1})},
      // The star uses the duplicated value: no fetch of its own.
      {"SCRT0 : . SCRT1 + * = SCRT2", W({{FETCH}, k0, {DUP}, {FETCH}, k1, {AND}, {OR}, {STORE}, k2})},
      {"/SCRT0 . SCRT1 = SCRT2", W({{FETCH}, k0, {NOT}, {FETCH}, k1, {AND}, {STORE}, k2})},
      {"/(SCRT0 . SCRT1) = SCRT2", W({{FETCH}, k0, {FETCH}, k1, {AND}, {NOT}, {STORE}, k2})},
      {"SCRT0 AND SCRT1 XOR NOT SCRT2 =.SCRT3",
       W({{FETCH}, k0, {FETCH}, k1, {AND}, {FETCH}, k2, {NOT}, {XOR}, {ANDST}, k3})},
      {"SCRT0 =+SCRT1", W({{FETCH}, k0, {ORSTR}, k1})},
      {"scrt0 = scrt1", W({{FETCH}, k0, {STORE}, k1})},
      // IFT without else: the skip is the then-part's length.
      {"IFT SCRT0 THN\nSCRT1 = SCRT2\nEND", W({{FETCH}, k0, {JIF, 6}, thenPart})},
      {"IFT SCRT0\nTHN\nSCRT1 = SCRT2\nEND", W({{FETCH}, k0, {JIF, 6}, thenPart})},
      // With else: the then-part plus the JUMP, then the else-part's length.
      {"IFT SCRT0 THN\nSCRT1 = SCRT2\nELS\nSCRT2 = SCRT3\nSCRT3 = SCRT1\nEND",
       W({{FETCH}, k0, {JIF, 8}, thenPart, {JUMP, 12}, elsePart})},
      {"IFT SCRT0 THN\nIFT SCRT1 THN\nSCRT1 = SCRT2\nEND\nEND",
       W({{FETCH}, k0, {JIF, 11}, {FETCH}, k1, {JIF, 6}, thenPart})},
      // Comments and blank lines add nothing.
      {"; a note only\n   \n\nSCRT0 = SCRT1 ; the store\n\t\n", W({{FETCH}, k0, {STORE}, k1})},
      // A continued line is one statement.
      {"SCRT0 . $ ; and\n  SCRT1 = SCRT2", W({{FETCH}, k0, {FETCH}, k1, {AND}, {STORE}, k2})},
      {"LOD <5> 1SCRTCH0\nINC 1SCRTCH1\nDEC 2SCRTCH0", {LOD, 5, 404, INC, 405, DEC, 436}},
      {"LOD < 7 > 2SCRTCH31", {LOD, 7, 467}},
      {"RUN <3>\nRAN <4>\nHLD <5>\nREL <6>\nCLR <95>", {RUN, 3, RAN, 4, HLD, 5, REL, 6, CLR, 95}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PageWords(QString::fromLatin1(c.text)), c.words) << c.text;
    // GoogleTest calls SetUp once for the whole test, so the loop renews the fixture itself after
    // each row and leaves it set up for the final teardown.
    Release();
    SetUp();
  }
}

// The pages compile into one word list in page order with a single EXIT after the last: 8 pages of
// 6 words and the EXIT make 49.
TEST_F(CompileWords, EightPagesGiveOneListAndOneFinalExit) {
  const QStringList stores{QStringLiteral("SCRT0 = SCRT1"), QStringLiteral("SCRT1 = SCRT2"),
                           QStringLiteral("SCRT2 = SCRT3"), QStringLiteral("SCRT3 = SCRT0")};
  QStringList pages;
  Words expected;
  // Indexed in step with the page text: page 3 holds SCRT3 = SCRT0, so its operands are names[3]
  // and names[(3 + 1) % 4], which is names[0].
  const Words* names[] = {&scrt::k0, &scrt::k1, &scrt::k2, &scrt::k3};
  for (int page = 0; page < 8; ++page) {
    pages << stores[page % 4];
    expected = W({expected, {FETCH}, *names[page % 4], {STORE}, *names[(page + 1) % 4]});
  }
  expected.push_back(EXIT);
  SetPages(pages);
  EXPECT_EQ(Compile(), 0) << Report().toStdString();
  EXPECT_EQ(ItemWords(), expected);
}

// Each report is compared whole, with its line breaks and the blanks some messages end in, so an
// additional message fails the row as a missing one does.
TEST_F(CompileWords, FaultyLinesGiveTheirMessages) {
  const struct {
    const char* text;
    const char* report;
  } cases[] = {
      // OR is no operator: only "+" is.
      {"SCRT0 OR SCRT1 = SCRT2", "Page [1] line [1] Unknown operand OR\r\n"},
      {"LOD <300> 1SCRTCH0", "Page [1] line [1] Literal Value outside allowed range, maximum of 255\r\n"},
      {"LOD <5> SCRT0", "Page [1] line [1] Operand SCRT0 must begin with 1 or 2\r\n"},
      {"INC SCRT0", "Page [1] line [1] Operand SCRT0 must begin with 1 or 2\r\n"},
      {"RUN <96>", "Page [1] line [1] Timer number out of range\r\n"},
      // A blank after the "+" of an OR-store leaves the target empty.
      {"SCRT0 =+ SCRT1", "Page [1] line [1] Command sequence is invalid\r\n"},
      {"SCRT0 = SCRT1 SCRT2", "Page [1] line [1] Command sequence is invalid\r\n"},
      {"SCRT0 . AND SCRT1 = SCRT2", "Page [1] line [1] Command sequence is invalid\r\n"},
      {"SCRT0 SCRT1", "Page [1] line [1] Missing STORE (=) operator\r\n"},
      {"SCRT0 =", "Page [1] line [1] No operator after store\r\n"},
      {"IFT SCRT0 + THN\nEND", "Page [1] line [1] Incomplete conditioning statement \r\n"},
      {"SCRT0 = XID", "Page [1] line [1] Extended ID XID is a read only item\r\n"},
      {"FOO_EXT = SCRT0",
       "Page [1] line [1] Either Firmware Issue does not support mnemonic extension e.g. _EXT, _FIP etc, or "
       "Input Name is Wrong: FOO_EXT\r\n"},
      {"LOD <1 2> 1SCRTCH0", "Page [1] line [1] Invalid literal\r\n"},
      {"LOD <12345> 1SCRTCH0", "Page [1] line [1] No > symbol following the Literal value \r\n"},
      {"SCRT0 = SCRT1\nSCRT2 5> SCRT3", "Page [1] line [2] No < symbol before the Literal value \r\n"},
      {"(SCRT0 . SCRT1 = SCRT2", "Page [1] line [1] Bracket nesting error\r\n"},
      {"SCRT0 * = SCRT1", "Page [1] line [1] Duplicate nesting error or too many duplicates\r\n"},
      {"SCRT0 : = SCRT1", "Page [1] line [1] Duplicate nesting error or too many duplicates\r\n"},
      {"((((((((((((((( SCRT0 ))))))))))))))) = SCRT1",
       "Page [1] line [1] Bracket/duplicate nesting depth too great\r\n"},
      {"SCRT0 = SCRT1\nEND", "Page [1] line [2] IFT/THN/ELS/END nesting error\r\n"},
      // A missing last END is reported once, at the end of the page.
      {"IFT SCRT0 THN\nSCRT1 = SCRT2\n\nSCRT2 = SCRT3",
       "Page [1] line [4] IFT/THN/ELS/END nesting error\r\n"},
      // The reader runs in the check and again for the code.
      {"SCRT0 . $ SCRT1\nSCRT2 = SCRT3",
       "Page [1] line [1] Illegal continuation\r\nPage [1] line [1] Illegal continuation\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailingReport(QString::fromLatin1(c.text)).toStdString(), c.report) << c.text;
    Release();
    SetUp();
  }
}

TEST_F(CompileWords, AnIllegalCharacterIsNamedAndTheLineStillCompiled) {
  const QString report = FailingReport(QStringLiteral("SCRT0 = SCRT1 ; fine: #\nSCRT0 = SCRT1#"));
  EXPECT_TRUE(report.startsWith(QStringLiteral("Page [1] line [2] Illegal character : [ # ]\r\n")))
      << report.toStdString();
  // Looked for anywhere in the report, because it follows the message about the character:
  // compiling the line went on after that fault.
  EXPECT_TRUE(report.contains(QStringLiteral("Page [1] line [2] Command sequence is invalid\r\n")));
}

TEST_F(CompileWords, MessagesNameTheirPage) {
  SetPages({QStringLiteral("SCRT0 = SCRT1"), QStringLiteral("\n\nSCRT0 = NOSUCH")});
  EXPECT_EQ(Compile(), 1);
  EXPECT_EQ(Report(), QStringLiteral("Page [2] line [3] Unknown operand NOSUCH\r\n"));
}

TEST_F(CompileWords, TimersReachTheHighestNumberOfTheFirmware) {
  SetController("Vimbo", "KX513 ISS 12");
  // The fixture's own controller refuses 96 in the table of faulty lines. Here 96 compiles, and
  // 479 and 480 stand on either side of the new limit, so the limit follows the controller.
  EXPECT_EQ(PageWords(QStringLiteral("RUN <96>\nCLR <479>")), (Words{RUN, 96, CLR, 479}));
  EXPECT_EQ(FailingReport(QStringLiteral("RUN <480>")),
            QStringLiteral("Page [1] line [1] Timer number out of range\r\n"));
}

TEST_F(CompileWords, AnOperandTheFirmwareLacksIsReportedAndNothingStored) {
  SetController("Vimbo", "KX513 ISS 12");
  EXPECT_EQ(
      FailingReport(QStringLiteral("MOVACONT = SCRT0")),
      QStringLiteral("Page [1] line [1] Specified Firmware Issue does not support operand MOVACONT\r\n"));
  // The same text compiles after the change of controller, so the refusal came from the firmware
  // and not from the statement. In the expected words 16 is the operand's mask and 962 its byte.
  SetController("Pelko", "47514 ISS 1");
  EXPECT_EQ(PageWords(QStringLiteral("MOVACONT = SCRT0")), W({{FETCH, 16, 962, STORE}, scrt::k0}));
}

}  // namespace
