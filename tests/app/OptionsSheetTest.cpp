/*
 * Drives the options sheet page by page and compares three places: the page's controls, the shared
 * CDToolOptions object and the stored profile. The fixture writes known options first, and a case
 * opens a sheet, fills controls by id and then leaves the page, applies, confirms or cancels.
 * Leaving a page already takes its values and can be refused, which is why many cases switch pages
 * instead of pressing OK. The three places can differ on purpose: a controller port that fails to
 * open is in use but not stored. Messages, file choices and serial devices are scripted, so no
 * person or real port is needed.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestSupport.h"
#include "app/COCommsPage.h"
#include "app/COControllerPage.h"
#include "app/CODirectoriesPage.h"
#include "app/COProgrammerPage.h"
#include "app/COToolOptions.h"
#include "app/CommandIds.h"
#include "forms/framework/ControlId.h"
#include "foundation/DebugFlags.h"
#include "foundation/ToolOptions.h"
#include "link/CPSerialPort.h"
#include "link/SerialPortDevices.h"
#include "linksim/PseudoTerminal.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

// The positions of the pages in the sheet, as SetActivePage and Page take them.
enum : int { kDirectories = 0, kComms = 1, kProgrammer = 2, kController = 3 };

// Options with folders of the test's own, written to the profile as the program would have them.
class OptionsSheetTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    DebugFlags::Set(0);
    // One options object serves the whole process, so each value a case relies on is set again
    // here.
    options_ = CDToolOptions::GetInstance();
    options_->SetWorkingPath(folder_.path() + QStringLiteral("/"));
    options_->SetDataPath(folder_.path() + QStringLiteral("/"));
    options_->SetArchivePath(folder_.path() + QStringLiteral("/"));
    options_->SetProgrammerType(0);
    options_->SetControllerComPort(2);
    // Empty manufacturer, device and client path leave the USB programmer incomplete until a case
    // fills it in.
    options_->SetDPPromManuf(QString());
    options_->SetDPPromType(QString());
    options_->SetDPClientPath(QString());
    // Save returns false when all went well. Saving now makes the profile agree with the object,
    // so a later difference comes from the case.
    ASSERT_FALSE(options_->Save());
  }
  void TearDown() override {
    SerialPortDevices::ForgetAll();
    // A runner may refer to variables of the case that set it, so it must not outlast that case.
    COToolOptions::SetRunner({});
    DebugFlags::Set(0);
    ShellTest::TearDown();
  }
  // Finds a control by its id and type. An ASSERT cannot be used in a function that returns a
  // value, so a missing control is reported with its id and null is still returned.
  template <typename T = QLineEdit>
  static T* Control(QWidget* page, int id) {
    T* control = ControlId::Find<T>(page, id);
    EXPECT_NE(control, nullptr) << id;
    return control;
  }
  // Reads through a new settings object, so it shows what was stored and not what the options
  // object holds in memory.
  static QVariant Stored(const char* key) { return Profile().value(QStringLiteral("ToolOptions/") + key); }
  // Delivers the event directly, before the call returns. The held buttons are those down after
  // the event: a press includes its own button and a release does not.
  static void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF at(3, 3);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  // Right button down, then a left double-click while it is held.
  static void RevealHiddenFields(QWidget* page) {
    // The right button is never released here, so the hidden fields stay visible after the call
    // until a case sends that release.
    SendMouse(page, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    SendMouse(page, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    SendMouse(page, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton);
    // Qt sends a double-click event in place of the second press, which is why a full press and
    // release come before it.
    SendMouse(page, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    SendMouse(page, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton);
  }
  // The string ids in the order shown, so a comparison covers both which messages came and their
  // sequence.
  static std::vector<int> ShownIds() {
    std::vector<int> ids;
    for (const MessageRequest& message : Ui().Messages()) ids.push_back(message.stringId);
    return ids;
  }

  QTemporaryDir folder_;
  CDToolOptions* options_ = nullptr;
};

TEST_F(OptionsSheetTest, HasItsFourPagesInOrder) {
  COToolOptions sheet;
  EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Property Sheet"));
  const QStringList captions = {"Directories", "PROM Programmer Communications", "PROM Programmer Setup",
                                "Controller Communications"};
  const int templates[] = {105, 136, 142, 218};
  ASSERT_EQ(sheet.PageCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sheet.Page(i)->Caption(), captions[i]);
    EXPECT_EQ(ControlId::TemplateOf(sheet.Page(i)), templates[i]);
  }
  // The sheet opens on its first page, so that page alone needs no visit before its controls hold
  // values.
  EXPECT_TRUE(sheet.Page(kDirectories)->IsInitialised());
  EXPECT_FALSE(sheet.Page(kController)->IsInitialised()) << "a page is set up when first shown";
}

TEST_F(OptionsSheetTest, InvalidFoldersAreReportedInOrderAndKeepTheSheetOpenOnTheDataField) {
  const QString archive = options_->GetArchivePath();
  const QString data = options_->GetDataPath();
  COToolOptions sheet;
  QWidget* page = sheet.Directories();
  Control(page, CODirectoriesPage::kArchiveFolder)->setText(QStringLiteral("/no/such/archive"));
  // The field is disabled until the hidden fields are shown, but its text is checked all the same.
  Control(page, CODirectoriesPage::kWorkingFolder)->setText(QStringLiteral("/no/such/working/"));
  Control(page, CODirectoriesPage::kDataFolder)->setText(folder_.filePath(QStringLiteral("missing")));
  EXPECT_FALSE(sheet.PressOk());
  // Archive, working and data folder in turn. The check does not stop at the first failure.
  EXPECT_EQ(ShownIds(), (std::vector<int>{40272, 40531, 40561}));
  EXPECT_EQ(sheet.result(), 0) << "still open";
  // The data folder is the last to fail and keeps the focus.
  EXPECT_EQ(sheet.focusWidget(), Control(page, CODirectoriesPage::kDataFolder));
  EXPECT_EQ(Control(page, CODirectoriesPage::kArchiveFolder)->text(), archive) << "reset from the options";
  EXPECT_EQ(Control(page, CODirectoriesPage::kDataFolder)->text(), data);
  EXPECT_EQ(options_->GetArchivePath(), archive);
}

TEST_F(OptionsSheetTest, AValidFolderIsStoredEvenWhenAnotherFails) {
  QTemporaryDir other;
  struct Case {
    QString archiveText;
    bool valid;
  };
  // A final slash is optional and the root folder is accepted. An empty text fails, and so does a
  // path that exists but is a file.
  const Case cases[] = {
      {other.path() + QStringLiteral("/"), true},
      {other.path(), true},
      {QStringLiteral("/"), true},
      {QString(), false},
      {other.filePath(QStringLiteral("file.txt")), false},
  };
  // The table above holds only the path, so it is enough that the file exists before the loop
  // starts.
  QFile file(other.filePath(QStringLiteral("file.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archiveText.toStdString());
    Ui().ClearRecord();
    // The options object outlives each sheet. Without this the folder stored by one row would be
    // the starting value of the next.
    options_->SetArchivePath(folder_.path());
    COToolOptions sheet;
    Control(sheet.Directories(), CODirectoriesPage::kArchiveFolder)->setText(c.archiveText);
    // The data folder fails in every row, so Apply returns false throughout and the archive folder
    // is judged on its own.
    Control(sheet.Directories(), CODirectoriesPage::kDataFolder)->setText(QStringLiteral("/no/such/data"));
    EXPECT_FALSE(sheet.PressApply());
    const std::vector<int> expectedIds = c.valid ? std::vector<int>{40561} : std::vector<int>{40272, 40561};
    EXPECT_EQ(ShownIds(), expectedIds);
    const QString expected = c.valid ? c.archiveText : folder_.path();
    // Folders are stored with a final slash, which is added when the text has none. The root stays
    // a single slash.
    EXPECT_EQ(options_->GetArchivePath(), expected.endsWith('/') ? expected : expected + '/');
  }
}

TEST_F(OptionsSheetTest, HiddenFieldsShowByTheGestureAndApplyAsLastExchangedEvenAfterCancel) {
  {
    COToolOptions sheet;
    QWidget* page = sheet.Directories();
    QLineEdit* debug = Control(page, CODirectoriesPage::kDebugFlags);
    QLineEdit* controlMode = Control(page, CODirectoriesPage::kControlMode);
    EXPECT_FALSE(debug->isVisibleTo(page));
    // The working folder is visible from the start but locked; the gesture unlocks it together
    // with showing the hidden fields.
    EXPECT_FALSE(Control(page, CODirectoriesPage::kWorkingFolder)->isEnabled());
    RevealHiddenFields(page);
    EXPECT_TRUE(debug->isVisibleTo(page));
    EXPECT_TRUE(Control<QPushButton>(page, CODirectoriesPage::kSetEditor)->isVisibleTo(page));
    EXPECT_TRUE(Control(page, CODirectoriesPage::kWorkingFolder)->isEnabled());
    EXPECT_FALSE(Control(page, CODirectoriesPage::kEmulatorFolder)->isVisibleTo(page)) << "stays hidden";
    // A right release over one of the page's fields is not the page's own.
    SendMouse(debug, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(debug->isVisibleTo(page));
    SendMouse(page, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(debug->isVisibleTo(page));
    EXPECT_FALSE(Control(page, CODirectoriesPage::kWorkingFolder)->isEnabled());

    debug->setText(QStringLiteral("16"));
    controlMode->setText(QStringLiteral("4"));
    ASSERT_TRUE(sheet.SetActivePage(kComms));  // leaving the page takes its values
    sheet.PressCancel();
    // The value was taken when the page was left, and Cancel does not undo that. It comes into
    // force when the sheet is destroyed at the end of this block, as the checks after it show.
    EXPECT_EQ(DebugFlags::Get(), 0u) << "not before the sheet goes";
  }
  EXPECT_EQ(DebugFlags::Get(), 16u);
  EXPECT_EQ(ShellSettings::controlMode, 4);
  {
    COToolOptions sheet;
    Control(sheet.Directories(), CODirectoriesPage::kDebugFlags)->setText(QStringLiteral("1"));
    // This text was typed, but the page was neither left nor applied. The sheet has nothing new to
    // bring into force, and the flags stay at 16.
    sheet.PressCancel();  // typed, never taken
  }
  EXPECT_EQ(DebugFlags::Get(), 16u);
}

TEST_F(OptionsSheetTest, ControllerPortThatOpensIsSavedAndClosedAgain) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.IsOpen());
  // Devices are counted from 0 and ports from 1, so device 4 belongs to port 5. The
  // pseudo-terminal gives that port something that really opens.
  SerialPortDevices::Assign(4, pty.SlavePath());
  COToolOptions sheet;
  ASSERT_TRUE(sheet.SetActivePage(kController));
  Control(sheet.Controller(), COControllerPage::kPort)->setText(QStringLiteral("5"));
  EXPECT_TRUE(sheet.PressOk());
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_FALSE(Ui().WasShown(41891));
  EXPECT_EQ(options_->GetControllerComPort(), 5);
  EXPECT_EQ(Stored("ControllerComPort").toInt(), 5);
  // The port is opened only as a trial. If it stayed open, a later connection would find it in
  // use.
  EXPECT_EQ(CPSerialPort::OpenPortCount(), 0);
}

TEST_F(OptionsSheetTest, ControllerPortThatDoesNotOpenWarnsUnlessTheProgrammerIsUsb) {
  struct Case {
    int programmerType;
    bool warned;
  };
  // Type 3 is the USB programmer, the one type here that gets no warning.
  for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.programmerType);
    Ui().ClearRecord();
    options_->SetProgrammerType(static_cast<std::uint8_t>(c.programmerType));
    options_->SetControllerComPort(2);
    options_->SetControllerConnectLimit(10);
    // Stores port 2 and limit 10, so the end of the loop can tell an old stored value from a new
    // one.
    ASSERT_FALSE(options_->Save());
    // Device 6 is port 7, the number typed below. Its path does not exist, so opening it must
    // fail.
    SerialPortDevices::Assign(6, folder_.filePath(QStringLiteral("no-such-tty")));
    COToolOptions sheet;
    ASSERT_TRUE(sheet.SetActivePage(kController));
    QWidget* page = sheet.Controller();
    Control(page, COControllerPage::kPort)->setText(QStringLiteral("7"));
    // The number of retries is one of the hidden fields.
    RevealHiddenFields(page);
    Control(page, COControllerPage::kConnectRetries)->setText(QStringLiteral("12"));
    EXPECT_TRUE(sheet.PressOk()) << "the sheet closes either way";
    EXPECT_EQ(Ui().WasShown(41891), c.warned);
    EXPECT_EQ(options_->GetControllerComPort(), 7) << "in use";
    EXPECT_EQ(options_->GetControllerConnectLimit(), 12);
    // After a warning the new values are used in memory but not stored: the options hold 7 and 12
    // while the profile keeps 2 and 10. For the USB programmer both places get 7 and 12.
    EXPECT_EQ(Stored("ControllerComPort").toInt(), c.warned ? 2 : 7);
    EXPECT_EQ(Stored("ControllerConnectLimit").toInt(), c.warned ? 10 : 12);
  }
}

TEST_F(OptionsSheetTest, ControllerPageTakesEvenParityOnlyAndChecksItsHiddenNumbers) {
  COToolOptions sheet;
  ASSERT_TRUE(sheet.SetActivePage(kController));
  QWidget* page = sheet.Controller();
  // Even parity is fixed for the controller; the other two choices are shown but cannot be picked.
  EXPECT_TRUE(Control<QRadioButton>(page, COControllerPage::kEven)->isChecked());
  EXPECT_FALSE(Control<QRadioButton>(page, COControllerPage::kNone)->isEnabled());
  EXPECT_FALSE(Control<QRadioButton>(page, COControllerPage::kOdd)->isEnabled());
  EXPECT_FALSE(Control(page, COControllerPage::kFileSize)->isVisibleTo(page));
  Control(page, COControllerPage::kConnectRetries)->setText(QStringLiteral("70000"));  // beyond 16 bits
  // 70000 is above 65535, the largest 16-bit number. The page reports it and refuses to be left.
  EXPECT_FALSE(sheet.SetActivePage(kComms));
  EXPECT_TRUE(Ui().WasShown(92151));
  EXPECT_EQ(sheet.ActivePage(), kController);
}

TEST_F(OptionsSheetTest, CommsPageStoresWhatReadsAndLeavesTheRest) {
  // Set in memory and not saved, since the page fills its controls from the options object.
  options_->SetComPort(3);
  options_->SetBaudRate(9600);
  options_->SetParity(1);
  COToolOptions sheet;
  ASSERT_TRUE(sheet.SetActivePage(kComms));
  QWidget* page = sheet.Comms();
  EXPECT_TRUE(Control<QRadioButton>(page, COCommsPage::kOdd)->isChecked());
  EXPECT_EQ(Control<QComboBox>(page, COCommsPage::kSpeed)->currentText(), QStringLiteral("9600"));
  Control(page, COCommsPage::kPort)->setText(QString());                                // empty: unchanged
  // Unlike the controller page, this page does not report a number it cannot read. It keeps the
  // old 9600 and still stores the other fields.
  Control<QComboBox>(page, COCommsPage::kSpeed)->setEditText(QStringLiteral("99999"));  // beyond 16 bits
  Control<QComboBox>(page, COCommsPage::kDataBits)->setEditText(QStringLiteral("7"));
  Control<QRadioButton>(page, COCommsPage::kEven)->setChecked(true);
  EXPECT_TRUE(sheet.PressOk());
  EXPECT_EQ(options_->GetComPort(), 3);
  EXPECT_EQ(options_->GetBaudRate(), 9600);
  EXPECT_EQ(options_->GetDataBits(), 7);
  // Parity is held as a number: 1 was shown as odd above, and even is stored as 2.
  EXPECT_EQ(options_->GetParity(), 2);
  EXPECT_EQ(Stored("Parity").toInt(), 2);
}

TEST_F(OptionsSheetTest, APortNumberShowsItsDeviceAndAChosenDeviceIsKeptForThatPort) {
  options_->SetComPort(1);
  // The device box is found by its object name.
  const auto device = [](COToolOptions& sheet) { return sheet.Comms()->findChild<QComboBox*>("device"); };
  {
    COToolOptions sheet;
    ASSERT_TRUE(sheet.SetActivePage(kComms));
    ASSERT_NE(device(sheet), nullptr);
    EXPECT_EQ(device(sheet)->currentText(), QStringLiteral("/dev/ttyS0"));
    QLineEdit* port = Control(sheet.Comms(), COCommsPage::kPort);
    port->clear();
    // Typed key by key, as a person would. The device follows the number at once: port 3 shows
    // /dev/ttyS2, since the device names count from 0.
    QTest::keyClicks(port, QStringLiteral("3"));
    EXPECT_EQ(device(sheet)->currentText(), QStringLiteral("/dev/ttyS2")) << "the new number's device";
    device(sheet)->setEditText(QStringLiteral("/dev/ttyUSB0"));
    EXPECT_TRUE(sheet.PressOk());
  }
  EXPECT_EQ(options_->GetComPort(), 3);
  // The profile key uses the port number 3, while PathFor takes the device number 2. Both mean the
  // same port.
  EXPECT_EQ(Profile().value(QStringLiteral("SerialDevices/Port3")).toString(),
            QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(SerialPortDevices::PathFor(2), QStringLiteral("/dev/ttyUSB0"));

  struct Case {
    const char* typed;
    const char* kept;
  };
  // The order of the rows matters: the first must leave /dev/ttyUSB0 in place, because the second
  // starts from it.
  for (const Case& c : {Case{"ttyUSB1", "/dev/ttyUSB0"},  // not a path: the device stays
                        Case{"", "/dev/ttyS2"}}) {        // nothing: back to the default
    COToolOptions sheet;
    ASSERT_TRUE(sheet.SetActivePage(kComms));
    EXPECT_EQ(device(sheet)->currentText(), QStringLiteral("/dev/ttyUSB0"));
    device(sheet)->setEditText(QString::fromLatin1(c.typed));
    EXPECT_TRUE(sheet.PressOk());
    EXPECT_EQ(SerialPortDevices::PathFor(2), QString::fromLatin1(c.kept)) << c.typed;
    // Only the empty text removes the stored entry, so the first row skips that check.
    if (*c.typed) continue;
    EXPECT_FALSE(Profile().contains(QStringLiteral("SerialDevices/Port3")));
  }
}

TEST_F(OptionsSheetTest, UsbProgrammerShowsItsOwnGroupAndMustBeCompleteToLeave) {
  options_->SetDPPromManufList(QStringLiteral("Acme,Bolt"));
  // A device type belongs to a manufacturer when its text begins with the manufacturer's name. The
  // last entry is there for that rule: it begins with the second name and is offered under it too.
  options_->SetDPPromTypeList(QStringLiteral("Acme 27C256,Acme 27C512,Bolt 29F010,Boltz 1"));
  COToolOptions sheet;
  ASSERT_TRUE(sheet.SetActivePage(kProgrammer));
  COProgrammerPage* page = sheet.Programmer();
  auto* type = Control<QComboBox>(page, COProgrammerPage::kProgrammerType);
  EXPECT_TRUE(page->CommandGrid()->isVisibleTo(page));
  EXPECT_FALSE(page->UsbGroup()->isVisibleTo(page));
  type->setCurrentIndex(3);
  // QComboBox sends activated for a person's choice, not for setCurrentIndex, so the case sends it
  // itself.
  emit type->activated(3);
  EXPECT_FALSE(page->CommandGrid()->isVisibleTo(page));
  EXPECT_FALSE(page->LoadFromFileButton()->isVisibleTo(page));
  EXPECT_TRUE(page->UsbGroup()->isVisibleTo(page));

  // The USB programmer needs a manufacturer, a device and a client folder. While one is missing,
  // the page reports it and stays active.
  EXPECT_FALSE(sheet.SetActivePage(kController)) << "no manufacturer chosen";
  EXPECT_TRUE(Ui().WasShown(42272));
  EXPECT_EQ(sheet.ActivePage(), kProgrammer);

  auto* manufacturer = Control<QComboBox>(page, COProgrammerPage::kManufacturer);
  auto* device = Control<QComboBox>(page, COProgrammerPage::kDeviceType);
  manufacturer->setCurrentIndex(1);
  emit manufacturer->activated(1);
  QStringList types;
  for (int i = 0; i < device->count(); ++i) types << device->itemText(i);
  EXPECT_EQ(types, (QStringList{"Bolt 29F010", "Boltz 1"}));
  device->setCurrentIndex(0);
  // The answer is queued before the browse button's work runs, because that work asks for the
  // folder at once.
  Ui().ChooseNextFolder(folder_.path());
  page->OnBrowse();
  EXPECT_TRUE(sheet.SetActivePage(kController));
  EXPECT_EQ(options_->GetProgrammerType(), 3);
  EXPECT_EQ(options_->GetDPPromManuf(), QStringLiteral("Bolt"));
  EXPECT_EQ(options_->GetDPPromType(), QStringLiteral("Bolt 29F010"));
  // The chosen folder gets a final slash, like the folders on the first page.
  EXPECT_EQ(options_->GetDPClientPath(), folder_.path() + QStringLiteral("/"));
  // Leaving the page has stored the values; no OK was pressed.
  EXPECT_EQ(Stored("DPPromType").toString(), QStringLiteral("Bolt 29F010"));
}

TEST_F(OptionsSheetTest, LoadFromFileOpensInTheWorkingFolderOnTextFilesAndTakesTheChosenFile) {
  const QString working = options_->GetWorkingPath();
  const QString path = folder_.filePath(QStringLiteral("programmer.txt"));
  // An options file has the form of an INI section, and it may hold just some of the settings.
  WriteFile(path, QByteArray("[ToolOptions]\r\nProgrammerType=1\r\nVerifyCmd=VFY\r\n"));
  COToolOptions sheet;
  ASSERT_TRUE(sheet.SetActivePage(kProgrammer));
  COProgrammerPage* page = sheet.Programmer();
  Ui().ChooseNextFiles({path});
  page->LoadFromFileButton()->click();
  ASSERT_EQ(Ui().FileDialogs().size(), 1u);
  const FileDialogRequest& request = Ui().FileDialogs()[0];
  EXPECT_FALSE(request.save);
  EXPECT_FALSE(request.multiple);
  EXPECT_EQ(request.title, QStringLiteral("Select PROM Programmer Options file"));
  EXPECT_EQ(request.folder, working);
  // The pattern is given in place of a file name and the filter stays empty, so the dialog begins
  // with the text files listed.
  EXPECT_EQ(request.fileName, QStringLiteral("*.txt"));
  EXPECT_TRUE(request.filter.isEmpty());
  // Field takes a row and a column; row 11, column 0 is the verify command. The value from the
  // file is shown on the page and stored at once, before the page is left.
  EXPECT_EQ(page->Field(11, 0)->text(), QStringLiteral("VFY"));
  EXPECT_EQ(Stored("VerifyCmd").toString(), QStringLiteral("VFY"));
}

TEST_F(OptionsSheetTest, ProgrammerCommandsAreTakenWhenThePageIsLeft) {
  options_->SetVerifyCmd(QStringLiteral("V"));
  COToolOptions sheet;
  ASSERT_TRUE(sheet.SetActivePage(kProgrammer));
  COProgrammerPage* page = sheet.Programmer();
  EXPECT_EQ(page->Field(11, 0)->text(), QStringLiteral("V"));
  // The field gets a backslash and the letter r, not a carriage return. The options keep the text
  // as typed.
  page->Field(11, 0)->setText(QStringLiteral("VERIFY\\r"));
  // Column 1 holds the answer expected from the programmer, here the one for clearing its memory
  // in row 13.
  page->Field(13, 1)->setText(QStringLiteral(">"));
  ASSERT_TRUE(sheet.SetActivePage(kDirectories));
  EXPECT_EQ(options_->GetVerifyCmd(), QStringLiteral("VERIFY\\r"));
  EXPECT_EQ(options_->GetClearRamRes(), QStringLiteral(">"));
  EXPECT_EQ(Stored("VerifyCmd").toString(), QStringLiteral("VERIFY\\r"));
}

TEST_F(OptionsSheetTest, OptionsCommandRunsTheSheetInModeZeroOnly) {
  CMainFrame frame;
  ASSERT_EQ(frame.OnCreate(), 0);
  int runs = 0;
  // The runner takes the place of showing the sheet and waiting for a person, so the command
  // returns at once.
  COToolOptions::SetRunner([&runs, &frame](COToolOptions& sheet) {
    ++runs;
    EXPECT_EQ(sheet.parentWidget(), &frame) << "the sheet stays above the main window";
  });
  EXPECT_TRUE(frame.RunCommandId(CommandId::kOptions));
  frame.SetFrameMode(1);
  // In mode 1 the command is refused before a sheet is made, which is why the count stays at 1.
  EXPECT_FALSE(frame.RunCommandId(CommandId::kOptions));
  EXPECT_EQ(runs, 1);
}

// Run from the Options command, the sheet tells each try to leave an
// incomplete USB programmer page why it stays, not only the first.
TEST_F(OptionsSheetTest, EachTryToLeaveAnIncompletePageIsToldWhy) {
  CMainFrame frame;
  ASSERT_EQ(frame.OnCreate(), 0);
  COToolOptions::SetRunner([](COToolOptions& sheet) {
    // A failed ASSERT leaves the runner but not the case. The count at the end would then fail
    // too, since no message was shown.
    ASSERT_TRUE(sheet.SetActivePage(kProgrammer));
    auto* type = Control<QComboBox>(sheet.Programmer(), COProgrammerPage::kProgrammerType);
    type->setCurrentIndex(3);
    emit type->activated(3);
    EXPECT_FALSE(sheet.SetActivePage(kController));
    // The same attempt again, with nothing changed between. A page that remembers having reported
    // the problem would stay silent here.
    EXPECT_FALSE(sheet.SetActivePage(kController));
  });
  // Drops earlier messages, so the count covers the two attempts alone.
  Ui().ClearRecord();
  EXPECT_TRUE(frame.RunCommandId(CommandId::kOptions));
  EXPECT_EQ(Ui().CountShown(42272), 2);
}

// Pictures of the four pages for a person to look at, in the folder that
// JV_SCREENSHOT_DIR names.
TEST_F(OptionsSheetTest, TheSheetTakesTheSizeOfThePageShown) {
  COToolOptions sheet;
  sheet.show();
  ASSERT_TRUE(sheet.SetActivePage(kProgrammer));
  // The new size comes through the event loop, so the height is read after the pending events have
  // run.
  QApplication::processEvents();
  const int tall = sheet.height();
  for (int page : {kComms, kController}) {
    ASSERT_TRUE(sheet.SetActivePage(page));
    QApplication::processEvents();
    // The programmer page is the tallest of those compared. The margin of 100 pixels makes sure
    // that the sheet has really shrunk.
    EXPECT_LT(sheet.height(), tall - 100) << "page " << page << " sits in the programmer page's frame";
    // The opposite limit: the sheet must not shrink so far that the page gets less than the height
    // its contents need.
    EXPECT_GE(sheet.Page(page)->height(), sheet.Page(page)->minimumSizeHint().height())
        << "page " << page << " is cut";
  }
  ASSERT_TRUE(sheet.SetActivePage(kProgrammer));
  QApplication::processEvents();
  // Going back must let the sheet grow again after the smaller pages.
  EXPECT_GE(sheet.Programmer()->height(), sheet.Programmer()->minimumSizeHint().height());
  sheet.PressCancel();
}

TEST_F(OptionsSheetTest, PicturesOfThePages) {
  // Contains %1 for the number of the picture and is empty when no folder was named. The case is
  // then skipped and does not fail.
  const QString pattern = ScreenshotPath(QStringLiteral("options-page-%1.png"));
  if (pattern.isEmpty()) GTEST_SKIP() << "set JV_SCREENSHOT_DIR to take them";
  options_->SetDPPromManufList(QStringLiteral("Acme,Bolt"));
  options_->SetDPPromTypeList(QStringLiteral("Acme 27C256,Bolt 29F010"));
  COToolOptions sheet;
  sheet.show();
  for (int i = 0; i < sheet.PageCount(); ++i) {
    ASSERT_TRUE(sheet.SetActivePage(i));
    // The gesture leaves the right button held, so the hidden fields are still visible when the
    // picture is taken.
    if (i == kDirectories) RevealHiddenFields(sheet.Directories());
    if (i == kController) RevealHiddenFields(sheet.Controller());
    sheet.adjustSize();
    QApplication::processEvents();
    // The pages are counted from 0 and the pictures from 1, so the four pages give pictures 1 to
    // 4.
    EXPECT_TRUE(sheet.grab().save(pattern.arg(i + 1)));
  }
  // The programmer page again, for the USB programmer.
  ASSERT_TRUE(sheet.SetActivePage(kProgrammer));
  auto* type = Control<QComboBox>(sheet.Programmer(), COProgrammerPage::kProgrammerType);
  type->setCurrentIndex(COProgrammerPage::kUsbProgrammer);
  // Sent by hand for the same reason as before: setting the index alone would not switch the page
  // to its USB group.
  emit type->activated(COProgrammerPage::kUsbProgrammer);
  QApplication::processEvents();
  // The number after the last page, 4 + 1 = 5, so the first picture of the programmer page is not
  // overwritten.
  EXPECT_TRUE(sheet.grab().save(pattern.arg(sheet.PageCount() + 1)));
  sheet.PressCancel();
}

}  // namespace
