// Every configuration the program can load comes back exactly as it saved
// it: load, save, load, save gives the same bytes twice, and every load of a
// file the program saved is clean. The samples, each configuration the
// model-pairing test makes on the Administration screen, report lines longer
// than a line read delivers at once, and samples whose model and firmware
// were changed by hand in the file.
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdint>

#include "SampleControllerModelsTestSupport.h"
#include "datamodel/StructureChanger.h"
#include "foundation/DotQZPFile.h"

namespace {

// The load's one message of the lines it could not read.
constexpr int kUnmatchedLine = 93200;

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
  // The lines a load left out for their values, and the loads that named a
  // line they could not read, over the three loads.
  QStringList unread;
  int unreadMessages = 0;
};

// The load of path into document, noting what it left out.
int LoadNoting(CJyxDoc& document, const QString& path, RoundTrip& trip) {
  const int shown = Ui().CountShown(kUnmatchedLine);
  const int result = document.Load(path);
  for (const UnreadLine& line : document.UnreadLines()) trip.unread.append(line.Description());
  trip.unreadMessages += Ui().CountShown(kUnmatchedLine) - shown;
  return result;
}

RoundTrip RoundTripOf(const QString& path, const QString& folder) {
  RoundTrip trip;
  CJyxDoc document;
  const QString first = QDir(folder).filePath(QStringLiteral("first.QSD"));
  const QString second = QDir(folder).filePath(QStringLiteral("second.QSD"));
  trip.firstLoad = LoadNoting(document, path, trip);
  if (trip.firstLoad == kLoadOk || trip.firstLoad == kLoadChecksumSuspect) {
    EXPECT_EQ(document.SaveAs(first), 0);
    trip.firstSave = Bytes(first);
    document.CloseSource();
    trip.secondLoad = LoadNoting(document, first, trip);
    EXPECT_EQ(document.SaveAs(second), 0);
    trip.secondSave = Bytes(second);
    document.CloseSource();
    trip.thirdLoad = LoadNoting(document, second, trip);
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

// A text's part of the configuration checksum, as the file format counts a
// text: the low byte of each character, then its length.
std::uint8_t TextChecksum(const QString& text) {
  std::uint8_t sum = 0;
  for (const QChar c : text) sum = std::uint8_t(sum + std::uint8_t(c.unicode()));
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

// A text as the configuration file holds it: each 16-bit unit by itself, so
// a character outside the basic plane is two three-byte sequences.
QByteArray FileBytes(const QString& text) {
  QByteArray bytes;
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit < 0x80) {
      bytes += char(unit);
    } else if (unit < 0x800) {
      bytes += char(0xC0 | (unit >> 6));
      bytes += char(0x80 | (unit & 0x3F));
    } else {
      bytes += char(0xE0 | (unit >> 12));
      bytes += char(0x80 | ((unit >> 6) & 0x3F));
      bytes += char(0x80 | (unit & 0x3F));
    }
  }
  return bytes;
}

// The file with the value of the first line starting with key replaced, and
// its stored checksum moved by the change of the text's part.
QByteArray WithTextValue(const QByteArray& file, const QByteArray& key, const QString& value) {
  const qsizetype start = file.indexOf("\r\n" + key);
  EXPECT_GE(start, 0) << key.constData();
  const qsizetype valueStart = start + 2 + key.size();
  const qsizetype end = file.indexOf("\r\n", valueStart);
  const QString old = QString::fromUtf8(file.mid(valueStart, end - valueStart));
  const QByteArray edited = file.left(valueStart) + FileBytes(value) + file.mid(end);
  return WithChecksumMovedBy(edited, std::uint8_t(TextChecksum(value) - TextChecksum(old)));
}

// The file as a report with the lines given: the import report's body
// replaced (lines ended CR LF) and the checksum moved to count it.
QByteArray WithReport(const QByteArray& file, const QStringList& lines) {
  QByteArray body;
  for (const QString& line : lines) body += FileBytes(line) + "\r\n";
  return WithChecksumMovedBy(ReplaceSectionBody(file, "[DImportErrors]", body),
                             TextChecksum(lines.join(u'\n')));
}

class ConfigurationRoundTripTest : public SampleControllerModelsTest {
 protected:
  // What the first load and save of a file of the table must give.
  enum class First {
    OwnSave,  // the program saved the file exactly so: a clean load, and a save gives back its bytes
    Clean,    // a valid file written otherwise (by hand, another line end): a clean load
    Any,      // a file changed by hand without its checksum: clean or suspect
  };
  struct Case {
    QString name;
    QString path;
    First first;
    // For a package: the source file it holds, which the first save gives back.
    QByteArray source = {};
  };

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(files_.path()).filePath(name + QStringLiteral(".QSD"));
    WriteFile(path, bytes);
    return path;
  }

  // A package named name holding the source file, as the PROM image writer packs it.
  QString Package(const QString& name, const QByteArray& source) {
    const QString folder = QDir(files_.path()).filePath(QStringLiteral("packed"));
    QDir().mkpath(folder);
    const QString member = QDir(folder).filePath(name + QStringLiteral(".QSD"));
    WriteFile(member, source);
    const QString path = QDir(files_.path()).filePath(name + QStringLiteral(".QZP"));
    {
      std::unique_ptr<DotQZPFile> package = DotQZPFile::OpenOrCreate(path, true);
      EXPECT_TRUE(package && package->Compress(member));
    }
    QFile::remove(member);
    return path;
  }

  void Expect(const Case& c) {
    SCOPED_TRACE(c.name.toStdString());
    const QByteArray before = Bytes(c.path);
    const RoundTrip trip = RoundTripOf(c.path, trips_.path());
    EXPECT_TRUE(Bytes(c.path) == before) << "the load changed the file";
    if (c.first == First::Any) {
      EXPECT_TRUE(trip.firstLoad == kLoadOk || trip.firstLoad == kLoadChecksumSuspect) << trip.firstLoad;
    } else {
      EXPECT_EQ(trip.firstLoad, kLoadOk);
    }
    if (c.first == First::OwnSave) {
      EXPECT_TRUE(trip.firstSave == (c.source.isEmpty() ? before : c.source))
          << "the first save changed the program's own file";
    }
    EXPECT_EQ(trip.secondLoad, kLoadOk);
    EXPECT_EQ(trip.thirdLoad, kLoadOk);
    EXPECT_FALSE(trip.firstSave.isEmpty());
    EXPECT_TRUE(trip.secondSave == trip.firstSave) << "the second save differs from the first";
    // A valid file has no line a load could not read.
    EXPECT_EQ(trip.unread, QStringList());
    EXPECT_EQ(trip.unreadMessages, 0);
  }

  QTemporaryDir files_;
  QTemporaryDir trips_;
};

