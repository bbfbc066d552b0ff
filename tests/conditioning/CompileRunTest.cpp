// The compile run: item 823, the report, the size limits, the extended-
// identifier file, cancelling, and the faults the compiler refuses to
// compile silently.
#include "conditioning/CompileFixture.h"

namespace {

// The tests here check the whole run: what is stored, what is reported and what happens to an item
// already present. PageOfWords makes pages of an exact code size for the limits, and PutOldItem
// seeds an item so that a test can tell kept, replaced and deleted apart.
class CompileRun : public CompileFixture {
 protected:
  // A page of the given number of code words (at least 6): stores of 6
  // words, one of 7 when the count is odd, INC statements of 2 for the rest.
  static QString PageOfWords(int words) {
    // For 3999 words: one statement of 7 leaves 3992, then 665 stores take 3990 and one INC takes
    // the last 2. Removing 7 from an odd count leaves an even rest, so the statements of 2 fill it
    // exactly. The EXIT that the compiler appends is not counted.
    QStringList lines;
    if (words % 2 == 1) {
      lines << QStringLiteral("/SCRT0 = SCRT1");
      words -= 7;
    }
    for (; words >= 6; words -= 6) lines << QStringLiteral("SCRT0 = SCRT1");
    for (; words >= 2; words -= 2) lines << QStringLiteral("INC 1SCRTCH0");
    return lines.join(u'\n');
  }
  // Item 823 as something earlier left it.
  static void PutOldItem() {
    // Two words, so this content differs in size from the single word an empty compile stores.
    const std::uint16_t old[] = {7, 7};
    CIPromImage::GetOrCreateItem(CCCompile::kConditioningItem)
        ->WriteWords(CCCompile::kConditioningItem, 0, old);
  }
};

// The record reads id 0x0337 = 823, offset 0, length 2, then one zero word, which is EXIT. With no
// text the run still succeeds and stores this.
TEST_F(CompileRun, NoConditioningTextStoresTheSingleWordZero) {
  EXPECT_EQ(Compile(), 0);
  const CIPromImage* item = CIPromImage::GetItem(CCCompile::kConditioningItem);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Bytes(), QByteArray::fromHex("370300000200"
                                               "0000"));
  EXPECT_EQ(Report(), QStringLiteral("No Compile errors detected"));
  // Report() cuts the dated header off, so the header is checked on the full text.
  EXPECT_TRUE(CDConditioningErrors::GetInstance()->GetText().startsWith(
      QStringLiteral("Last configuration compilation performed at ")));
}

// The compiler adds EXIT to the 1596 words. Each record has a header of 6 bytes: id, byte offset
// and byte length. 1500 words fill 3000 bytes (0x0bb8), and the other 97 take 194 (0x00c2).
TEST_F(CompileRun, WordsAreStoredLittleEndianInRecordsOfAtMost3000Bytes) {
  SetPages({PageOfWords(1596)});
  ASSERT_EQ(Compile(), 0) << Report().toStdString();
  const QByteArray bytes = CIPromImage::GetItem(CCCompile::kConditioningItem)->Bytes();
  // 1597 words: 1500 at offset 0, 97 at offset 3000.
  ASSERT_EQ(bytes.size(), 6 + 3000 + 6 + 194);
  EXPECT_EQ(bytes.left(10), QByteArray::fromHex("3703"
                                                "0000"
                                                "b80b"
                                                "0100"
                                                "0100"));    // id, 0, 3000, FETCH, 1
  EXPECT_EQ(bytes.mid(10, 2), QByteArray::fromHex("9001"));  // 400
  // The second header starts at 6 + 3000. Its offset field counts data bytes only, so it is 3000
  // and not 3006.
  EXPECT_EQ(bytes.mid(3006, 6), QByteArray::fromHex("3703"
                                                    "b80b"
                                                    "c200"));  // id, 3000, 194
  EXPECT_EQ(bytes.right(2), QByteArray::fromHex("0000"));
  EXPECT_EQ(Report(), QStringLiteral("No Compile errors detected"));
}

