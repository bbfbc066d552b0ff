// Every configuration the program can load comes back exactly as it saved
// it: load, save, load, save gives the same bytes twice, and every load of a
// file the program saved is clean. The samples, each configuration the
// model-pairing test makes on the Administration screen, report lines longer
// than a line read delivers at once, and samples whose model and firmware
// were changed by hand in the file.
#include <QRegularExpression>
#include <cstdint>

#include "SampleControllerModelsTestSupport.h"

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a load, save, load, save and one more load of a file gave.
struct RoundTrip {
  int firstLoad = -1;
  int secondLoad = -1;
  int thirdLoad = -1;
  QByteArray firstSave;
  QByteArray secondSave;
};

RoundTrip RoundTripOf(const QString& path, const QString& folder) {
  RoundTrip trip;
  CJyxDoc document;
  const QString first = QDir(folder).filePath(QStringLiteral("first.QSD"));
  const QString second = QDir(folder).filePath(QStringLiteral("second.QSD"));
  trip.firstLoad = document.Load(path);
  if (trip.firstLoad == kLoadOk || trip.firstLoad == kLoadChecksumSuspect) {
    EXPECT_EQ(document.SaveAs(first), 0);
    trip.firstSave = Bytes(first);
    document.CloseSource();
    trip.secondLoad = document.Load(first);
    EXPECT_EQ(document.SaveAs(second), 0);
    trip.secondSave = Bytes(second);
    document.CloseSource();
    trip.thirdLoad = document.Load(second);
  }
  document.CloseSource();
  return trip;
}

// The file with the body of the section under the header replaced (lines end with CR LF).
QByteArray ReplaceSectionBody(const QByteArray& file, const QByteArray& header, const QByteArray& body) {
  const qsizetype start = file.indexOf(header + "\r\n");
  EXPECT_GE(start, 0) << header.constData();
  const qsizetype bodyStart = start + header.size() + 2;
  const qsizetype end = file.indexOf("**EOO\r\n", bodyStart);
  return file.left(bodyStart) + body + file.mid(end);
}

// A report's part of the configuration checksum, as the file format counts a
// text: the low byte of each character, then its length.
std::uint8_t TextChecksum(const QByteArray& text) {
  std::uint8_t sum = 0;
  for (const char c : text) sum = std::uint8_t(sum + std::uint8_t(c));
  return std::uint8_t(sum + std::uint8_t(text.size()));
}

// The file with its stored checksum moved by delta, complement and all, as
// an engineer who edits a report by hand and corrects the checksum leaves it.
QByteArray WithChecksumMovedBy(const QByteArray& file, std::uint8_t delta) {
  const QRegularExpression crcLine(QStringLiteral("\r\nCrc:(\\d+),(\\d+)\r\n"));
  const QRegularExpressionMatch match = crcLine.match(QString::fromLatin1(file));
  EXPECT_TRUE(match.hasMatch());
  const auto crc = std::uint8_t(match.captured(1).toInt() + delta);
  QByteArray moved = file;
  moved.replace(match.capturedStart(), match.capturedLength(),
                "\r\nCrc:" + QByteArray::number(crc) + ',' + QByteArray::number(std::uint8_t(~crc)) + "\r\n");
  return moved;
}

// The four-arm sample's model and firmware lines changed by hand.
QByteArray WithModel(const QByteArray& file, const QByteArray& hardware, const QByteArray& firmware) {
  QByteArray edited = file;
  const QRegularExpression lines[] = {QRegularExpression(QStringLiteral("\r\nCon Hardware:[^\r]*\r\n")),
                                      QRegularExpression(QStringLiteral("\r\nCon Type:[^\r]*\r\n"))};
  const QByteArray values[] = {"\r\nCon Hardware:" + hardware + "\r\n", "\r\nCon Type:" + firmware + "\r\n"};
  for (int i = 0; i < 2; ++i) {
    const QRegularExpressionMatch match = lines[i].match(QString::fromLatin1(edited));
    EXPECT_TRUE(match.hasMatch());
    edited.replace(match.capturedStart(), match.capturedLength(), values[i]);
  }
  return edited;
}