TEST_F(ConfigurationRoundTripTest, EveryConfigurationLoadsBackAsItWasSaved) {
  ASSERT_TRUE(files_.isValid());
  ASSERT_TRUE(trips_.isValid());
  std::vector<Case> cases;
  for (const QString& name : QDir(ExamplesFolder()).entryList({QStringLiteral("*.QSD")}, QDir::Files)) {
    const QString path = QDir(ExamplesFolder()).filePath(name);
    cases.push_back({QStringLiteral("sample ") + name, path, First::OwnSave});
    // The same in a package, as the PROM image writer packs it.
    cases.push_back({QStringLiteral("package of ") + name,
                     Package(QStringLiteral("Packed ") + QFileInfo(name).completeBaseName(), Bytes(path)),
                     First::OwnSave, Bytes(path)});
  }
  for (const auto& [kind, name] : kCases)
    cases.push_back({QStringLiteral("build case ") + name, PathOf(name), First::OwnSave});

  // Report lines about the longest length a line read delivers at once, and
  // about twice that, between two short ones, with the checksum as the
  // program counts the report: whole. As the program writes them (CR LF), and
  // with line feeds alone as a file edited elsewhere has them.
  const QByteArray sample = Bytes(QDir(ExamplesFolder()).filePath(QStringLiteral("FourArmJunction.QSD")));
  for (const int length : {32767, 32768, 32769, 40000, 65536, 65537}) {
    const QByteArray file =
        WithReport(sample, {QStringLiteral("first"), QString(length, u'x'), QStringLiteral("last")});
    cases.push_back({QStringLiteral("report line of %1 characters").arg(length),
                     Write(QStringLiteral("Report%1").arg(length), file), First::OwnSave});
    QByteArray lineFeeds = file;
    lineFeeds.replace("\r\n", "\n");
    cases.push_back({QStringLiteral("report line of %1 characters, LF line ends").arg(length),
                     Write(QStringLiteral("ReportLf%1").arg(length), lineFeeds), First::Clean});
  }
  // Long lines of characters of two and three bytes, across the blocks a read takes.
  for (const auto& [character, length] :
       {std::pair{u'\u00e9', 32768}, {u'\u20ac', 32769}, {u'\u4e2d', 65537}}) {
    const QByteArray file = WithReport(sample, {QString(length, QChar(character)), QStringLiteral("last")});
    cases.push_back(
        {QStringLiteral("report line of %1 characters U+%2").arg(length).arg(int(character), 4, 16),
         Write(QStringLiteral("Wide%1").arg(length), file), First::OwnSave});
  }
  // Text beyond ASCII in names and report lines, a character outside the
  // basic plane among them.
  {
    const QString name = QStringLiteral("J\u00fcrgen \u00d8stergaard \u20ac \u4e2d\u6587 \U0001F6A6");
    QByteArray file = WithTextValue(sample, "Name:", name);
    file = WithTextValue(file, "TypeDesc:", QStringLiteral("Stra\u00dfe nach M\u00fcnchen \u2192 Nord"));
    file =
        WithReport(file, {QStringLiteral("\u00c9tape \u00e9crite"), name, QStringLiteral("\u00a0x \u3000y")});
    cases.push_back({QStringLiteral("names and report beyond ASCII"),
                     Write(QStringLiteral("Stra\u00dfe \u4e2d"), file), First::OwnSave});
    cases.push_back({QStringLiteral("package with a name beyond ASCII"),
                     Package(QStringLiteral("Kreuzung M\u00fcller \u4e2d"), file), First::OwnSave, file});
  }
  // A file without the byte-order mark, in the plain code page, with
  // characters of its upper half.
  {
    const QString line = QStringLiteral("Stra\u00dfe \u20ac caf\u00e9");
    QByteArray file = WithReport(sample, {QStringLiteral("plain"), line});
    file.replace(FileBytes(line), QByteArray("Stra\xdf"
                                             "e \x80 caf\xe9"));
    cases.push_back(
        {QStringLiteral("plain code page"), Write(QStringLiteral("Plain"), file.mid(3)), First::Clean});
  }
  // A section of a later version, which this one keeps as it read it, with
  // a long line beyond ASCII.
  {
    const qsizetype crc = sample.indexOf("[ConfigCrc]\r\n");
    const QByteArray later =
        "[LaterSection]\r\nText:" + FileBytes(QString(65537, u'\u00e9')) + "\r\n**EOO\r\n";
    cases.push_back({QStringLiteral("section of a later version with a long line"),
                     Write(QStringLiteral("Later"), sample.left(crc) + later + sample.mid(crc)),
                     First::OwnSave});
  }
  // A file as an editor may leave it: without the line end of its last line,
  // and with a long line of no section last, without its line end.
  cases.push_back({QStringLiteral("no line end after the last line"),
                   Write(QStringLiteral("NoLastLineEnd"), sample.chopped(2)), First::Clean});
  cases.push_back({QStringLiteral("long line last without its line end"),
                   Write(QStringLiteral("LongLast"), sample + QByteArray(40000, 'y')), First::Clean});

  // The model and firmware changed by hand, as the Pelko case was found, and
  // every other model with the sample's firmware and with the newest.
  const char* const models[] = {"Rask",      "Murv",  "Vimbo",     "Vimbo ELV", "Kelmo",
                                "Kelmo ELV", "Pelko", "Pelko ELV", "Pelko LED"};
  for (const char* model : models) {
    for (const char* firmware : {"KX512 ISS 25", "47514 ISS 6"}) {
      cases.push_back(
          {QStringLiteral("by hand: %1 on %2").arg(QLatin1String(model), QLatin1String(firmware)),
           Write(QStringLiteral("Hand") + QString::number(cases.size()), WithModel(sample, model, firmware)),
           First::Any});
    }
  }
  for (const Case& c : cases) Expect(c);

  // Phases, stages and streams added and removed, then saved: in the sample
  // and in the sample moved by hand to the 248-line hardware (saved once).
  {
    CJyxDoc document;
    const QString pelko = QDir(files_.path()).filePath(QStringLiteral("PelkoSaved.QSD"));
    const int handLoad =
        document.Load(Write(QStringLiteral("PelkoByHand"), WithModel(sample, "Pelko ELV", "47514 ISS 6")));
    ASSERT_TRUE(handLoad == kLoadOk || handLoad == kLoadChecksumSuspect) << handLoad;
    ASSERT_EQ(document.SaveAs(pelko), 0);
    document.CloseSource();
    for (const QString& source :
         {QDir(ExamplesFolder()).filePath(QStringLiteral("FourArmJunction.QSD")), pelko}) {
      const QString path = QDir(files_.path()).filePath(QStringLiteral("Restructured.QSD"));
      ASSERT_EQ(document.Load(source), kLoadOk);
      EXPECT_TRUE(StructureChanger::AppendRealPhase());
      EXPECT_TRUE(StructureChanger::InsertRealPhase(0));
      EXPECT_TRUE(StructureChanger::AppendDummyPhase());
      EXPECT_TRUE(StructureChanger::DeletePhase(2));
      EXPECT_TRUE(StructureChanger::InsertStage(1));
      EXPECT_TRUE(StructureChanger::AppendStage());
      EXPECT_TRUE(StructureChanger::DeleteStage(0));
      EXPECT_TRUE(StructureChanger::AppendStream());
      EXPECT_TRUE(StructureChanger::DeleteStream(0));
      ASSERT_EQ(document.SaveAs(path), 0);
      document.CloseSource();
      Expect({QStringLiteral("phases, stages and streams changed in ") + QFileInfo(source).fileName(), path,
              First::OwnSave});
    }
  }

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
    Expect({QStringLiteral("made on the screen: ") + name, path, First::OwnSave});
  }
}

}  // namespace