// Rask moves PHASEA from byte 68 to 68 ^ 3 = 71; Pelko keeps 68. Debug flag 4 turns the move off
// on Rask and makes the run show message 41613. SCRT0 stays at byte 400 in each case.
TEST_F(CompileRun, ByteIndexesFollowTheControllersByteOrder) {
  const struct {
    const char* hardware;
    std::uint32_t debugFlags;
    std::uint16_t phaseAByte;
  } cases[] = {
      {"Rask", 0, 71},
      {"Pelko", 0, 68},
      {"Rask", 4, 68},
  };
  for (const auto& c : cases) {
    SetController(c.hardware, "KX512 ISS 5");
    DebugFlags::Set(c.debugFlags);
    // Clears the messages so that the check below sees only those of this case.
    Ui().ClearRecord();
    EXPECT_EQ(PageWords(QStringLiteral("PHASEA = SCRT0")), W({{FETCH, 1, c.phaseAByte, STORE}, scrt::k0}))
        << c.hardware << " " << c.debugFlags;
    EXPECT_EQ(Ui().WasShown(41613), c.debugFlags == 4) << c.hardware;
  }
}

// The limit includes EXIT: 8000 words are stored and 8001 are refused. On 47514 it is 8000 at
// issue 4 and 16000 at issue 5.
TEST_F(CompileRun, TheCodeMayFillTheFirmwaresLimitAndNoMore) {
  const struct {
    const char* hardware;
    const char* firmware;
    int words;  // including the final EXIT
    bool stored;
    const char* report;
  } cases[] = {
      {"Rask", "KX512 ISS 5", 8000, true, "No Compile errors detected"},
      {"Rask", "KX512 ISS 5", 8001, false,
       "Too many conditioning items 8000 are allowed but 8001 have been generated\r\n"},
      {"Pelko", "47514 ISS 5", 16000, true, "No Compile errors detected"},
      {"Pelko", "47514 ISS 5", 16001, false,
       "Too many conditioning items 16000 are allowed but 16001 have been generated\r\n"},
      {"Pelko", "47514 ISS 4", 8001, false,
       "Too many conditioning items 8000 are allowed but 8001 have been generated\r\n"},
  };
  for (const auto& c : cases) {
    SetController(c.hardware, c.firmware);
    // With an old item in place, the size of 0 expected for a refused case proves that the run
    // deleted it.
    PutOldItem();
    // Spread over two pages: the limit is on the whole code.
    SetPages({PageOfWords(c.words / 2), PageOfWords(c.words - 1 - c.words / 2)});
    EXPECT_EQ(Compile(), c.stored ? 0 : 1) << c.firmware << " " << c.words;
    EXPECT_EQ(Report().toStdString(), c.report);
    EXPECT_EQ(ItemWords().size(), c.stored ? std::size_t(c.words) : 0u) << c.firmware << " " << c.words;
    CIPromImage::DeleteAll();
    // The page text is dropped along with the item so that the next case starts empty.
    CDConditioning::DeleteInstance();
  }
}

// The threshold is strict: 4000 words pass quietly and 4001 give one warning. It is only a
// warning, so the result is 0 and the code is stored either way.
TEST_F(CompileRun, BelowTheNewestFirmwareMoreThan4000WordsAreWarnedAboutAndStored) {
  for (int words : {4000, 4001}) {
    Ui().ClearRecord();
    SetPages({PageOfWords(words - 1)});
    EXPECT_EQ(Compile(), 0);
    EXPECT_EQ(ItemWords().size(), std::size_t(words));
    ASSERT_EQ(Ui().CountShown(41662), words > 4000 ? 1 : 0) << words;
  }
  // The loop ends with the 4001-word run, so the last message is its warning.
  const MessageRequest& warning = Ui().Messages().back();
  EXPECT_EQ(warning.caption, QStringLiteral("WARNING!"));
  EXPECT_EQ(warning.icon, MessageIcon::Warning);
  EXPECT_EQ(warning.text,
            QStringLiteral("Generated 4001 items of conditioning code \nOnly 4000 items should be "
                           "executed in one conditioning cycle"));
  // From 47514 issue 1 there is no such warning.
  Ui().ClearRecord();
  // The page from the loop is still set, so the same 4001 words are compiled again and only the
  // firmware differs.
  SetController("Pelko", "47514 ISS 1");
  EXPECT_EQ(Compile(), 0);
  EXPECT_FALSE(Ui().WasShown(41662));
}

