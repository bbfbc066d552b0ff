#pragma once

// The screens of the open configuration opened and left untouched, as an
// engineer visiting them does, so that a configuration the tests made through
// the data objects holds what the screens store, as the program's own do.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/ScreenFactory.h"
#include "foundation/SilentUiServices.h"
#include "foundation/UiServices.h"

// Takes down nothing and shows nothing while the screens are left; a question
// is answered as leaving the screen alone would.
class LeavingServices final : public UiServices {
 public:
  LeavingServices() : previous_(&UiServices::Get()) { UiServices::Install(this); }
  ~LeavingServices() override { UiServices::Install(previous_); }
  LeavingServices(const LeavingServices&) = delete;
  LeavingServices& operator=(const LeavingServices&) = delete;
  int ShowMessage(const MessageRequest& request) override {
    if (!request.IsQuestion()) return kAnswerOk;
    return request.buttons == MessageButtons::YesNo ? kAnswerNo : kAnswerCancel;
  }
  QStringList ChooseFiles(const FileDialogRequest&) override { return {}; }
  QString ChooseFolder(const QString&, const QString&) override { return {}; }
  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override {
    return silent_.OpenProgress(caption);
  }
  std::unique_ptr<ActivityWindow> OpenActivity(const QString& text) override {
    return silent_.OpenActivity(text);
  }
  void SetWaitCursor(bool) override {}
  void SetBusy(bool) override {}
  void ProcessEvents() override {}

 private:
  UiServices* previous_;
  SilentUiServices silent_;
};

// Leaves every screen the configuration offers for which `which` holds (all
// of them without it), each on every part it shows. Each refusal met, as
// "<screen>: <the screen's error text>"; empty when none.
inline QStringList LeaveScreens(const std::function<bool(std::uint16_t)>& which = {}) {
  QStringList refusals;
  CDScreenNav* navigator = CDScreenNav::GetPointer();
  if (!navigator) return refusals;
  if (CDSiteData* site = CDSiteData::GetPointer()) site->UpdateScreenNav();
  const LeavingServices quiet;
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
    const CDBaseScreenNav::SCREEN_ENTRY entry = navigator->GetEntry(i);
    if (!entry.enabled || !entry.available || !ScreenFactory::Find(entry.screenId)) continue;
    if (which && !which(entry.screenId)) continue;
    const std::unique_ptr<CVBaseFrm> form(ScreenFactory::Create(entry.screenId));
    form->ShowForm(true, 1);
    for (int page = 0; page < form->FormPageCount(); ++page) {
      if (page > 0) form->ShowFormPage(page);
      if (!form->CommitShownGrids() || !form->SaveFrmData())
        refusals.append(entry.title + QStringLiteral(": ") + form->m_strErrorText.simplified());
    }
  }
  return refusals;
}
