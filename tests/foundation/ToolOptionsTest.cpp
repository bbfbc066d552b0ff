/*
 * Runs CDToolOptions against a real profile, real folders and a scripted user interface. Typically
 * a test puts values in the profile or files in a temporary program folder, constructs the
 * options, calls Load, and then looks at the getters, the folders and links made, the messages
 * shown and the values stored. The profile and the folders under the test home outlive a single
 * test, so the fixture clears them before each one. The record of messages is cleared by the tests
 * that count messages case by case.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include "foundation/DebugFlags.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"

namespace {

QString Documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
QString DefaultDataFolder() { return Documents() + QStringLiteral("/Jyx Vorn/Data/"); }
QString DefaultArchiveFolder() { return DefaultDataFolder() + QStringLiteral("Archive/"); }
// The working and samples folders lie here and not under the documents, so a data folder that
// cannot be made does not affect them.
QString UserDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }
// The working folder of a user who has chosen none.
QString UserWorkingFolder() { return UserDataFolder() + QStringLiteral("/Jyx Vorn/Working/"); }

// Replaces what the file held. The folder must exist already, as QFile makes none. ASSERT returns
// from this helper only, so after a failure the calling test still runs on.
void WriteText(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(text);
}

// Gives an empty array both for an empty file and for one that cannot be opened. Tests that a file
// is absent therefore ask QFileInfo::exists instead.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every test starts with an empty profile, no data folder and its own program folder.
class ToolOptionsTest : public testing::Test {
 protected:
  void SetUp() override {
    Profile().clear();
    Profile().sync();
    QDir(Documents() + QStringLiteral("/Jyx Vorn")).removeRecursively();
    // removeRecursively does nothing to a plain file.
    // FoldersThatCannotBeMadeShowTheMessageOncePerLoad puts one at this path, and it would block
    // the data folder of every later test.
    QFile::remove(Documents() + QStringLiteral("/Jyx Vorn"));
    QDir(UserDataFolder() + QStringLiteral("/Jyx Vorn")).removeRecursively();
    ASSERT_TRUE(program_.isValid());
  }
  void TearDown() override { Profile().clear(); }

  // Made at first use and then shared by all tests of the fixture, so its values outlive a single
  // test unless SetUp or TearDown clears them.
  static QSettings& Profile() {
    static QSettings profile(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
    return profile;
  }
  // Syncs first, to pick up what the options wrote through their own settings object. A key that
  // is not stored gives an invalid QVariant, which lets a test tell "never saved" from "saved as
  // empty text".
  static QVariant Stored(const QString& key) {
    Profile().sync();
    return Profile().value(key);
  }
  // Syncs at once, so that the value is in the file before the options under test read the
  // profile.
  static void Store(const QString& key, const QVariant& value) {
    Profile().setValue(key, value);
    Profile().sync();
  }
  // Ends in a separator, ready for a file name to be added. The options themselves are constructed
  // with program_.path(), which has none.
  QString ProgramFolder() const { return program_.path() + QLatin1Char('/'); }

  // A new folder for each test, as gtest makes a new fixture object each time. It goes with its
  // content when the test ends.
  QTemporaryDir program_;
};

// The 52 values the profile holds, with their defaults as stored.
struct StoredOption {
  const char* key;
  const char* value;  // null: the text depends on the test's folders
};
// Values are compared as text, so a stored number 2 and the text "2" count as the same. An empty
// string here still requires the key to be stored. The serial settings of the controller differ
// from the first set: 7 data bits and parity 2, against 8 and 0.
const StoredOption kStoredOptions[] = {
    {"ToolOptions/ArchivePath", nullptr},
    {"ToolOptions2/WorkingPath", nullptr},
    {"ToolOptions/DataPath", nullptr},
    {"ToolOptions/ComPort", "2"},
    {"ToolOptions/BaudRate", "19200"},
    {"ToolOptions/StartBits", "1"},
    {"ToolOptions/DataBits", "8"},
    {"ToolOptions/StopBits", "1"},
    {"ToolOptions/Parity", "0"},
    {"ToolOptions/ControllerComPort", "2"},
    {"ToolOptions/ControllerBaudRate", "19200"},
    {"ToolOptions/ControllerStartBits", "1"},
    {"ToolOptions/ControllerDataBits", "7"},
    {"ToolOptions/ControllerStopBits", "1"},
    {"ToolOptions/ControllerParity", "2"},
    {"ToolOptions/ControllerConnectLimit", "10"},
    {"ToolOptions/ControllerFileBufSize", "300000"},
    {"ToolOptions/ControllerViewDiffsRetryLimit", "8"},
    {"ToolOptions/ProgrammerType", "0"},
    {"ToolOptions/SelectIntelCmd", ""},
    {"ToolOptions/SelectDeviceCmd", ""},
    {"ToolOptions/256DeviceCmd", ""},
    {"ToolOptions/512DeviceCmd", ""},
    {"ToolOptions/010DeviceCmd", ""},
    {"ToolOptions/020DeviceCmd", ""},
    {"ToolOptions/040DeviceCmd", ""},
    {"ToolOptions/ConfirmDeviceCmd", ""},
    {"ToolOptions/InputDataCmd", ""},
    {"ToolOptions/BlankCheckCmd", ""},
    {"ToolOptions/ProgPromCmd", ""},
    {"ToolOptions/VerifyCmd", ""},
    {"ToolOptions/CarriageReturnCmd", ""},
    {"ToolOptions/ClearRamCmd", ""},
    {"ToolOptions/SelectIntelRes", ""},
    {"ToolOptions/SelectDeviceRes", ""},
    {"ToolOptions/256DeviceRes", ""},
    {"ToolOptions/512DeviceRes", ""},
    {"ToolOptions/010DeviceRes", ""},
    {"ToolOptions/020DeviceRes", ""},
    {"ToolOptions/040DeviceRes", ""},
    {"ToolOptions/ConfirmDeviceRes", ""},
    {"ToolOptions/InputDataRes", ""},
    {"ToolOptions/BlankCheckRes", ""},
    {"ToolOptions/ProgPromRes", ""},
    {"ToolOptions/VerifyRes", ""},
    {"ToolOptions/CarriageReturnRes", ""},
    {"ToolOptions/ClearRamRes", ""},
    {"ToolOptions/DPClientPath", ""},
    {"ToolOptions/DPPromManufList", ""},
    {"ToolOptions/DPPromTypeList", ""},
    {"ToolOptions/DPPromManuf", ""},
    {"ToolOptions/DPPromType", ""},
};

TEST_F(ToolOptionsTest, AnEmptyProfileGetsTheDefaultFoldersAndEveryOptionSaved) {
  CDToolOptions options(program_.path());
  options.Load();

  EXPECT_EQ(options.GetDataPath(), DefaultDataFolder());
  EXPECT_EQ(options.GetArchivePath(), DefaultArchiveFolder());
  EXPECT_EQ(options.GetWorkingPath(), UserWorkingFolder());
  EXPECT_TRUE(QFileInfo(UserWorkingFolder()).isDir());
  EXPECT_TRUE(QFileInfo(DefaultDataFolder()).isDir());
  EXPECT_TRUE(QFileInfo(DefaultArchiveFolder()).isDir());
  EXPECT_TRUE(Ui().Messages().empty());

  // Guards the table itself: a line lost from it would otherwise just leave one option unchecked.
  EXPECT_EQ(std::size(kStoredOptions), 52u);
  for (const StoredOption& option : kStoredOptions) {
    const QString key = QLatin1String(option.key);
    // This has to come before the comparison. A key never stored also turns into an empty string,
    // and would pass for each option whose default is empty.
    ASSERT_TRUE(Stored(key).isValid()) << option.key;
    if (option.value) {
      EXPECT_EQ(Stored(key).toString(), QLatin1String(option.value)) << option.key;
    }
  }
  EXPECT_EQ(Stored(QStringLiteral("ToolOptions/DataPath")).toString(), DefaultDataFolder());
  EXPECT_EQ(Stored(QStringLiteral("ToolOptions/ArchivePath")).toString(), DefaultArchiveFolder());
  // The working folder is stored without its last separator, unlike the data and archive folders
  // above, so the separator is added for the comparison.
  EXPECT_EQ(Stored(QStringLiteral("ToolOptions2/WorkingPath")).toString() + QLatin1Char('/'),
            UserWorkingFolder());

  // The two shortcuts, as links; the program's own folder gets nothing.
  EXPECT_EQ(QFileInfo(DefaultDataFolder() + QStringLiteral("Standard Configs Vorn")).symLinkTarget() +
                QLatin1Char('/'),
            UserWorkingFolder());
  // symLinkTarget gives the folder without a last separator, hence the one added here.
  EXPECT_EQ(QFileInfo(UserWorkingFolder() + QStringLiteral("Data Files")).symLinkTarget() + QLatin1Char('/'),
            DefaultDataFolder());
  // With QDir::System a link that leads nowhere is listed too, so a stray shortcut in the
  // program's folder would be noticed even if broken.
  EXPECT_TRUE(QDir(program_.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
}

// The installation's support files lie beside the program; a new user's
// working folder gets copies of them, never the program's other files.
TEST_F(ToolOptionsTest, TheFirstRunMakesTheUsersWorkingFolderWithTheInstallationsSupportFiles) {
  const char* const shipped[] = {"standard.QDF", "EXT_IDDursa.TXT", "itmsmswi.prt", "itmsmswiPelko.prt",
                                 "TimingsIDs.txt"};
  for (const char* name : shipped)
    WriteText(ProgramFolder() + QLatin1String(name), QByteArray("shipped ") + name);
  WriteText(ProgramFolder() + QStringLiteral("JyxVorn"), "the program");
  WriteText(ProgramFolder() + QStringLiteral("notes.txt"), "not a support file");
  // QFile::copy carries the permissions over to the copy. With the original read-only, the write
  // permission checked further down is there only if the options give it to the copy.
  ASSERT_TRUE(
      QFile::setPermissions(ProgramFolder() + QStringLiteral("standard.QDF"), QFileDevice::ReadOwner));

  CDToolOptions options(program_.path());
  options.Load();
  ASSERT_EQ(options.GetWorkingPath(), UserWorkingFolder());
  for (const char* name : shipped)
    EXPECT_EQ(ReadBytes(UserWorkingFolder() + QLatin1String(name)), QByteArray("shipped ") + name) << name;
  EXPECT_FALSE(QFileInfo::exists(UserWorkingFolder() + QStringLiteral("JyxVorn")));
  EXPECT_FALSE(QFileInfo::exists(UserWorkingFolder() + QStringLiteral("notes.txt")));
  // The user may change or replace the copy of a read-only installation file.
  EXPECT_TRUE(QFile::permissions(UserWorkingFolder() + QStringLiteral("standard.QDF")) &
              QFileDevice::WriteOwner);

  // Once there, the folder is the user's: a later start copies nothing over
  // the user's own defaults file or rules file, nor back what the user removed.
  WriteText(UserWorkingFolder() + QStringLiteral("standard.QDF"), "the user's own defaults");
  WriteText(UserWorkingFolder() + QStringLiteral("TimingsIDs.txt"), "the maker's rules");
  QFile::remove(UserWorkingFolder() + QStringLiteral("itmsmswi.prt"));
  // With the profile empty this looks like a first run again, but the working folder is already
  // there. The existing folder alone has to keep the support files from being copied a second
  // time.
  Profile().clear();
  CDToolOptions again(program_.path());
  again.Load();
  EXPECT_EQ(again.GetWorkingPath(), UserWorkingFolder());
  EXPECT_EQ(ReadBytes(UserWorkingFolder() + QStringLiteral("standard.QDF")),
            QByteArray("the user's own defaults"));
  EXPECT_EQ(ReadBytes(UserWorkingFolder() + QStringLiteral("TimingsIDs.txt")),
            QByteArray("the maker's rules"));
  EXPECT_FALSE(QFileInfo::exists(UserWorkingFolder() + QStringLiteral("itmsmswi.prt")));

  // A working folder the user chose is kept and gets nothing.
  QTemporaryDir chosen;
  Store(QStringLiteral("ToolOptions2/WorkingPath"), chosen.path());
  CDToolOptions chosenOptions(program_.path());
  chosenOptions.Load();
  // The stored path has no last separator and the getter adds one. The chosen folder is empty, so
  // a missing standard.QDF is no reason for Load to copy it there.
  EXPECT_EQ(chosenOptions.GetWorkingPath(), chosen.path() + QLatin1Char('/'));
  EXPECT_FALSE(QFileInfo::exists(chosen.path() + QStringLiteral("/standard.QDF")));
}

// File > Open's side bar lists the samples folder: the program makes it at its first
// start with the installation's samples, however it was started; after that it is the
// user's, and nothing is copied into it again.
TEST_F(ToolOptionsTest, TheFirstStartMakesTheSamplesFolderWithTheInstallationsSamples) {
  const QString samples = UserDataFolder() + QStringLiteral("/Jyx Vorn/Samples/");
  WriteText(ProgramFolder() + QStringLiteral("FourArmJunction.QSD"), "four arms");
  WriteText(ProgramFolder() + QStringLiteral("PelicanCrossing.QSD"), "pelican");
  // Has the same suffix as the two samples, so copying every .QSD file beside the program would
  // fail the test.
  WriteText(ProgramFolder() + QStringLiteral("Other.QSD"), "not a sample");

  CDToolOptions options(program_.path());
  options.Load();
  EXPECT_EQ(ReadBytes(samples + QStringLiteral("FourArmJunction.QSD")), QByteArray("four arms"));
  EXPECT_EQ(ReadBytes(samples + QStringLiteral("PelicanCrossing.QSD")), QByteArray("pelican"));
  EXPECT_FALSE(QFileInfo::exists(samples + QStringLiteral("Other.QSD")));

  WriteText(samples + QStringLiteral("FourArmJunction.QSD"), "the user's changes");
  QFile::remove(samples + QStringLiteral("PelicanCrossing.QSD"));
  // A changed sample and a removed one stand for the two ways a repeated copy would show: the
  // first would be overwritten, the second would come back.
  CDToolOptions again(program_.path());
  again.Load();
  EXPECT_EQ(ReadBytes(samples + QStringLiteral("FourArmJunction.QSD")), QByteArray("the user's changes"));
  EXPECT_FALSE(QFileInfo::exists(samples + QStringLiteral("PelicanCrossing.QSD")));
}

TEST_F(ToolOptionsTest, EveryOptionReadsBackAsSaved) {
  // One setter and getter pair per option, with a value unlike its default.
  struct Option {
    std::function<void(CDToolOptions&)> set;
    std::function<QString(const CDToolOptions&)> get;
    // Kept apart from the value set, because the numbers are compared as text too.
    QString expected;
  };
  // Each case keeps its member pointers and its value by copy, so it stays usable after the call
  // that made it. The same case is run on two objects: set on the one that saves, get on the one
  // that loads.
  const auto text = [](void (CDToolOptions::*set)(const QString&), QString (CDToolOptions::*get)() const,
                       const QString& value) {
    return Option{[=](CDToolOptions& o) { (o.*set)(value); },
                  [=](const CDToolOptions& o) { return (o.*get)(); }, value};
  };
  // The member pointers are auto because the number options do not share one integer type. The
  // value passes through the setter's own type, so it must fit there, or the expected text would
  // not come back.
  const auto number = [](auto set, auto get, long long value, const char* expected) {
    return Option{[=](CDToolOptions& o) { (o.*set)(value); },
                  [=](const CDToolOptions& o) { return QString::number((o.*get)()); },
                  QLatin1String(expected)};
  };
  using O = CDToolOptions;
  // Many of the texts hold what an ini file treats specially: outer blanks, quotes, backslashes, a
  // semicolon, an equals sign, a hash, brackets, commas, a carriage return and the @ByteArray form
  // that QSettings uses itself. Each must come back unchanged. Among the numbers, 65535 is the
  // largest that 16 bits hold without a sign, and -1 shows that the buffer size keeps its sign.
  const std::vector<Option> cases = {
      number(&O::SetComPort, &O::GetComPort, 5, "5"),
      number(&O::SetBaudRate, &O::GetBaudRate, 9600, "9600"),
      number(&O::SetStartBits, &O::GetStartBits, 2, "2"),
      number(&O::SetDataBits, &O::GetDataBits, 7, "7"),
      number(&O::SetStopBits, &O::GetStopBits, 2, "2"),
      number(&O::SetParity, &O::GetParity, 1, "1"),
      number(&O::SetControllerComPort, &O::GetControllerComPort, 9, "9"),
      number(&O::SetControllerBaudRate, &O::GetControllerBaudRate, 4800, "4800"),
      number(&O::SetControllerStartBits, &O::GetControllerStartBits, 0, "0"),
      number(&O::SetControllerDataBits, &O::GetControllerDataBits, 8, "8"),
      number(&O::SetControllerStopBits, &O::GetControllerStopBits, 2, "2"),
      number(&O::SetControllerParity, &O::GetControllerParity, 0, "0"),
      number(&O::SetControllerConnectLimit, &O::GetControllerConnectLimit, 65535, "65535"),
      number(&O::SetControllerFileBufSize, &O::GetControllerFileBufSize, -1, "-1"),
      number(&O::SetControllerViewDiffsRetryLimit, &O::GetControllerViewDiffsRetryLimit, 123456, "123456"),
      number(&O::SetProgrammerType, &O::GetProgrammerType, 3, "3"),
      text(&O::SetSelectIntelCmd, &O::GetSelectIntelCmd, QStringLiteral("88,A")),
      text(&O::SetSelectDeviceCmd, &O::GetSelectDeviceCmd, QStringLiteral(" leading and trailing ")),
      text(&O::Set256DeviceCmd, &O::Get256DeviceCmd, QStringLiteral("\"quoted\"")),
      text(&O::Set512DeviceCmd, &O::Get512DeviceCmd, QStringLiteral("C:\\Temp\\x")),
      text(&O::Set010DeviceCmd, &O::Get010DeviceCmd, QStringLiteral("semi;colon")),
      text(&O::Set020DeviceCmd, &O::Get020DeviceCmd, QStringLiteral("@ByteArray(x)")),
      text(&O::Set040DeviceCmd, &O::Get040DeviceCmd, QStringLiteral("42")),
      text(&O::SetConfirmDeviceCmd, &O::GetConfirmDeviceCmd, QStringLiteral("a=b")),
      text(&O::SetInputDataCmd, &O::GetInputDataCmd, QStringLiteral("#not a comment")),
      text(&O::SetBlankCheckCmd, &O::GetBlankCheckCmd, QStringLiteral("Straße")),
      text(&O::SetProgPromCmd, &O::GetProgPromCmd, QStringLiteral("P")),
      text(&O::SetVerifyCmd, &O::GetVerifyCmd, QStringLiteral("V")),
      text(&O::SetCarriageReturnCmd, &O::GetCarriageReturnCmd, QStringLiteral("\r")),
      text(&O::SetClearRamCmd, &O::GetClearRamCmd, QStringLiteral("[section]")),
      text(&O::SetSelectIntelRes, &O::GetSelectIntelRes, QStringLiteral(">")),
      text(&O::SetSelectDeviceRes, &O::GetSelectDeviceRes, QStringLiteral("OK,")),
      text(&O::Set256DeviceRes, &O::Get256DeviceRes, QStringLiteral("r256")),
      text(&O::Set512DeviceRes, &O::Get512DeviceRes, QStringLiteral("r512")),
      text(&O::Set010DeviceRes, &O::Get010DeviceRes, QStringLiteral("r010")),
      text(&O::Set020DeviceRes, &O::Get020DeviceRes, QStringLiteral("r020")),
      text(&O::Set040DeviceRes, &O::Get040DeviceRes, QStringLiteral("r040")),
      text(&O::SetConfirmDeviceRes, &O::GetConfirmDeviceRes, QStringLiteral("rConfirm")),
      text(&O::SetInputDataRes, &O::GetInputDataRes, QStringLiteral("rInput")),
      text(&O::SetBlankCheckRes, &O::GetBlankCheckRes, QStringLiteral("rBlank")),
      text(&O::SetProgPromRes, &O::GetProgPromRes, QStringLiteral("rProg")),
      text(&O::SetVerifyRes, &O::GetVerifyRes, QStringLiteral("rVerify")),
      text(&O::SetCarriageReturnRes, &O::GetCarriageReturnRes, QStringLiteral("rCR")),
      text(&O::SetClearRamRes, &O::GetClearRamRes, QStringLiteral("rClear")),
      text(&O::SetDPClientPath, &O::GetDPClientPath, QStringLiteral("\\\\server\\share\\client")),
      text(&O::SetDPPromManuf, &O::GetDPPromManuf, QStringLiteral("AMD")),
      text(&O::SetDPPromType, &O::GetDPPromType, QStringLiteral("AMD 27C512")),
      text(&O::SetDPPromManufList, &O::GetDPPromManufList, QStringLiteral("AMD, Atmel,Intel,")),
      text(&O::SetDPPromTypeList, &O::GetDPPromTypeList,
           QStringLiteral("AMD 27C256,AMD 27C512,Atmel AT27C010")),
  };
  // Real folders, because Load puts a default in place of a stored folder that it cannot find, and
  // the paths would then not read back.
  QTemporaryDir data, archive, working;
  {
    // This object is gone at the end of the block, so the second one can get the values only from
    // the profile.
    CDToolOptions options(program_.path());
    options.SetDataPath(data.path());
    options.SetArchivePath(archive.path());
    options.SetWorkingPath(working.path());
    for (const Option& option : cases) option.set(options);
    // Save returns true when it failed, so false is the good result here and in the tests below.
    EXPECT_FALSE(options.Save());
  }
  // QSettings reads a line with bare commas as a list of strings. The type shows that this text
  // with its commas is kept as one string.
  EXPECT_EQ(Stored(QStringLiteral("ToolOptions/DPPromManufList")).typeId(), QMetaType::QString);

  CDToolOptions options(program_.path());
  options.Load();
  // The number in a failure message is the place in the list above, counted from 0. Option 0 is
  // the COM port.
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].get(options), cases[i].expected) << "option " << i;
  EXPECT_EQ(options.GetDataPath(), data.path() + QLatin1Char('/'));
  EXPECT_EQ(options.GetArchivePath(), archive.path() + QLatin1Char('/'));
  EXPECT_EQ(options.GetWorkingPath(), working.path() + QLatin1Char('/'));
}

// A chosen working folder that cannot be found at start-up (a share not yet
// mounted) is stood in for by the user's own for this run only, with a
// message naming both; the choice stays stored for the next start, even
// through a save of the options.
TEST_F(ToolOptionsTest, AStoredWorkingFolderThatIsMissingIsStoodInForThisRunOnly) {
  constexpr int kStandIn = 90010;
  QTemporaryDir kept;
  WriteText(ProgramFolder() + QStringLiteral("plain.txt"), "x");
  const struct {
    QString stored;
    QString used;
    bool standIn;
  } cases[] = {
      {kept.path(), kept.path() + QLatin1Char('/'), false},  // an existing folder stays
      {program_.path(), ProgramFolder(), false},             // even the program's, once chosen
      {QStringLiteral("/no/such/share/working"), UserWorkingFolder(), true},       // not there now
      {ProgramFolder() + QStringLiteral("plain.txt"), UserWorkingFolder(), true},  // not a folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    Store(QStringLiteral("ToolOptions2/WorkingPath"), c.stored);
    // The record of messages carries over from one case to the next. Without this, the count in
    // the last case would include the message of the case before it.
    Ui().ClearRecord();
    CDToolOptions options(program_.path());
    options.Load();
    EXPECT_EQ(options.GetWorkingPath(), c.used);
    // This must be an ASSERT: the lines below take the last message, and there is none if the
    // count is 0.
    ASSERT_EQ(Ui().CountShown(kStandIn), c.standIn ? 1 : 0);
    if (c.standIn) {
      const QString text = Ui().Messages().back().text;
      EXPECT_TRUE(text.contains(c.stored) && text.contains(QDir::cleanPath(UserWorkingFolder())))
          << text.toStdString();
    }
    // Kept through a save, and through the options sheet's OK that gives the folder back unchanged.
    EXPECT_FALSE(options.Save());
    options.SetWorkingPath(options.GetWorkingPath());
    EXPECT_FALSE(options.Save());
    // cleanPath drops a last separator, so only the folder counts and not how its path was
    // written.
    EXPECT_EQ(QDir::cleanPath(Stored(QStringLiteral("ToolOptions2/WorkingPath")).toString()), c.stored);
  }
  // A folder the user then chooses is stored.
  Store(QStringLiteral("ToolOptions2/WorkingPath"), QStringLiteral("/no/such/share/working"));
  CDToolOptions options(program_.path());
  options.Load();
  options.SetWorkingPath(kept.path());
  EXPECT_FALSE(options.Save());
  EXPECT_EQ(Stored(QStringLiteral("ToolOptions2/WorkingPath")).toString(), kept.path());
}

TEST_F(ToolOptionsTest, AListWrittenByHandWithoutQuotesReadsAsOneText) {
  // Stored as a list, which is what QSettings makes of a line with bare commas. Load has to join
  // the parts again with a comma and no blank, so "AMD" and "Atmel" give "AMD,Atmel". The Store
  // call that follows syncs this value as well.
  Profile().setValue(QStringLiteral("ToolOptions/DPPromTypeList"),
                     QStringList{"AMD 27C256", "Atmel AT27C512"});
  Store(QStringLiteral("ToolOptions/DPPromManufList"), QStringList{"AMD", "Atmel"});
  CDToolOptions options(program_.path());
  options.Load();
  EXPECT_EQ(options.GetDPPromManufList(), QStringLiteral("AMD,Atmel"));
  EXPECT_EQ(options.GetDPPromTypeList(), QStringLiteral("AMD 27C256,Atmel AT27C512"));
}

TEST_F(ToolOptionsTest, NumbersWiderThanTheirFieldAreCutToIt) {
  // Worked out: 258 - 256 = 2 in 8 bits, and 115200 - 65536 = 49664 in 16 bits. 4294967295 has all
  // 32 bits set, which is -1 with a sign. Text that is no number gives the default, 8 data bits.
  Store(QStringLiteral("ToolOptions/ComPort"), 258);
  Store(QStringLiteral("ToolOptions/ControllerBaudRate"), 115200);
  Store(QStringLiteral("ToolOptions/ControllerFileBufSize"), QStringLiteral("4294967295"));
  Store(QStringLiteral("ToolOptions/DataBits"), QStringLiteral("not a number"));
  CDToolOptions options(program_.path());
  options.Load();
  EXPECT_EQ(options.GetComPort(), 2);
  EXPECT_EQ(options.GetControllerBaudRate(), 115200 % 65536);
  EXPECT_EQ(options.GetControllerFileBufSize(), -1);
  EXPECT_EQ(options.GetDataBits(), 8);
}

TEST_F(ToolOptionsTest, FolderGettersEndInExactlyOneSeparator) {
  struct Case {
    const char* stored;
    const char* got;
  };
  // An empty path stays empty, because a separator added to it would name the root folder. The
  // root itself does not get a second one.
  const Case cases[] = {{"/srv/Sites", "/srv/Sites/"}, {"/srv/Sites/", "/srv/Sites/"}, {"", ""}, {"/", "/"}};
  for (const Case& c : cases) {
    // Load is not called, since it would look for these folders on the disk and stand in for
    // missing ones. Only the text that the getters make of the path is checked here.
    CDToolOptions options(program_.path());
    options.SetArchivePath(QLatin1String(c.stored));
    options.SetDataPath(QLatin1String(c.stored));
    options.SetWorkingPath(QLatin1String(c.stored));
    EXPECT_EQ(options.GetDataPath(), QLatin1String(c.got)) << c.stored;
    EXPECT_EQ(options.GetArchivePath(), QLatin1String(c.got)) << c.stored;
    EXPECT_EQ(options.GetWorkingPath(), QLatin1String(c.got)) << c.stored;
  }
  EXPECT_EQ(CDToolOptions(program_.path()).GetEmulatorPath(), QString());
}

TEST_F(ToolOptionsTest, SetApplicationPathIsTrueOnlyForAnExistingFolder) {
  WriteText(ProgramFolder() + QStringLiteral("plain.txt"), "x");
  struct Case {
    QString path;
    bool folder;
  };
  // A separator at the end makes no difference. A plain file is refused although it exists, and an
  // empty path is refused too, not taken as the current folder.
  const Case cases[] = {
      {program_.path(), true},
      {ProgramFolder(), true},
      {QStringLiteral("/"), true},
      {ProgramFolder() + "plain.txt", false},
      {ProgramFolder() + "missing", false},
      {QString(), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CDToolOptions::SetApplicationPath(c.path), c.folder) << c.path.toStdString();
}

// The programmer lists file is the fallback for a profile without a manufacturer list.
TEST_F(ToolOptionsTest, TheProgrammerListsFileIsReadExactlyWhenTheProfileHasNoManufacturerList) {
  // Longer than the 500 characters that are kept of an entry from the file.
  const QString longEntry = QString(600, QLatin1Char('x'));
  // The section and key names are matched whatever their case, and blanks around the equals sign
  // and after the value are dropped. The same key under [Other] comes first and must be passed
  // over.
  WriteText(ProgramFolder() + QStringLiteral("a dataman pro usb.txt"),
            "[Other]\nDPPromManufList=wrong\n[dppromlists]\ndppromManufList = AMD,Atmel \nDPPromTypeList=" +
                longEntry.toLatin1() + "\r\n");
  struct Case {
    const char* storedManufList;  // null: not stored
    const char* storedTypeList;
    QString manufList;
    QString typeList;
  };
  // An empty manufacturer list counts as none: in the second case both lists come from the file,
  // and "Kept types" gives way. Once a manufacturer list is stored the file is not used at all, so
  // the type list stays empty in the last two cases although the file has one.
  const Case cases[] = {
      {nullptr, nullptr, QStringLiteral("AMD,Atmel"), longEntry.left(500)},
      {"", "Kept types", QStringLiteral("AMD,Atmel"), longEntry.left(500)},
      {"Stored", nullptr, QStringLiteral("Stored"), QString()},
      {"Stored", "", QStringLiteral("Stored"), QString()},
  };
  for (const Case& c : cases) {
    // A null in the case means that the key must be absent, so the values of the case before have
    // to go first.
    Profile().clear();
    if (c.storedManufList)
      Store(QStringLiteral("ToolOptions/DPPromManufList"), QLatin1String(c.storedManufList));
    if (c.storedTypeList)
      Store(QStringLiteral("ToolOptions/DPPromTypeList"), QLatin1String(c.storedTypeList));
    CDToolOptions options(program_.path());
    options.Load();
    EXPECT_EQ(options.GetDPPromManufList(), c.manufList) << c.storedManufList;
    EXPECT_EQ(options.GetDPPromTypeList(), c.typeList) << c.storedManufList;
  }
}

TEST_F(ToolOptionsTest, AProgrammerSettingsFileReplacesWhatItHoldsAndResetsAMissingType) {
  const QString path = ProgramFolder() + QStringLiteral("programmer.ini");
  // VerifyRes is quoted so that its comma does not split it. ProgPromCmd is there but empty, which
  // is not the same as missing. The manufacturer list stands in both sections, and only the one
  // under [DPPromLists] counts.
  WriteText(path,
            "[ToolOptions]\n"
            "SelectIntelCmd=88 A\n"
            "VerifyRes=\"V, OK\"\n"
            "ProgPromCmd=\n"
            "DPPromManuf=Atmel\n"
            "DPPromManufList=ignored here\n"
            "[DPPromLists]\n"
            "DPPromManufList=AMD,Atmel,Intel\n");
  CDToolOptions options(program_.path());
  // Old values that show what becomes of each kind of entry. Those named in the file are replaced,
  // even by an empty text as with ProgPromCmd, and those it leaves out are kept. The programmer
  // type is the exception: the file does not name it, and 3 goes back to 0.
  options.SetProgrammerType(3);
  options.SetSelectIntelCmd(QStringLiteral("old select"));
  options.SetVerifyRes(QStringLiteral("old verify"));
  options.SetProgPromCmd(QStringLiteral("old prog"));
  options.SetClearRamCmd(QStringLiteral("kept"));
  options.SetDPPromType(QStringLiteral("kept type"));
  options.SetDPPromTypeList(QStringLiteral("kept,list"));
  options.LoadProgrammerSettings(path);

  EXPECT_EQ(options.GetProgrammerType(), 0);
  EXPECT_EQ(options.GetSelectIntelCmd(), QStringLiteral("88 A"));
  EXPECT_EQ(options.GetVerifyRes(), QStringLiteral("V, OK"));
  EXPECT_EQ(options.GetProgPromCmd(), QString());
  EXPECT_EQ(options.GetClearRamCmd(), QStringLiteral("kept"));
  EXPECT_EQ(options.GetDPPromManuf(), QStringLiteral("Atmel"));
  EXPECT_EQ(options.GetDPPromType(), QStringLiteral("kept type"));
  EXPECT_EQ(options.GetDPPromManufList(), QStringLiteral("AMD,Atmel,Intel"));
  EXPECT_EQ(options.GetDPPromTypeList(), QStringLiteral("kept,list"));
  // Nothing is saved until the options are.
  EXPECT_FALSE(Stored(QStringLiteral("ToolOptions/SelectIntelCmd")).isValid());

  // The second file holds only the type. SelectIntelCmd still has the value from the first file,
  // so a load changes nothing but the type and the entries it finds.
  WriteText(path, "[ToolOptions]\nProgrammerType=2\n");
  options.LoadProgrammerSettings(path);
  EXPECT_EQ(options.GetProgrammerType(), 2);
  EXPECT_EQ(options.GetSelectIntelCmd(), QStringLiteral("88 A"));
}

// A stored data or archive folder that cannot be found at start-up (a share not yet
// mounted) is stood in for by the default one for this run only, with a message naming
// both; the choice stays stored, through a save and the options sheet's OK, for the next
// start, when builds go to it again.
TEST_F(ToolOptionsTest, AStoredDataOrArchiveFolderThatIsMissingIsStoodInForThisRunOnly) {
  constexpr int kDataStandIn = 93650;
  constexpr int kArchiveStandIn = 93651;
  QTemporaryDir data, archive;
  // Neither folder is ever made. One path ends in a separator and the other does not, so both ways
  // of writing a path are tried, and the stored values are compared after cleanPath.
  const QString gone = ProgramFolder() + QStringLiteral("gone/");
  const QString goneArchive = ProgramFolder() + QStringLiteral("gone archive");
  const struct {
    const char* what;
    QString storedData, storedArchive;
    QString usedData, usedArchive;
    int dataMessages, archiveMessages;
  } cases[] = {
      {"data folder missing", gone, archive.path(), DefaultDataFolder(), archive.path() + QLatin1Char('/'), 1,
       0},
      {"archive folder missing", data.path(), goneArchive, data.path() + QLatin1Char('/'),
       data.path() + QStringLiteral("/Archive/"), 0, 1},
      {"both missing", gone, goneArchive, DefaultDataFolder(), DefaultArchiveFolder(), 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Profile().clear();
    Store(QStringLiteral("ToolOptions/DataPath"), c.storedData);
    Store(QStringLiteral("ToolOptions/ArchivePath"), c.storedArchive);
    Ui().ClearRecord();
    CDToolOptions options(program_.path());
    options.Load();
    EXPECT_EQ(options.GetDataPath(), c.usedData);
    EXPECT_EQ(options.GetArchivePath(), c.usedArchive);
    ASSERT_EQ(Ui().CountShown(kDataStandIn), c.dataMessages);
    ASSERT_EQ(Ui().CountShown(kArchiveStandIn), c.archiveMessages);
    // Each message must name the stored folder and the one used instead. A message with any number
    // but the data folder's is checked against the archive paths.
    for (const auto& message : Ui().Messages()) {
      const bool data = message.stringId == kDataStandIn;
      const QString stored = data ? c.storedData : c.storedArchive;
      const QString used = data ? c.usedData : c.usedArchive;
      EXPECT_TRUE(message.text.contains(stored) && message.text.contains(used)) << message.text.toStdString();
    }
    // Nothing was saved by the load; a save and the sheet's OK keep the choices.
    EXPECT_FALSE(Stored(QStringLiteral("ToolOptions/ComPort")).isValid());
    options.SetDataPath(options.GetDataPath());
    options.SetArchivePath(options.GetArchivePath());
    EXPECT_FALSE(options.Save());
    EXPECT_EQ(QDir::cleanPath(Stored(QStringLiteral("ToolOptions/DataPath")).toString()),
              QDir::cleanPath(c.storedData));
    EXPECT_EQ(QDir::cleanPath(Stored(QStringLiteral("ToolOptions/ArchivePath")).toString()),
              QDir::cleanPath(c.storedArchive));
  }
  // Folders the user then chooses are stored.
  CDToolOptions options(program_.path());
  options.Load();
  options.SetDataPath(data.path());
  options.SetArchivePath(archive.path());
  EXPECT_FALSE(options.Save());
  EXPECT_EQ(Stored(QStringLiteral("ToolOptions/DataPath")).toString(), data.path());
  EXPECT_EQ(Stored(QStringLiteral("ToolOptions/ArchivePath")).toString(), archive.path());
}

TEST_F(ToolOptionsTest, AnEmptyDataFolderIsReplacedAndAnExistingArchiveFolderKept) {
  QTemporaryDir archive;
  Store(QStringLiteral("ToolOptions/ArchivePath"), archive.path());
  CDToolOptions options(program_.path());
  options.Load();
  EXPECT_EQ(options.GetDataPath(), DefaultDataFolder());
  EXPECT_EQ(options.GetArchivePath(), archive.path() + QLatin1Char('/'));
  // The test never stores ComPort itself, so finding it means that Load saved the whole set. That
  // happens when no data folder is stored at all, but not when a stored one is merely missing, as
  // the test above checks.
  EXPECT_TRUE(Stored(QStringLiteral("ToolOptions/ComPort")).isValid());
}

TEST_F(ToolOptionsTest, ValidFoldersAreNeitherRepairedNorSaved) {
  QTemporaryDir data, archive;
  Store(QStringLiteral("ToolOptions/DataPath"), data.path());
  Store(QStringLiteral("ToolOptions/ArchivePath"), archive.path());
  CDToolOptions options(program_.path());
  // No working folder is stored here, and that alone must not make Load save: ComPort stays absent
  // below.
  options.Load();
  EXPECT_EQ(options.GetDataPath(), data.path() + QLatin1Char('/'));
  EXPECT_FALSE(Stored(QStringLiteral("ToolOptions/ComPort")).isValid());
  // The default data folder is made only when it is needed, so with a valid one stored there is
  // nothing at that place.
  EXPECT_FALSE(QFileInfo(DefaultDataFolder()).exists());
}

// A file where the program's folder should go makes the data folder impossible.
TEST_F(ToolOptionsTest, FoldersThatCannotBeMadeShowTheMessageOncePerLoad) {
  QTemporaryDir archive;
  struct Case {
    const char* what;
    QString storedArchive;
    QString archiveAfter;
  };
  // With no data folder there is nowhere to put a default archive, so the archive path stays empty
  // as well. An archive folder that is stored and exists is kept whatever happens to the data
  // folder.
  const Case cases[] = {
      {"both folders missing", QString(), QString()},
      {"archive folder valid", archive.path(), archive.path() + QLatin1Char('/')},
  };
  // A plain file with the name of the folder that would hold Data, so no folder can be made
  // beneath it. It stays for both cases, and the next SetUp removes it.
  WriteText(Documents() + QStringLiteral("/Jyx Vorn"), "in the way");
  for (const Case& c : cases) {
    Profile().clear();
    Ui().ClearRecord();
    if (!c.storedArchive.isEmpty()) Store(QStringLiteral("ToolOptions/ArchivePath"), c.storedArchive);
    CDToolOptions options(program_.path());
    options.Load();
    // In the first case two folders fail and there is still one message. The count of all messages
    // below also rules out a second one with another number.
    EXPECT_EQ(Ui().CountShown(42500), 1) << c.what;
    EXPECT_EQ(Ui().Messages().size(), 1u) << c.what;
    EXPECT_EQ(options.GetDataPath(), QString()) << c.what;
    EXPECT_EQ(options.GetArchivePath(), c.archiveAfter) << c.what;
    // Load saves the options even though the folders could not be made.
    EXPECT_TRUE(Stored(QStringLiteral("ToolOptions/BaudRate")).isValid()) << c.what;
    // Nothing was made relative to wherever the program runs.
    EXPECT_FALSE(QFileInfo(QStringLiteral("Archive")).exists()) << c.what;
    EXPECT_FALSE(QFileInfo(QStringLiteral("Standard Configs Vorn")).isSymLink()) << c.what;
  }
}

TEST_F(ToolOptionsTest, ShortcutsAreMadeOnlyWhereMissing) {
  CDToolOptions options(program_.path());
  options.Load();
  const QString dataFiles = UserWorkingFolder() + QStringLiteral("Data Files");
  ASSERT_TRUE(QFileInfo(dataFiles).isSymLink());
  QFile::remove(dataFiles);
  // A plain file at the shortcut's own place. Making the shortcut must not replace it, although it
  // is no link.
  WriteText(dataFiles, "the user's own file");

  // A new data folder gets its shortcut; the file in the working folder stays as it is.
  QTemporaryDir data;
  // The setter makes the shortcut at once; neither Load nor Save comes before the check.
  options.SetDataPath(data.path());
  EXPECT_EQ(QFileInfo(data.path() + QStringLiteral("/Standard Configs Vorn")).symLinkTarget(),
            UserWorkingFolder().chopped(1));
  EXPECT_EQ(ReadBytes(dataFiles), QByteArray("the user's own file"));

  // A new working folder gets its shortcut to the current data folder; the old ones stay.
  QTemporaryDir working;
  options.SetWorkingPath(working.path());
  // Leads to the folder given to SetDataPath above, not to the default data folder that Load had
  // set up.
  EXPECT_EQ(QFileInfo(working.path() + QStringLiteral("/Data Files")).symLinkTarget(), data.path());
  EXPECT_EQ(QFileInfo(data.path() + QStringLiteral("/Standard Configs Vorn")).symLinkTarget(),
            UserWorkingFolder().chopped(1));

  // A broken shortcut is still a shortcut: Load leaves it alone.
  QFile::remove(working.path() + QStringLiteral("/Data Files"));
  // QFileInfo::exists follows a link and is false for one that leads nowhere. Asking only that
  // would take this shortcut for a missing one and try to make it again.
  ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent"), working.path() + QStringLiteral("/Data Files")));
  options.Load();
  EXPECT_EQ(QFileInfo(working.path() + QStringLiteral("/Data Files")).symLinkTarget(),
            QStringLiteral("/nonexistent"));
}

TEST_F(ToolOptionsTest, AProgramWithoutAFolderShowsTheMessageAndKeepsTheUsersWorkingFolder) {
  // The braces matter: with round brackets the compiler would read this line as the declaration of
  // a function. The message comes from the constructor, as the check below stands before Load.
  CDToolOptions options{QString()};
  EXPECT_TRUE(Ui().WasShown(42059));
  EXPECT_EQ(options.GetWorkingPath(), UserWorkingFolder());
  options.Load();
  EXPECT_EQ(options.GetWorkingPath(), UserWorkingFolder());
  // The folder is made even though there is no program folder to copy support files from.
  EXPECT_TRUE(QFileInfo(UserWorkingFolder()).isDir());
}

TEST_F(ToolOptionsTest, AFailedSaveReturnsTrueAndTellsTheDeveloper) {
  const QString profileFile = Profile().fileName();
  // The file has to go first, as mkpath cannot make a folder where a file is.
  QFile::remove(profileFile);
  ASSERT_TRUE(QDir().mkpath(profileFile));  // a folder where the profile file should be
  DebugFlags::Set(1);
  CDToolOptions options(program_.path());
  const bool failed = options.Save();
  // The result is held in a variable so that the profile is put right before any check. The
  // settings object shared by the tests then syncs to a file again and not to a folder.
  QDir(profileFile).removeRecursively();
  Profile().sync();
  EXPECT_TRUE(failed);
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("Unable to save some or all DToolOptions in CDToolOptions::Save")));
}

TEST_F(ToolOptionsTest, TheCurrentEditMarkerIsKeptInTheProfile) {
  CDToolOptions options(program_.path());
  EXPECT_EQ(options.GetCurrentEdit(), QString());
  // Unlike Save, this returns true when it worked. It also writes to the profile without a Save,
  // since a second object reads the path back straight away. The comma in the name checks that the
  // path does not come back as a list.
  EXPECT_TRUE(options.SetCurrentEdit(QStringLiteral("/srv/Data/Junction,1.QSD")));
  EXPECT_EQ(CDToolOptions(program_.path()).GetCurrentEdit(), QStringLiteral("/srv/Data/Junction,1.QSD"));
  EXPECT_EQ(Stored(QStringLiteral("ToolOptions/CurrentEdit")).toString(),
            QStringLiteral("/srv/Data/Junction,1.QSD"));
}

TEST_F(ToolOptionsTest, TheInstanceLivesUntilDeleted) {
  CDToolOptions* first = CDToolOptions::GetInstance();
  EXPECT_EQ(CDToolOptions::GetInstance(), first);
  first->SetComPort(7);
  CDToolOptions::DeleteInstance();
  // The 7 was set but not saved. Getting 2, the default, shows that DeleteInstance drops unsaved
  // values and that the next GetInstance makes a new object. The last call leaves no instance
  // behind for later tests.
  EXPECT_EQ(CDToolOptions::GetInstance()->GetComPort(), 2);
  CDToolOptions::DeleteInstance();
}

}  // namespace