// The page has an unknown operand, yet only the missing file is reported, so the run stops before
// reading the text. It also leaves the old item alone, unlike a compile error, which deletes it.
TEST_F(CompileRun, WithoutTheExtendedIdentifierFileNothingIsCompiledOrTouched) {
  PutOldItem();
  const QByteArray old = CIPromImage::GetItem(CCCompile::kConditioningItem)->Bytes();
  ASSERT_TRUE(QFile::remove(ExtendedIdPath()));
  SetPages({QStringLiteral("SCRT0 = NOSUCH")});
  EXPECT_EQ(Compile(), 1);
  EXPECT_EQ(Report(), QStringLiteral("Error opening extended IDs system file ") + ExtendedIdPath() +
                          QStringLiteral("\r\n"));
  ASSERT_NE(CIPromImage::GetItem(CCCompile::kConditioningItem), nullptr);
  EXPECT_EQ(CIPromImage::GetItem(CCCompile::kConditioningItem)->Bytes(), old);
}

// The first run leaves a report to be replaced. The second uses a folder that does not exist in
// the new temporary folder, so opening the file fails and the path, with **EOO in it, goes into
// the report. The exact comparison shows that the path is not cut there and that no text of the
// first report remains.
TEST_F(CompileRun, AReportNamingAFolderThatQuotesTheEndMarkerReplacesTheLastOneAndNamesItAsItIs) {
  EXPECT_EQ(Compile(), 0);
  CDToolOptions::GetInstance()->SetWorkingPath(m_working.path() + QStringLiteral("/x**EOO"));
  EXPECT_EQ(Compile(), 1);
  EXPECT_EQ(Report(), QStringLiteral("Error opening extended IDs system file ") + m_working.path() +
                          QStringLiteral("/x**EOO/EXT_IDDursa.TXT\r\n"));
}

// FailingReport expects no item after the run; seeding one first turns that into a check that it
// was deleted.
TEST_F(CompileRun, AnErrorLeavesItem823Deleted) {
  PutOldItem();
  EXPECT_EQ(FailingReport(QStringLiteral("SCRT0 = NOSUCH")),
            QStringLiteral("Page [1] line [1] Unknown operand NOSUCH\r\n"));
}

// Progress windows that report Cancel on the page whose caption is given.
class CancellingUi : public ScriptedUiServices {
 public:
  explicit CancellingUi(QString caption) : m_caption(std::move(caption)) {}
  // Records each caption in order, so tests can see which pages opened a window. Whether the
  // window is cancelled is decided here, once, by comparing captions.
  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override {
    m_captions << caption;
    return std::make_unique<Window>(caption == m_caption, m_steps);
  }
  QStringList m_captions;
  int m_steps = 0;

 private:
  // The windows add their steps to the owner's counter through a reference, so the CancellingUi
  // must outlive the windows it hands out.
  class Window : public ProgressWindow {
   public:
    Window(bool cancelled, int& steps) : m_cancelled(cancelled), m_steps(steps) {}
    void SetCaption(const QString&) override {}
    void SetText(const QString&) override {}
    void SetRange(int, int) override {}
    void SetStep(int) override {}
    void StepIt() override { ++m_steps; }
    void SetPos(int) override {}
    void SetPercent(int) override {}
    // The answer is fixed at construction, so a cancelled page reports it from the first time it
    // is asked.
    bool IsCancelled() const override { return m_cancelled; }

   private:
    bool m_cancelled;
    int& m_steps;
  };
  QString m_caption;
};

