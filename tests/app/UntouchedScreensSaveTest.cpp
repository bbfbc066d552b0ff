// A configuration opened for edit, every screen it offers visited and left
// without a change, then saved: no screen refuses what the file holds, and
// the file is written as it was, but for the edit's own record (the name and
// reason, the edit issue) and the checksum. The samples, and each
// configuration the model-pairing test makes on the Administration screen
// and builds.
#include <QRegularExpression>
#include <iostream>

#include "SampleControllerModelsTestSupport.h"

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's lines but the edit's record and the checksum: the name and
// reason sections, "EDIT Issue:" and "Crc:".
QList<QByteArray> LinesButEditRecord(const QByteArray& file) {
  QList<QByteArray> kept;
  bool inRecord = false;
  for (const QByteArray& line : file.split('\n')) {
    if (line.startsWith("[NameReason]")) inRecord = true;
    const bool recordLine = inRecord;
    if (inRecord && line.startsWith("**EOO")) inRecord = false;
    if (recordLine || line.startsWith("EDIT Issue:") || line.startsWith("Crc:")) continue;
    kept.append(line);
  }
  return kept;
}

// The first line where two files differ, for the failure message.
QString FirstDifference(const QList<QByteArray>& before, const QList<QByteArray>& after) {
  for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
    const QByteArray a = before.value(i);
    const QByteArray b = after.value(i);
    if (a != b)
      return QStringLiteral("line %1: \"%2\" became \"%3\"")
          .arg(i + 1)
          .arg(QString::fromUtf8(a.trimmed()), QString::fromUtf8(b.trimmed()));
  }
  return {};
}

}  // namespace

class UntouchedScreensSaveTest : public SampleControllerModelsTest {
 protected:
  // Opens the file for edit, visits every screen it offers from the first to
  // the last and back to the one it opened on, leaving each with Next or
  // Previous as the engineer does and answering No to every question, saves
  // and closes. False when a screen refused to be left.
  bool VisitEveryScreenAndSave(const QString& path, QString& refused) {
    Open(path);
    if (frame_->FrameMode() != 1) {
      refused = QStringLiteral("the file did not open for edit");
      return false;
    }
    ErrorsNotViewed services;
    services.DeclineQuestions();
    CDScreenNav* nav = CDScreenNav::GetPointer();
    const std::uint16_t opened = nav->GetCurrentScreen();
    const auto move = [&](int command) {
      const std::uint16_t here = nav->GetCurrentScreen();
      const bool moved = frame_->RunCommandId(command) && nav->GetCurrentScreen() != here;
      if (!moved || ErrorsWindowShown()) {
        refused = QStringLiteral("screen %1 refused to be left: %2")
                      .arg(here)
                      .arg(view_->EditMode() && view_->EditMode()->GetForm()
                               ? view_->EditMode()->GetForm()->m_strErrorText.simplified()
                               : QString());
        return false;
      }
      return true;
    };
    for (int step = 0;
         step < CDScreenNav::GetEntryCount() && nav->GetPrevScreen(true) != nav->GetCurrentScreen(); ++step)
      if (!move(CommandId::kPreviousScreen)) return false;
    for (int step = 0;
         step < CDScreenNav::GetEntryCount() && nav->GetNextScreen(true) != nav->GetCurrentScreen(); ++step)
      if (!move(CommandId::kNextScreen)) return false;
    for (int step = 0; step < CDScreenNav::GetEntryCount() && nav->GetCurrentScreen() != opened; ++step)
      if (!move(CommandId::kPreviousScreen)) return false;
    if (!frame_->RunCommandId(CommandId::kFileSave)) return false;
    commands_->OnFileEditClose();
    Ui().ClearRecord();
    return true;
  }

  // The file visited and saved as above; the saved file is the one before
  // but for the edit's record and the checksum.
  void ExpectSavedAsItWas(const QString& path) {
    const QByteArray before = Bytes(path);
    ASSERT_FALSE(before.isEmpty());
    QString refused;
    ASSERT_TRUE(VisitEveryScreenAndSave(path, refused)) << refused.toStdString();
    const QList<QByteArray> was = LinesButEditRecord(before);
    const QList<QByteArray> is = LinesButEditRecord(Bytes(path));
    EXPECT_TRUE(was == is) << FirstDifference(was, is).toStdString();
  }
};

TEST_F(UntouchedScreensSaveTest, EverySampleLeftScreenByScreenSavesAsItWas) {
  for (const QString& name : QDir(ExamplesFolder()).entryList({QStringLiteral("*.QSD")}, QDir::Files)) {
    SCOPED_TRACE(name.toStdString());
    const QString copy = DataFile(name);
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(QDir(ExamplesFolder()).filePath(name), copy));
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ExpectSavedAsItWas(copy);
  }
}

// Each pairing the Administration screen offers, its screens filled as the
// engineer fills them, built and saved by the program, then opened again.
TEST_F(UntouchedScreensSaveTest, EveryModelPairingLeftScreenByScreenSavesAsItWas) {
  QStringList names;
  int checked = 0;
  for (const auto& [h, f, firmware] : OfferedPairings(names)) {
    const QString name = names[h] + QStringLiteral(" on ") + firmware;
    SCOPED_TRACE(name.toStdString());
    Gjd& form = OpenSample();
    SwitchTo(form, h, f);
    ASSERT_TRUE(WalkTheScreensFillingNextStages()) << "a screen still wants data";
    CompileAll();
    const QString path = DataFile(QStringLiteral("Paired.QSD"));
    QFile::remove(path);
    ASSERT_EQ(document_.SaveAs(path), 0);
    CloseWithoutSaving();
    ExpectSavedAsItWas(path);
    ++checked;
  }
  std::cout << "[ untouched ] " << checked << " pairings opened and left\n";
  EXPECT_EQ(checked, int(OfferedPairings(names).size()));
}
