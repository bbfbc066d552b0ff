#include "app/ViewMergeDocument.h"

#include "app/JyxView.h"
#include "foundation/ConfigurationFiles.h"

bool ViewMergeDocument::LoadSource(const QString& path) {
  CJyxView* view = CJyxView::Instance();
  return view && view->LoadSource(path, false) == CJyxView::kLoaded;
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