// Puts the scripted services back when the scope ends, also when an ASSERT returns early. Declare
// it after the UI it installs: it is then destroyed first, and the installed pointer does not
// outlive its object.
class InstalledUi {
 public:
  explicit InstalledUi(UiServices& ui) { UiServices::Install(&ui); }
  ~InstalledUi() { UiServices::Install(&Ui()); }
};

// Quiet is 0 here so that progress windows open. Page 2 is cancelled, but page 3 is still compiled
// and its error reported. Page 1 is correct, yet its code is not stored, because one cancelled
// page fails the whole run.
TEST_F(CompileRun, ACancelEndsOnlyItsPageAndNothingIsStored) {
  CancellingUi ui(QStringLiteral(" - Compiling Special Conditioning page 2"));
  InstalledUi installed(ui);
  SetPages({QStringLiteral("SCRT0 = SCRT1"), QStringLiteral("SCRT1 = SCRT2\nSCRT2 = SCRT3"),
            QStringLiteral("SCRT0 = NOSUCH")});
  EXPECT_EQ(Compile(0), 1);
  EXPECT_EQ(Report(), QStringLiteral("Conditioning Compilation cancelled by user\r\n"
                                     "Page [3] line [1] Unknown operand NOSUCH\r\n"));
  EXPECT_EQ(CIPromImage::GetItem(CCCompile::kConditioningItem), nullptr);
  EXPECT_EQ(ui.m_captions.size(), 3);
}

// No window has the caption "no page", so nothing is cancelled and the class only counts. Each
// page has 60 / 6 = 10 lines; two pages with up to 5 + 5 steps each give the bound of 20.
TEST_F(CompileRun, AProgressWindowStepsThroughEachPage) {
  CancellingUi ui(QStringLiteral("no page"));
  InstalledUi installed(ui);
  SetPages({PageOfWords(60), PageOfWords(60)});
  EXPECT_EQ(Compile(0), 0);
  EXPECT_EQ(ui.m_captions, (QStringList{QStringLiteral(" - Compiling Special Conditioning page 1"),
                                        QStringLiteral(" - Compiling Special Conditioning page 2")}));
  // At most five steps a page for the check and five for the code.
  EXPECT_GT(ui.m_steps, 2);
  EXPECT_LE(ui.m_steps, 20);
}

TEST_F(CompileRun, EqlAndGrtCompareOnlyAThreeWordFetchOfTheirOwnStatement) {
  PlaceLine(QStringLiteral("DET1"), 'I', 5, 3);
  // The comparison follows the three-word operand, whatever comes between.
  EXPECT_EQ(PageWords(QStringLiteral("SCRT0 . DET1_EXT EQL <3> = SCRT1")),
            W({{FETCH}, scrt::k0, {EQL, 248, 5, 3, AND, STORE}, scrt::k1}));
  CIPromImage::DeleteAll();
  // After a two-word operand there is nothing to compare: it would rewrite
  // the fetch of DET1_EXT.
  EXPECT_EQ(FailingReport(QStringLiteral("DET1_EXT . SCRT0 EQL <3> = SCRT1")),
            QStringLiteral("Page [1] line [1] Command sequence is invalid\r\n"));
  EXPECT_EQ(FailingReport(QStringLiteral("DET1_EXT = SCRT0\nSCRT1 GRT <3> = SCRT2")),
            QStringLiteral("Page [1] line [2] Command sequence is invalid\r\n"));
}

TEST_F(CompileRun, AnElsOrEndWithNoOpenIftIsReported) {
  // The check counts keywords only: an ELS after its IFT's END passes it.
  EXPECT_EQ(FailingReport(QStringLiteral("IFT SCRT0 THN\nSCRT1 = SCRT2\nEND\nELS\nSCRT2 = SCRT3")),
            QStringLiteral("Page [1] line [4] IFT/THN/ELS/END nesting error\r\n"));
  EXPECT_EQ(FailingReport(QStringLiteral("IFT SCRT0 THN\nIFT SCRT1 THN\nELS\nELS\nEND\nEND\nSCRT0 = SCRT1")),
            QStringLiteral("Page [1] line [6] IFT/THN/ELS/END nesting error\r\n"));
}

