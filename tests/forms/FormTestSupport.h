#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <ostream>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/NameReason.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "forms/dialogs/NameReasonDlg.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/FormHost.h"
#include "forms/framework/ScreenFactory.h"
#include "foundation/StringTable.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void Fill(CVNameReason& dialog, const QString& name, const QString& reason) {
  ControlId::Find<QLineEdit>(&dialog, CVNameReason::kNameId)->setText(name);
  ControlId::Find<QPlainTextEdit>(&dialog, CVNameReason::kReasonId)->setPlainText(reason);
}

// Runs the steps on the name and reason dialog once the edit mode shows it.
inline void WhenNameReasonShows(std::function<void(CVNameReason&)> steps) {
  QTimer::singleShot(0, [steps] {
    CVNameReason* dialog = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* candidate = qobject_cast<CVNameReason*>(window); candidate && candidate->isVisible())
        dialog = candidate;
    if (!dialog) {
      ADD_FAILURE() << "the name and reason dialog is not shown";
      return;
    }
    steps(*dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the name and reason dialog stayed open";
      dialog->reject();
    }
  });
}

// A small data form: one number box (id 1001) of 0 to 10 whose value it
// stores in `stored`, with the validation text the screens build.
class NumberForm : public CVBaseFrm {
 public:
  static constexpr int kBoxId = 1001;
  static constexpr int kTooBigMessage = 40118;

  NumberForm()
      : CVBaseFrm(900, [](CVBaseFrm& form) {
          auto* layout = new QVBoxLayout(&form);
          auto* box = new QLineEdit(&form);
          ControlId::Set(box, kBoxId);
          layout->addWidget(box);
        }) {
    m_exchange.Add(kBoxId, ExchangeKind::IntOrBlank, &value, 0, 10, kTooBigMessage);
  }
  void LoadFrmData() override {
    value = stored;
    UpdateData(false);
  }
  bool SaveFrmData() override {
    StartValidation();
    UpdateData(true);
    if (!FinishValidation()) return false;
    StoreIfChanged(stored, value);
    return true;
  }
  void Undo() override { LoadFrmData(); }
  void ShowErrorLocation(const QString& line) override { shownLocations.append(line); }
  void SetBoxText(const QString& text) { qobject_cast<QLineEdit*>(Control(kBoxId))->setText(text); }

  int value = 0;
  int stored = 0;
  QStringList shownLocations;
};

// The objects of an open configuration, a view to hold the forms and clean
// process-wide state around each test.
class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area_ = std::make_unique<QScrollArea>();
    host_ = std::make_unique<ScrollAreaFormHost>(area_.get());
    FormHost::Install(host_.get());
    general_ = CDConfigGeneral::GetInstance();
    site_ = CDSiteData::GetInstance();
    nav_ = CDScreenNav::GetInstance();
  }
  void TearDown() override {
    editMode_.reset();
    FlushDeletes();
    ScreenFactory::SetTestMaker({});
    CVBaseFrm::SetPopupRunner({});
    CVNameReason::SetShiftStateSource({});
    CVEditMode::SetGotoDialogRunner({});
    CDNameReason::DeleteAll();
    CDPhases::DeleteAll();
    CDStages::DeleteAll();
    CDStreams::DeleteAll();
    CDScreenNav::DeleteInstance();
    CDSiteData::DeleteInstance();
    CDConfigGeneral::DeleteInstance();
    FormHost::Install(nullptr);
    host_.reset();
    area_.reset();
    QLocale::setDefault(locale_);  // for the tests of a form in other locales
  }
  // An edit mode started on a screen, with a name and reason given.
  void StartEditOn(std::uint16_t screen) {
    WhenNameReasonShows([](CVNameReason& dialog) {
      Fill(dialog, "Ann", "New timings");
      dialog.OnOK();
    });
    nav_->SetCurrentScreen(screen);
    editMode_ = std::make_unique<CVEditMode>();
    ASSERT_EQ(editMode_->StartEdit(), CVEditMode::kEditing);
  }
  // One stream of two stages and one real phase: the smallest structure that
  // the streams, stages and phases screen lets the edit leave.
  static void MakeSmallestStructure() {
    ASSERT_TRUE(StructureChanger::AppendStream());
    ASSERT_TRUE(StructureChanger::AppendStage());
    ASSERT_TRUE(StructureChanger::AppendStage());
    ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  // Deletes what the edit mode handed over for deletion.
  static void FlushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  std::unique_ptr<QScrollArea> area_;
  std::unique_ptr<ScrollAreaFormHost> host_;
  std::unique_ptr<CVEditMode> editMode_;
  CDConfigGeneral* general_ = nullptr;
  CDSiteData* site_ = nullptr;
  CDScreenNav* nav_ = nullptr;
  const QLocale locale_;
};
