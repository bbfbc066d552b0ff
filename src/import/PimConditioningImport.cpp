#include "datamodel/TrailingWhiteSpace.h"
#include "facilities/Conditioning.h"
#include "foundation/PlainTextFile.h"
#include "import/PimImport.h"

// The special conditioning file of a Pim site, copied into the conditioning
// pages. The text is not compiled here: the conditioning compiler checks it
// later.

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kClosingFin = QStringLiteral("FIN");
// Half the text limit of the conditioning page editor: a page is closed once
// it holds more, at the first line where the program is balanced.
constexpr qsizetype kPageLimit = 32767;

// Collects lines into pages. A page is closed only at a balanced point:
// every line holding "IFT" has had its line holding "END", and the ':' and
// '*' counts agree. Comments (from ';' on) stay in the page but are not counted.
class ConditioningPages {
 public:
  // Adds a line; true when the page is full and balanced, to be stored.
  bool AddLine(QString line) {
    RemoveTrailingWhiteSpace(line);
    line += kLineEnd;
    const qsizetype semicolon = line.indexOf(u';');
    const QStringView code = semicolon >= 0 ? QStringView(line).left(semicolon + 1) : QStringView(line);
    if (code.contains(u"IFT")) ++ifts_;
    if (code.contains(u"END")) ++ends_;
    // The last character of the code (the ';' or the line feed) is not counted.
    for (QChar c : code.chopped(1)) {
      if (c == u':')
        ++colons_;
      else if (c == u'*')
        ++stars_;
    }
    text_ += line;
    return text_.size() > kPageLimit && ifts_ == ends_ && colons_ == stars_;
  }
  // The page collected, the counts starting again.
  QString TakePage() {
    QString page = std::move(text_);
    text_.clear();
    ifts_ = ends_ = colons_ = stars_ = 0;
    return page;
  }

 private:
  QString text_;
  int ifts_ = 0;
  int ends_ = 0;
  int colons_ = 0;
  int stars_ = 0;
};

}  // namespace

int CPimImport::ImportConditioning(PlainTextFile& file) {
  ResetFileProgress();
  CDConditioning* conditioning = CDConditioning::GetInstance();
  OpenProgress(kImportingPimConditioning);
  if (!conditioning) {
    AddError(kImportNoConditioning);
    CloseProgress();
    return 0;
  }

  // A page the conditioning object refuses (a line that would end its section
  // in the configuration file) is reported; the other pages are still stored.
  const auto store = [this, conditioning](int number, const QString& page) {
    conditioning->GetPage(number);
    if (!conditioning->SetPage(number, page)) AddError(kImportNoConditioning);
  };

  const std::uint64_t length = static_cast<std::uint64_t>(file.GetLength());
  int result = 0;
  int pageNumber = 1;
  ConditioningPages pages;
  QString line;
  while (file.ReadString(line)) {
    if (StepFileProgress(length, static_cast<std::uint64_t>(file.GetPosition())) != 0 ||
        PumpProgress() != 0) {
      // The text read so far is still stored.
      result = 1;
      break;
    }
    if (pages.AddLine(line)) store(pageNumber++, pages.TakePage());
  }

  // Only the last page loses its closing "FIN".
  QString last = pages.TakePage();
  RemoveTrailingWhiteSpace(last);
  if (last.endsWith(kClosingFin)) {
    last.chop(kClosingFin.size());
    RemoveTrailingWhiteSpace(last);
  }
  store(pageNumber, last);
  CloseProgress();
  return result;
}