// Each text looks nearly valid: the brackets balance in number, the literal has digits, and the
// operators and stores are known. The compiler must still refuse it with the exact report and
// store nothing.
TEST_F(CompileRun, LinesThatWouldCompileToSomethingElseAreReported) {
  const struct {
    const char* text;
    const char* report;
  } cases[] = {
      // A ")" before its "(" would end the expression before the store.
      {"SCRT0 ) . ( SCRT1 = SCRT2", "Page [1] line [1] Bracket nesting error\r\n"},
      // A sign is no digit.
      {"LOD <-5> 1SCRTCH0", "Page [1] line [1] Invalid literal\r\n"},
      {"SCRT0 = SCRT1=SCRT2", "Page [1] line [1] Command sequence is invalid\r\n"},
      {"SCRT0 . = SCRT1", "Page [1] line [1] Command sequence is invalid\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailingReport(QString::fromLatin1(c.text)).toStdString(), c.report) << c.text;
    CDConditioning::DeleteInstance();
  }
}

// Each slash adds one word, so 20 of them give 3 + 20 + 3 = 26. 5000 must end in a report instead
// of a crash.
TEST_F(CompileRun, DeepNestingIsRefusedWithoutExhaustingTheCompiler) {
  EXPECT_EQ(PageWords(QString(20, u'/') + QStringLiteral("SCRT0 = SCRT1")).size(), 3u + 20u + 3u);
  CIPromImage::DeleteAll();
  EXPECT_EQ(FailingReport(QString(5000, u'/') + QStringLiteral("SCRT0 = SCRT1")),
            QStringLiteral("Page [1] line [1] Bracket/duplicate nesting depth too great\r\n"));
  QString ifts;
  for (int i = 0; i < 5000; ++i) ifts += QStringLiteral("IFT SCRT0 THN\n");
  for (int i = 0; i < 5000; ++i) ifts += QStringLiteral("END\n");
  const QString report = FailingReport(ifts);
  EXPECT_TRUE(report.startsWith(QStringLiteral("Page [1] line [201] IFT/THN/ELS/END nesting error\r\n")))
      << report.left(200).toStdString();
}

// The line is appended to the finished report without a new compile, and the earlier text, dated
// header included, stays as it was.
TEST_F(CompileRun, APromSaveErrorIsAddedToTheReport) {
  EXPECT_EQ(Compile(), 0);
  const QString before = CDConditioningErrors::GetInstance()->GetText();
  CCCompile::WritePromSaveError(QStringLiteral("/data/site.QBN"));
  EXPECT_EQ(CDConditioningErrors::GetInstance()->GetText(),
            before + QStringLiteral("\r\nError Saving PROM data file /data/site.QBN."));
}

TEST_F(CompileRun, TheSharedCompilerLivesUntilDeleted) {
  CCCompile* shared = CCCompile::GetShared();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(CCCompile::GetShared(), shared);
  CCCompile::DeleteShared();
  // Only non-null is checked: the old pointer is dangling, and a new object could have the same
  // address.
  EXPECT_NE(CCCompile::GetShared(), nullptr);
}

// DET1 is placed, so the empty table comes from the missing site data and not from a lack of
// names. The site data must go before the compiler is made, because the constructor fills the
// table; DoCompile is not called here. TearDown resets the debug flags.
TEST_F(CompileRun, MissingConfigurationObjectsLeaveTheTablesEmpty) {
  PlaceLine(QStringLiteral("DET1"), 'I', 5, 3);
  CDSiteData::DeleteInstance();
  DebugFlags::Set(1);
  CCCompile compiler;
  EXPECT_TRUE(compiler.GetIoSymbols().empty());
  EXPECT_TRUE(Ui().WasShownText(
      QStringLiteral("Unable to get pointer to one of the D objects  CCCompile::CCCompile")));
}

}  // namespace
