#include "app/ViewMergeDocument.h"

#include "app/JyxView.h"
#include "app/UnreadLinesGuard.h"
#include "foundation/ConfigurationFiles.h"
#include "foundation/UiServices.h"

namespace {

// "The controller changes were not merged and nothing was written: the configuration holds lines
// that could not be read ...\n\n%s"
constexpr int kMergeUnreadLines = 93268;
// "The controller changes were not merged and nothing was written: the screens refuse ...:\n\n%s"
constexpr int kMergeRefused = 92412;

}  // namespace

bool ViewMergeDocument::LoadSource(const QString& path) {
  CJyxView* view = CJyxView::Instance();
  if (!view || view->LoadSource(path, false) != CJyxView::kLoaded) return false;
  // The merge saves what it loaded: a configuration holding lines its load
  // could not read would be saved over them, so it is not merged into.
  // So is one whose screens refuse what it holds: the merge would save it.
  if (UnreadLinesGuard::Refuse(view->Document(), kMergeUnreadLines) == 0) {
    if (!view->ScreensRefuse()) return true;
    ShowUserMessage(kMergeRefused, {view->RefusedLinesListed()}, MessageButtons::Ok, MessageIcon::Error);
  }
  view->CloseSource();
  return false;
}

int ViewMergeDocument::SaveSourceAs(const QString& path) {
  CJyxView* view = CJyxView::Instance();
  if (!view) return 1;
  const CJyxView::FileTitleSource frameTitle = view->GetFileTitleSource();
  const QString title = ConfigurationFiles::NameOf(path);
  view->SetFileTitleSource([title] { return title; });
  const int result = view->Save(path);
  view->SetFileTitleSource(frameTitle);
  return result;
}

void ViewMergeDocument::CloseSource() {
  if (CJyxView* view = CJyxView::Instance()) view->CloseSource();
}

void ViewMergeDocument::Install() {
  static ViewMergeDocument document;
  MergeDocument::Install(&document);
}
