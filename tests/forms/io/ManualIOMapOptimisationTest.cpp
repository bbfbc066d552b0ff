/*
 * Drives the dialog that reorders I/O cards and changes their types, together with the smaller
 * dialog that picks a card's variant. A test builds a card layout in CDInputsOutputs, names some
 * lines, opens the dialog and moves or changes cards. Those steps touch working copies; OK puts
 * the result into the I/O object, Cancel drops it. The checks compare list rows, working card
 * types, line objects and the saved text of the section. The layout and the names have to be there
 * before the dialog is opened.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "datamodel/SdeSa.h"
#include "facilities/InputsOutputs.h"
#include "forms/FormTestSupport.h"
#include "forms/io/ManualBoardVariant.h"
#include "forms/io/ManualIOMapOptimisation.h"
#include "foundation/TextLineFile.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// The manual I/O map optimisation dialog and its board variant dialog: the
// card list, moves and variant changes on the working copies, and what OK
// and Cancel leave in the configuration.
namespace {

using Dialog = CVManualIOMapOptimisation;
// Short names so that a layout reads as a list of cards. In the layouts below a 24/16 takes five
// ports, a 24/4 four, a 24/0 three and a free position one.
constexpr std::uint32_t k24_4 = CCardInfo::kSerial24_4;
constexpr std::uint32_t k24_16 = CCardInfo::kSerial24_16;
constexpr std::uint32_t kBackplane = CCardInfo::kBackplane16_0;
constexpr std::uint32_t k24_0 = CCardInfo::kSerial24_0;
constexpr std::uint32_t kSde = CCardInfo::kExternalSde32_0;
constexpr std::uint32_t kFree = CCardInfo::kUnused;

// A file in memory that keeps what a data object saves.
class SavedText : public TextLineFile {
 public:
  // There is nothing to read: this object is only written to, and the text pieces are joined in
  // the order they arrive.
  bool ReadString(QString&) override { return false; }
  void WriteString(const QString& text) override { written += text; }
  bool AtEndOfFile() const override { return true; }
  QString written;
};

// Gives the whole saved section as one text, so a test can tell by a plain comparison whether
// anything that is saved has changed.
QString SectionText(CDConfigItem& item) {
  SavedText file;
  item.Save(file);
  return file.written;
}

QString LineText(CDInOut& line) {
  SavedText file;
  line.Save(file);
  return file.written;
}

// Returns the first line that starts with the key, or an empty string. Keys should end with their
// colon, since "IOLine2" without it would also match "IOLine25:".
QString SectionLine(const QString& section, const QString& key) {
  for (const QString& line : section.split(u'\n'))
    if (line.startsWith(key)) return line;
  return {};
}

// A new QSettings object per call still reaches the same stored values, so what the dialog writes
// can be read back here.
QSettings Profile() { return QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn")); }
const QString kColWidthKey = QStringLiteral("ManualIOMapOptimisation Settings/ColWidth");

// Owns the dialog under test and clears the stored column widths before and after a test, so that
// one test's dragged columns cannot reach the next.
class ManualIOMapOptimisationTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    Profile().remove(QStringLiteral("ManualIOMapOptimisation Settings"));
    general_->SetConHardware(QStringLiteral("Vimbo"));
  }
  void TearDown() override {
    // The dialog is destroyed before the I/O object whose lines it may still refer to. Deleting
    // the instances lets the next test start without an I/O object, which one test here depends
    // on.
    dialog_.reset();
    Profile().remove(QStringLiteral("ManualIOMapOptimisation Settings"));
    CDInputsOutputs::DeleteInstance();
    CDSdeSa::DeleteInstance();
    ConfigurationTest::TearDown();
  }
  // The I/O object with exactly these cards, the port table built from them.
  CDInputsOutputs& MakeLayout(std::initializer_list<std::uint32_t> types) {
    // GetInstance creates the object if there is none. The old cards go first, and the port table
    // is built last because it depends on the complete card list.
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    io.m_cards.RemoveAll();
    for (std::uint32_t type : types) {
      CCardInfo card;
      card.m_type = type;
      io.m_cards.Add(card);
    }
    io.BuildPortTable(0);
    return io;
  }
  // "Serial IO 24/4", "Port Unused 0/0", "Serial IO 24/0": ports 0-3, 4, 5-7.
  CDInputsOutputs& MakeSmallLayout() { return MakeLayout({k24_4, kFree, k24_0}); }
  static CDInOut& Name(int line, const char* name) {
    CDInOut& io = *CDInputsOutputs::GetPointer()->GetIOLine(line);
    EXPECT_TRUE(io.SetName(QString::fromLatin1(name)));
    return io;
  }
  // A second call replaces the earlier dialog, and the new one starts from the configuration as it
  // is by then.
  Dialog& Open() {
    dialog_ = std::make_unique<Dialog>();
    dialog_->show();
    return *dialog_;
  }
  QTreeWidget& List() { return *ControlId::Find<QTreeWidget>(dialog_.get(), Dialog::kCardListId); }
  QPushButton& Button(int id) { return *ControlId::Find<QPushButton>(dialog_.get(), id); }
  // A row that does not exist gives an empty list, which then fails the comparison instead of
  // crashing.
  QStringList Row(int row) {
    QStringList texts;
    QTreeWidgetItem* item = List().topLevelItem(row);
    if (!item) return texts;
    for (int column = 0; column < Dialog::kColumns; ++column) texts.append(item->text(column));
    return texts;
  }
  QStringList Column(int column) {
    QStringList texts;
    for (int row = 0; row < List().topLevelItemCount(); ++row)
      texts.append(List().topLevelItem(row)->text(column));
    return texts;
  }
  // Reads the dialog's own copy of the cards, not the configuration, and so shows changes before
  // OK.
  std::vector<std::uint32_t> WorkingTypes() const {
    std::vector<std::uint32_t> types;
    for (const CCardInfo& card : dialog_->WorkingCards().Cards()) types.push_back(card.m_type);
    return types;
  }
  // Runs the steps on the board variant dialog once the Modify button opens it.
  static void WhenVariantDialogShows(std::function<void(CVManualBoardVariant&)> steps,
                                     bool* shown = nullptr) {
    // The timer fires once an event loop runs, which is the one of the variant dialog while it is
    // open. The steps are captured by copy because this function has returned by then; the flag
    // behind shown has to live until the timer has fired.
    QTimer::singleShot(0, [steps, shown] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<CVManualBoardVariant*>(window);
        if (!dialog || !dialog->isVisible()) continue;
        if (shown) *shown = true;
        steps(*dialog);
        // A dialog that the steps left open is closed here, since the call that opened it would
        // otherwise not return.
        if (dialog->isVisible()) dialog->reject();
        return;
      }
    });
  }
  // Looks the variant up by its text and confirms it. If the text is not offered, the ASSERT
  // leaves before OnOK and the waiting helper rejects the dialog.
  static void ChooseVariant(CVManualBoardVariant& dialog, const QString& text) {
    auto* list = ControlId::Find<QComboBox>(&dialog, CVManualBoardVariant::kVariantListId);
    const int row = list->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    list->setCurrentIndex(row);
    dialog.OnOK();
  }
  // Selects the row and changes its card to the type named, through the board variant dialog.
  void ChangeVariant(int row, const QString& text) {
    // The steps are queued before OnModifyBoardVariant, because that call returns only after the
    // variant dialog has closed. The check of shown catches the case where it did not open at all.
    dialog_->SelectRow(row);
    bool shown = false;
    WhenVariantDialogShows([text](CVManualBoardVariant& dialog) { ChooseVariant(dialog, text); }, &shown);
    dialog_->OnModifyBoardVariant();
    EXPECT_TRUE(shown);
  }

  std::unique_ptr<Dialog> dialog_;
};

TEST_F(ManualIOMapOptimisationTest, OpeningListsEveryCardPositionWithItsPortsAddressAndUsedLines) {
  CDInputsOutputs& io = MakeSmallLayout();
  Name(3, "Det A").SetUsage(1, 0);
  Name(25, "Out B");  // the output port of the first card
  Name(41, "Det C");  // the first input port of the last card
  Open();
  ASSERT_EQ(List().topLevelItemCount(), 3);
  EXPECT_EQ(Row(0), QStringList({"Serial IO 24/4", "0 - 3", "1", "Inputs:1 / Outputs:1"}));
  EXPECT_EQ(Row(1), QStringList({"Port Unused 0/0", "4 - 4", "", "Port Unused"}));
  EXPECT_EQ(Row(2), QStringList({"Serial IO 24/0", "5 - 7", "2", "Inputs:1 / Outputs:0"}));
  QStringList titles;
  for (int column = 0; column < Dialog::kColumns; ++column) titles.append(List().headerItem()->text(column));
  EXPECT_EQ(titles, QStringList({"Card Type", "Ports In Use", "Card Address", "# Lines Used"}));
  const int defaults[] = {135, 80, 90, 140};
  for (int column = 0; column < Dialog::kColumns; ++column)
    EXPECT_EQ(List().columnWidth(column), defaults[column]) << column;
  // The configuration's own cards remember where they stood.
  EXPECT_EQ(io.m_cards.GetAt(0).GetPrevIdx(), 0);
  // A free position has no place to remember, so it holds -1.
  EXPECT_EQ(io.m_cards.GetAt(1).GetPrevIdx(), -1);
  EXPECT_EQ(io.m_cards.GetAt(2).GetPrevIdx(), 2);
  ASSERT_NE(dialog_->WorkingLines(), nullptr);
  // The working lines go beyond the cards: the 8 ports of this layout make up just 64 of the 248
  // lines.
  EXPECT_EQ(dialog_->WorkingLines()->size(), 248u);
  EXPECT_EQ(List().selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(List().selectionBehavior(), QAbstractItemView::SelectRows);
}

// Reading stops at the first piece that is not a valid width, and the columns from there on keep
// what they had. In "50,x,70" the 70 is therefore not reached. Blanks and a plus sign before a
// number are accepted; a negative or overflowing number is not, and a fifth one is ignored.
TEST_F(ManualIOMapOptimisationTest, ColumnWidthTextIsReadAsFarAsItGoes) {
  const struct {
    const char* text;
    int read;
    std::array<int, 4> widths;
  } cases[] = {
      {"100,60,70,200", 4, {100, 60, 70, 200}},
      {"100,60", 2, {100, 60, 90, 140}},
      {"100, 60,+70", 3, {100, 60, 70, 140}},
      {"100 ,60", 1, {100, 80, 90, 140}},  // the comma must follow the number
      {"1,2,3,4,5", 4, {1, 2, 3, 4}},
      {"abc", 0, {135, 80, 90, 140}},
      {"-5,60", 0, {135, 80, 90, 140}},
      {"99999999999,60", 0, {135, 80, 90, 140}},
      {"50,x,70", 1, {50, 80, 90, 140}},
  };
  for (const auto& c : cases) {
    std::array<int, 4> widths = {135, 80, 90, 140};
    EXPECT_EQ(ReadColumnWidthText(QString::fromLatin1(c.text), widths), c.read) << c.text;
    EXPECT_EQ(widths, c.widths) << c.text;
  }
}

// The profile names two widths, so the last two columns keep their defaults 90 and 140. What is
// saved has four numbers again, and the second opening starts from the 222 that Cancel saved.
TEST_F(ManualIOMapOptimisationTest, ColumnWidthsComeFromTheProfileAndDraggedWidthsAreSavedByOkAndCancel) {
  MakeSmallLayout();
  Profile().setValue(kColWidthKey, QStringLiteral("100,60"));
  Open();
  const int read[] = {100, 60, 90, 140};
  for (int column = 0; column < Dialog::kColumns; ++column)
    EXPECT_EQ(List().columnWidth(column), read[column]);
  List().header()->resizeSection(0, 222);
  dialog_->OnCancel();
  EXPECT_EQ(Profile().value(kColWidthKey).toString(), QStringLiteral("222,60,90,140"));

  Open();
  EXPECT_EQ(List().columnWidth(0), 222);
  List().header()->resizeSection(3, 77);
  dialog_->OnOK();
  EXPECT_EQ(Profile().value(kColWidthKey).toString(), QStringLiteral("222,60,90,77"));
}

// Row -1 stands for no selection. The first row cannot go up and the last cannot go down, while
// Modify needs a selected row only.
TEST_F(ManualIOMapOptimisationTest, ButtonsFollowTheSelectedRow) {
  MakeSmallLayout();
  Open();
  const struct {
    int row;
    bool up, down, modify;
  } cases[] = {
      {-1, false, false, false}, {0, false, true, true}, {1, true, true, true}, {2, true, false, true}};
  for (const auto& c : cases) {
    dialog_->SelectRow(c.row);
    dialog_->UpdateButtonStates();
    EXPECT_EQ(Button(Dialog::kMoveUpId).isEnabled(), c.up) << c.row;
    EXPECT_EQ(Button(Dialog::kMoveDownId).isEnabled(), c.down) << c.row;
    EXPECT_EQ(Button(Dialog::kModifyId).isEnabled(), c.modify) << c.row;
  }
}

// A variant is offered if it fits into the card's own ports plus the free positions directly
// behind it. A 24/4 with one free position has 4 + 1 = 5 ports, enough for a 24/16; two free
// positions hold a backplane but not a 24/0, which needs three. The backplane is offered for a
// free position or a backplane, not for a serial card, even with room. An external SDE/SA unit and
// a card carrying the free-standing OTU offer just themselves.
TEST_F(ManualIOMapOptimisationTest, VariantsOfferedDependOnTheCardAndTheFreePositionsAfterIt) {
  const struct {
    const char* name;
    std::vector<std::uint32_t> layout;
    int index;
    bool utcCardWithFreestandingOtu;
    QStringList offered;  // in list order
    const char* selected;
  } cases[] = {
      {"24/4 before one free position",
       {k24_4, kFree, k24_0},
       0,
       false,
       {"Port Unused 0/0", "Serial IO 24/0", "Serial IO 24/16", "Serial IO 24/4"},
       "Serial IO 24/4"},
      {"24/4 before a card",
       {k24_4, k24_0},
       0,
       false,
       {"Port Unused 0/0", "Serial IO 24/0", "Serial IO 24/4"},
       "Serial IO 24/4"},
      {"free position followed by four more",
       {k24_4, kFree, kFree, kFree, kFree, kFree},
       1,
       false,
       {"Intelligent Backplane 16/0", "Port Unused 0/0", "Serial IO 24/0", "Serial IO 24/16",
        "Serial IO 24/4"},
       "Port Unused 0/0"},
      {"free position followed by one more",
       {kFree, kFree, k24_4},
       0,
       false,
       {"Intelligent Backplane 16/0", "Port Unused 0/0"},
       "Port Unused 0/0"},
      {"free position before a card", {kFree, k24_4}, 0, false, {"Port Unused 0/0"}, "Port Unused 0/0"},
      {"24/0 before one free position",
       {k24_0, kFree, k24_4},
       0,
       false,
       {"Port Unused 0/0", "Serial IO 24/0", "Serial IO 24/4"},
       "Serial IO 24/0"},
      {"24/0 before two free positions",
       {k24_0, kFree, kFree},
       0,
       false,
       {"Port Unused 0/0", "Serial IO 24/0", "Serial IO 24/16", "Serial IO 24/4"},
       "Serial IO 24/0"},
      {"24/16",
       {k24_16, k24_4},
       0,
       false,
       {"Port Unused 0/0", "Serial IO 24/0", "Serial IO 24/16", "Serial IO 24/4"},
       "Serial IO 24/16"},
      {"24/16 carrying the free-standing OTU",
       {k24_16, kFree},
       0,
       true,
       {"Serial IO 24/16 (UTC)"},
       "Serial IO 24/16 (UTC)"},
      {"backplane",
       {kBackplane, kFree, kFree},
       0,
       false,
       {"Intelligent Backplane 16/0", "Port Unused 0/0"},
       "Intelligent Backplane 16/0"},
      {"external SDE/SA unit",
       {kSde, kFree, kFree, kFree, kFree, kFree},
       0,
       false,
       {"External SDE/SA 32/0"},
       "External SDE/SA 32/0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CCardIOConfig cards;
    for (std::uint32_t type : c.layout) {
      CCardInfo card;
      card.m_type = type;
      card.m_utc = c.utcCardWithFreestandingOtu ? 1 : 0;
      cards.Add(card);
    }
    site_->SetUTCReqd(c.utcCardWithFreestandingOtu ? 1 : 0);
    site_->SetFreestandingOTUReqd(c.utcCardWithFreestandingOtu ? 1 : 0);
    CVManualBoardVariant dialog;
    // Index and list are given before the dialog is shown, since the offer is worked out from
    // both.
    dialog.SetCardIndex(c.index);
    dialog.SetCardList(&cards);
    dialog.show();
    auto* list = ControlId::Find<QComboBox>(&dialog, CVManualBoardVariant::kVariantListId);
    QStringList offered;
    for (int row = 0; row < list->count(); ++row) offered.append(list->itemText(row));
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(list->currentText(), QString::fromLatin1(c.selected));
    // An entry carries its card type as data, so the selected one has to match the card in the
    // layout.
    EXPECT_EQ(list->currentData().toUInt(), c.layout[c.index]);
  }
  // The UTC flag alone, or the site's UTC without a free-standing OTU, keeps the choice.
  CCardIOConfig cards;
  CCardInfo utcCard;
  utcCard.m_type = k24_16;
  utcCard.m_utc = 1;
  cards.Add(utcCard);
  site_->SetUTCReqd(1);
  site_->SetFreestandingOTUReqd(0);
  CVManualBoardVariant dialog;
  dialog.SetCardIndex(0);
  dialog.SetCardList(&cards);
  EXPECT_TRUE(dialog.OnInitDialog());
  EXPECT_EQ(ControlId::Find<QComboBox>(&dialog, CVManualBoardVariant::kVariantListId)->count(), 4);
}

// Without a card to work on, OnInitDialog returns false and the list stays empty. OK then has no
// variant to take, so it shows 42073 and leaves the dialog open and the cards unchanged.
TEST_F(ManualIOMapOptimisationTest, BoardVariantOkWithNothingSelectedWarnsAndStaysOpen) {
  CCardIOConfig cards;
  cards.Add(CCardInfo());
  const struct {
    const char* name;
    CCardIOConfig* list;
    int index;
  } cases[] = {
      {"no card list", nullptr, 0}, {"no card index", &cards, -1}, {"index past the list", &cards, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ui().ClearRecord();
    CVManualBoardVariant dialog;
    dialog.SetCardIndex(c.index);
    dialog.SetCardList(c.list);
    EXPECT_FALSE(dialog.OnInitDialog());
    dialog.show();
    EXPECT_EQ(ControlId::Find<QComboBox>(&dialog, CVManualBoardVariant::kVariantListId)->count(), 0);
    dialog.OnOK();
    EXPECT_TRUE(Ui().WasShown(42073));
    EXPECT_EQ(Ui().Messages().back().text, QStringLiteral("Please select a card variant to continue."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(cards.GetAt(0).m_type, kFree);
}

TEST_F(ManualIOMapOptimisationTest, AWiderCardAbsorbsTheFreePositionAndAFreedCardLeavesFreePositions) {
  MakeSmallLayout();
  Open();
  // The 24/16 needs port 4 as well, so the free position vanishes from the list and the last card
  // keeps its ports 5 to 7.
  ChangeVariant(0, QStringLiteral("Serial IO 24/16"));
  EXPECT_EQ(WorkingTypes(), std::vector<std::uint32_t>({k24_16, k24_0}));
  ASSERT_EQ(List().topLevelItemCount(), 2);
  EXPECT_EQ(Row(0), QStringList({"Serial IO 24/16", "0 - 4", "1", "Inputs:0 / Outputs:0"}));
  EXPECT_EQ(Row(1), QStringList({"Serial IO 24/0", "5 - 7", "2", "Inputs:0 / Outputs:0"}));

  MakeSmallLayout();
  Open();
  // The 24/0 held three ports, and they come back as three single free positions behind the one
  // that was there.
  ChangeVariant(2, QStringLiteral("Port Unused 0/0"));
  EXPECT_EQ(WorkingTypes(), std::vector<std::uint32_t>({k24_4, kFree, kFree, kFree, kFree}));
  EXPECT_EQ(Column(1), QStringList({"0 - 3", "4 - 4", "5 - 5", "6 - 6", "7 - 7"}));
  EXPECT_EQ(Column(3), QStringList({"Inputs:0 / Outputs:0", "Port Unused", "Port Unused", "Port Unused",
                                    "Port Unused"}));
}

// The used line is bit 2 of port 5, on the last card. It bars a change of type with message 42079,
// but not a move, and its count has to travel with the card.
TEST_F(ManualIOMapOptimisationTest, ACardWithUsedLinesKeepsItsTypeButMovesWithItsLineCount) {
  MakeSmallLayout();
  Name(42, "Det C");
  Open();
  dialog_->SelectRow(2);
  bool shown = false;
  WhenVariantDialogShows([](CVManualBoardVariant&) {}, &shown);
  dialog_->OnModifyBoardVariant();
  // No dialog ran an event loop, so the queued timer is still waiting. It is run off here, while
  // the local flag it points to still exists.
  QApplication::processEvents();
  EXPECT_FALSE(shown);
  EXPECT_TRUE(Ui().WasShown(42079));
  EXPECT_EQ(WorkingTypes(), std::vector<std::uint32_t>({k24_4, kFree, k24_0}));

  const QString used = QStringLiteral("Inputs:1 / Outputs:0");
  const struct {
    bool up;
    int row;  // where the card is afterwards
  } moves[] = {{true, 1}, {true, 0}, {false, 1}, {false, 2}, {true, 1}};
  for (const auto& move : moves) {
    if (move.up)
      dialog_->OnMoveUp();
    else
      dialog_->OnMoveDown();
    EXPECT_EQ(dialog_->SelectedRow(), move.row);
    EXPECT_EQ(Row(move.row)[0], QStringLiteral("Serial IO 24/0"));
    EXPECT_EQ(Row(move.row)[3], used) << move.row;
    // The first port of the card's new row leads to the line again, whatever row it has reached:
    // bit 2 of that port must still be Det C.
    EXPECT_EQ((*dialog_->WorkingLines())[dialog_->WorkingCards().GetFirstPort(move.row) * 8 + 2]->GetName(),
              QStringLiteral("Det C"));
  }
  EXPECT_EQ(Column(1), QStringList({"0 - 3", "4 - 6", "7 - 7"}));
  EXPECT_EQ(Column(2), QStringList({"1", "2", ""}));
}

// The first position is fixed on one ELV model whatever the CPU I/O setting here, and on another
// model and its ELV form when CPU I/O is on. The last two cases show that neither that model
// without CPU I/O nor CPU I/O on other hardware is enough.
TEST_F(ManualIOMapOptimisationTest, TheFirstCardStaysOnAKelmoElvAndOnAPelkoWithCpuIo) {
  const struct {
    const char* hardware;
    std::uint8_t cpuIo;
    int warning;  // 0: the first card may change
  } cases[] = {
      {"Kelmo ELV", 0, 40672}, {"Pelko", 1, 42373}, {"Pelko ELV", 1, 42373}, {"Pelko", 0, 0}, {"Vimbo", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hardware);
    // Starts with a new I/O object, so that it is created under the hardware of this case.
    CDInputsOutputs::DeleteInstance();
    general_->SetConHardware(QString::fromLatin1(c.hardware));
    general_->SetCpuIo(c.cpuIo);
    MakeSmallLayout();
    Open();
    // Both are copies taken before the attempts; comparing the line pointers also shows a change
    // in their order.
    const std::vector<CDInOut*> lines = *dialog_->WorkingLines();
    const std::vector<std::uint32_t> types = WorkingTypes();
    // Three ways to disturb the first position: moving the second row into it, moving the first
    // row away, and changing its variant.
    const std::function<void()> attempts[] = {
        [this] {
          dialog_->SelectRow(1);
          dialog_->OnMoveUp();
        },
        [this] {
          dialog_->SelectRow(0);
          dialog_->OnMoveDown();
        },
        [this] {
          dialog_->SelectRow(0);
          dialog_->OnModifyBoardVariant();
        },
    };
    // Without a warning the third attempt is left out, because it would open the variant dialog
    // with nothing queued to close it.
    for (int attempt = 0; attempt < (c.warning != 0 ? 3 : 2); ++attempt) {
      Ui().ClearRecord();
      attempts[attempt]();
      if (c.warning != 0) {
        EXPECT_EQ(Ui().CountShown(c.warning), 1) << attempt;
        EXPECT_EQ(Ui().Messages().back().icon, MessageIcon::Warning);
        EXPECT_EQ(WorkingTypes(), types) << attempt;
        EXPECT_EQ(*dialog_->WorkingLines(), lines) << attempt;
      } else {
        EXPECT_TRUE(Ui().Messages().empty()) << attempt;
        EXPECT_NE(WorkingTypes(), types) << attempt;
        // back again
        dialog_->SelectRow(attempt == 0 ? 0 : 1);
        // Undoes the attempt: after the first one the moved card is in row 0 and goes down again,
        // after the second it is in row 1 and goes up.
        if (attempt == 0)
          dialog_->OnMoveDown();
        else
          dialog_->OnMoveUp();
        EXPECT_EQ(*dialog_->WorkingLines(), lines);
      }
    }
  }
  const QString kelmo = LoadText(40672);
  EXPECT_EQ(kelmo,
            QStringLiteral(
                "It is not possible to change the variant of the first card on a Kelmo ELV controller."));
}

TEST_F(ManualIOMapOptimisationTest, OkAfterASwapPutsEverySignalOnItsCardsNewLines) {
  CDInputsOutputs& io = MakeSmallLayout();
  Name(2, "Det A").SetUsage(1, 0);
  io.GetIOLine(2)->SetInv(1);
  Name(25, "Out B").SetUsage(5, 3);
  Name(41, "Det C").SetRequired(1);
  std::map<int, int> moved = {{2, 10}, {25, 33}, {41, 41}};  // the first card goes behind the free position
  // The pointers show that the line objects themselves are moved, the copies what they held
  // before.
  std::map<int, CDInOut*> objects;
  std::map<int, CDInOut> before;
  for (const auto& [from, to] : moved) {
    objects[from] = io.GetIOLine(from);
    before.emplace(from, *io.GetIOLine(from));
  }
  const int lineCount = io.GetNumIOLines();
  Open();
  dialog_->SelectRow(0);
  dialog_->OnMoveDown();
  EXPECT_EQ(Column(0), QStringList({"Port Unused 0/0", "Serial IO 24/4", "Serial IO 24/0"}));
  EXPECT_EQ(Column(1), QStringList({"0 - 0", "1 - 4", "5 - 7"}));
  dialog_->OnOK();
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);

  ASSERT_EQ(io.GetNumIOLines(), lineCount);
  const QString section = SectionText(io);
  for (const auto& [from, to] : moved) {
    SCOPED_TRACE(from);
    EXPECT_EQ(io.GetIOLine(to), objects[from]) << "the same line object";
    CDInOut expected = before.at(from);
    expected.SetPort(static_cast<std::uint8_t>(to / 8));
    expected.SetBit(static_cast<std::uint8_t>(to % 8));
    expected.SetBitMask(static_cast<std::uint8_t>(1u << (to % 8)));
    EXPECT_EQ(LineText(*io.GetIOLine(to)), LineText(expected));
    EXPECT_EQ(SectionLine(section, QStringLiteral("IOLine%1:").arg(to)),
              QStringLiteral("IOLine%1:").arg(to) + LineText(expected));
  }
  EXPECT_TRUE(io.GetIOLine(2)->GetName().isEmpty()) << "the free position's line came to the front";
  EXPECT_EQ(SectionLine(section, QStringLiteral("IOCardData:")),
            QStringLiteral("IOCardData:3,255,0,0,0,0,0,3,0,0,"));
}

TEST_F(ManualIOMapOptimisationTest, OkAfterAWiderFirstCardSavesTheNewLayoutAndItsOutputLines) {
  CDInputsOutputs& io = MakeSmallLayout();
  EXPECT_FALSE(io.GetIOLine(28)->IsAvailable());
  EXPECT_FALSE(io.GetIOLine(32)->IsType('O'));
  Open();
  ChangeVariant(0, QStringLiteral("Serial IO 24/16"));
  EXPECT_EQ(io.m_cards.GetSize(), 3) << "nothing changes before OK";
  dialog_->OnOK();
  EXPECT_TRUE(SectionLine(SectionText(io), QStringLiteral("IOCardData:"))
                  .startsWith(QStringLiteral("IOCardData:2,")));
  for (int line = 28; line <= 39; ++line) {
    EXPECT_TRUE(io.GetIOLine(line)->IsType('O')) << line;
    EXPECT_TRUE(io.GetIOLine(line)->IsAvailable()) << line;
  }
  EXPECT_EQ(io.GetIOLine(39)->GetPort(), 4);
  EXPECT_TRUE(io.GetIOLine(40)->IsType('I'));
}

// Two moves take the 24/4 behind the 24/0, and the backplane then absorbs both free positions at
// the end. After Cancel the saved text must be the same and the line objects must still stand in
// their old order.
TEST_F(ManualIOMapOptimisationTest, CancelAfterMovesAndVariantChangesLeavesTheSectionAsItWas) {
  CDInputsOutputs& io = MakeLayout({k24_4, kFree, k24_0, kFree, kFree});
  Name(2, "Det A").SetUsage(1, 0);
  Name(25, "Out B");
  Name(41, "Det C");
  const QString section = SectionText(io);
  std::vector<CDInOut*> lines;
  for (const auto& line : io.m_lines) lines.push_back(line.get());
  Open();
  dialog_->SelectRow(0);
  dialog_->OnMoveDown();
  dialog_->OnMoveDown();
  ChangeVariant(3, QStringLiteral("Intelligent Backplane 16/0"));
  ASSERT_EQ(WorkingTypes(), std::vector<std::uint32_t>({kFree, k24_0, k24_4, kBackplane}));
  dialog_->OnCancel();
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_EQ(dialog_->WorkingLines(), nullptr);
  EXPECT_EQ(SectionText(io), section);
  for (std::size_t n = 0; n < lines.size(); ++n) EXPECT_EQ(io.m_lines[n].get(), lines[n]) << n;
}

// Nothing here calls GetInstance, so GetPointer is null. The dialog has to bear a selection,
// Modify and OK without a message and without creating the I/O object.
TEST_F(ManualIOMapOptimisationTest, WithoutTheIOObjectTheListIsEmptyAndOkInstallsNothing) {
  Open();
  EXPECT_EQ(List().topLevelItemCount(), 0);
  EXPECT_EQ(dialog_->WorkingLines(), nullptr);
  dialog_->SelectRow(0);
  dialog_->OnModifyBoardVariant();
  dialog_->OnOK();
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(CDInputsOutputs::GetPointer(), nullptr);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(ManualIOMapOptimisationTest, DoModalAnswersOkOrCancel) {
  MakeSmallLayout();
  for (const bool ok : {true, false}) {
    Dialog dialog;
    // The click is queued first, because DoModal does not return until a button has closed the
    // dialog.
    QTimer::singleShot(0, [&dialog, ok] {
      ControlId::Find<QPushButton>(&dialog, ok ? Dialog::kOkId : Dialog::kCancelId)->click();
    });
    EXPECT_EQ(dialog.DoModal(), ok ? Dialog::kIdOk : Dialog::kIdCancel);
  }
}

TEST_F(ManualIOMapOptimisationTest, Screenshots) {
  const QString path = ScreenshotPath(QStringLiteral("manual-io-map-optimisation.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  site_->SetUTCReqd(1);
  site_->SetFreestandingOTUReqd(1);
  CDInputsOutputs& io = MakeLayout({k24_16, k24_4, kFree, k24_0, kBackplane, kFree, kFree});
  // MakeLayout has already built the port table without the UTC flag, so it is built again once
  // the flag is set.
  io.m_cards.ElementAt(0).m_utc = 1;
  io.BuildPortTable(0);
  Name(2, "Det A");
  Name(26, "Out B");
  Name(45, "Det C");
  Open();
  dialog_->SelectRow(1);
  dialog_->UpdateButtonStates();
  QApplication::processEvents();
  ASSERT_TRUE(dialog_->grab().save(path));

  CVManualBoardVariant variant;
  variant.SetCardIndex(1);
  // The variant dialog takes a pointer to a list, so it gets a copy that is separate from the open
  // dialog's cards.
  CCardIOConfig cards = dialog_->WorkingCards();
  variant.SetCardList(&cards);
  variant.show();
  QApplication::processEvents();
  ASSERT_TRUE(variant.grab().save(ScreenshotPath(QStringLiteral("board-variant.png"))));
}

}  // namespace