class ConfigurationRoundTripTest : public SampleControllerModelsTest {
 protected:
  // One file of the table: where it lies, and whether the program itself
  // saved it exactly so (then its first load is clean and its first save
  // gives back its own bytes).
  struct Case {
    QString name;
    QString path;
    bool ownSave;
  };

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(files_.path()).filePath(name + QStringLiteral(".QSD"));
    WriteFile(path, bytes);
    return path;
  }

  void Expect(const Case& c) {
    SCOPED_TRACE(c.name.toStdString());
    const RoundTrip trip = RoundTripOf(c.path, trips_.path());
    if (c.ownSave) {
      EXPECT_EQ(trip.firstLoad, kLoadOk);
      EXPECT_TRUE(trip.firstSave == Bytes(c.path)) << "the first save changed the program's own file";
    } else {
      EXPECT_TRUE(trip.firstLoad == kLoadOk || trip.firstLoad == kLoadChecksumSuspect) << trip.firstLoad;
    }
    EXPECT_EQ(trip.secondLoad, kLoadOk);
    EXPECT_EQ(trip.thirdLoad, kLoadOk);
    EXPECT_FALSE(trip.firstSave.isEmpty());
    EXPECT_TRUE(trip.secondSave == trip.firstSave) << "the second save differs from the first";
  }

  QTemporaryDir files_;
  QTemporaryDir trips_;
};

TEST_F(ConfigurationRoundTripTest, EveryConfigurationLoadsBackAsItWasSaved) {
  ASSERT_TRUE(files_.isValid());
  ASSERT_TRUE(trips_.isValid());
  std::vector<Case> cases;
  for (const QString& name : QDir(ExamplesFolder()).entryList({QStringLiteral("*.QSD")}, QDir::Files))
    cases.push_back({QStringLiteral("sample ") + name, QDir(ExamplesFolder()).filePath(name), true});
  for (const auto& [kind, name] : kCases)
    cases.push_back({QStringLiteral("build case ") + name, PathOf(name), true});

  // A report line of the longest length a line read delivers at once, one
  // more, and longer still, between two short ones, with the checksum as the
  // program counts the report: whole.
  const QByteArray sample = Bytes(QDir(ExamplesFolder()).filePath(QStringLiteral("FourArmJunction.QSD")));
  for (const int length : {32768, 32769, 40000}) {
    const QByteArray line(length, 'x');
    const QByteArray body = "first\r\n" + line + "\r\nlast\r\n";
    const QByteArray report = "first\n" + line + "\nlast";
    const QByteArray file =
        WithChecksumMovedBy(ReplaceSectionBody(sample, "[DImportErrors]", body), TextChecksum(report));
    cases.push_back({QStringLiteral("report line of %1 characters").arg(length),
                     Write(QStringLiteral("Report%1").arg(length), file), true});
  }

  // The model and firmware changed by hand, as the Pelko case was found, and
  // every other model with the sample's firmware and with the newest.
  const char* const models[] = {"Rask",      "Murv",  "Vimbo",     "Vimbo ELV", "Kelmo",
                                "Kelmo ELV", "Pelko", "Pelko ELV", "Pelko LED"};
  for (const char* model : models) {
    for (const char* firmware : {"KX512 ISS 25", "47514 ISS 6"}) {
      cases.push_back(
          {QStringLiteral("by hand: %1 on %2").arg(QLatin1String(model), QLatin1String(firmware)),
           Write(QStringLiteral("Hand") + QString::number(cases.size()), WithModel(sample, model, firmware)),
           false});
    }
  }
  for (const Case& c : cases) Expect(c);

  // Each configuration the model-pairing test makes, as the program saves it
  // after the build.
  QStringList names;
  for (const auto& [h, f, firmware] : OfferedPairings(names)) {
    const QString name = names[h] + QStringLiteral(" on ") + firmware;
    SCOPED_TRACE(name.toStdString());
    Gjd& form = OpenSample();
    SwitchTo(form, h, f);
    WalkTheScreens();
    CompileAll();
    const QString path = QDir(files_.path()).filePath(QStringLiteral("Paired.QSD"));
    ASSERT_EQ(document_.SaveAs(path), 0);
    CloseWithoutSaving();
    Expect({QStringLiteral("made on the screen: ") + name, path, true});
  }
}

}  // namespace
