#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LslsCard.h"
#include "facilities/TimeSwitchParams.h"
#include "facilities/UTCGeneral.h"
#include "forms/FormTestSupport.h"
#include "forms/framework/ExchangeTable.h"
#include "forms/io/AspectDrivesVimboElv.h"
#include "forms/io/ElvFormTest.h"
#include "forms/io/InOut.h"
#include "forms/io/LmuExternSensors.h"
#include "forms/timing/TimeSwitchParam.h"
#include "forms/timing/UTCGeneral.h"
#include "support/ScriptedUiServices.h"

// A stored value that a control cannot show, or a box would not let the user
// type (an imported or hand-edited file reaches them), is kept as stored
// while the user leaves that control alone, and stored as the control gives
// it once the user changes it.

namespace {

// ---------------------------------------------------------------- the exchange table

class NarrowControlsForm : public CVBaseFrm {
 public:
  static constexpr int kShortBoxId = 1100;
  static constexpr int kListId = 1101;
  static constexpr int kByteBoxId = 1102;
  NarrowControlsForm()
      : CVBaseFrm(901, [](CVBaseFrm& form) {
          auto* box = new QLineEdit(&form);
          box->setMaxLength(3);
          ControlId::Set(box, kShortBoxId);
          auto* list = new QComboBox(&form);
          list->addItems({"North", "South"});
          ControlId::Set(list, kListId);
          auto* byteBox = new QLineEdit(&form);
          byteBox->setMaxLength(2);
          ControlId::Set(byteBox, kByteBoxId);
        }) {
    m_exchange.Add(kShortBoxId, ExchangeKind::Text, &text);
    m_exchange.Add(kListId, ExchangeKind::Text, &entry);
    m_exchange.Add(kByteBoxId, ExchangeKind::Byte, &number, 0, 50, 0);
  }
  QLineEdit* Box(int id) { return qobject_cast<QLineEdit*>(Control(id)); }
  QComboBox* List() { return qobject_cast<QComboBox*>(Control(kListId)); }

  QString text = "ABCDE";
  QString entry = "East";
  std::uint8_t number = 200;
};

TEST(KeptStoredValues, AValueTheControlCannotShowIsKeptUntilTheUserChangesTheControl) {
  NarrowControlsForm form;
  form.UpdateData(false);
  EXPECT_EQ(form.Box(NarrowControlsForm::kShortBoxId)->text(), "ABC");
  EXPECT_EQ(form.List()->currentIndex(), -1);
  EXPECT_EQ(form.Box(NarrowControlsForm::kByteBoxId)->text(), "20");
  EXPECT_TRUE(StoredValues::KeepsStoredValue(form, NarrowControlsForm::kShortBoxId));

  form.StartValidation();
  form.UpdateData(true);
  // The text and the list's entry have no limits; the number is outside its
  // field's, and is refused as it would be typed, though kept as stored.
  EXPECT_FALSE(form.FinishValidation()) << "a kept value is checked against its field's limits";
  EXPECT_EQ(form.text, "ABCDE");
  EXPECT_EQ(form.entry, "East");
  EXPECT_EQ(form.number, 200);

  form.Box(NarrowControlsForm::kShortBoxId)->setText("XY");
  form.List()->setCurrentIndex(1);
  form.Box(NarrowControlsForm::kByteBoxId)->setText("7");
  EXPECT_FALSE(StoredValues::KeepsStoredValue(form, NarrowControlsForm::kShortBoxId));
  form.UpdateData(true);
  EXPECT_EQ(form.text, "XY");
  EXPECT_EQ(form.entry, "South");
  EXPECT_EQ(form.number, 7);
}

TEST(KeptStoredValues, AValueTheControlShowsIsReadAndCheckedAsBefore) {
  NarrowControlsForm form;
  form.text = "AB";
  form.entry = "North";
  form.number = 60;  // shown whole, outside the limits: the user is told
  form.UpdateData(false);
  EXPECT_FALSE(StoredValues::KeepsStoredValue(form, NarrowControlsForm::kShortBoxId));
  form.StartValidation();
  form.UpdateData(true);
  EXPECT_FALSE(form.FinishValidation());
  EXPECT_EQ(form.entry, "North");
}

// ---------------------------------------------------------------- the screens

class KeptStoredValuesTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    MakeSmallestStructure();
    general_->SetConHardware(QStringLiteral("Rask"));
    general_->SetConType(QStringLiteral("KX512 ISS 6"));
  }
  void TearDown() override {
    form_.reset();
    CDInputsOutputs::DeleteInstance();
    ConfigurationTest::TearDown();
  }
  static CDInOut& IoLine() { return *CDInputsOutputs::GetInstance()->GetIOLine(3); }

  std::unique_ptr<CVBaseFrm> form_;
};

// One stored value per screen, written by `store`, read back by `stored` as
// the text of its two bytes.
struct ScreenCase {
  const char* name;
  int formType;
  int controlId;
  std::function<void()> store;
  std::function<QString()> stored;
  const char* shown;  // what the box shows
  const char* typed;  // what the user types over it
  const char* storedAfterTyping;
};

// The phase times screens show every stored extension and leaving period as
// it is stored: their own tests show a stored time outside the range refused
// until changed. The I/O screen keeps a stored extension time its box would
// not take as stored, and leaving the screen refuses it as it refuses a typed
// one, until the user types a time it takes.
TEST_F(KeptStoredValuesTest, EveryScreenKeepsAStoredValueItsBoxWouldRefuseUntilTheUserChangesIt) {
  const ScreenCase cases[] = {
      {"I/O extension time with odd tenths", CVInOut::kFormType, CVInOut::ExtTimeId(3),
       [] {
         ASSERT_TRUE(IoLine().SetName(QStringLiteral("DET3")));
         IoLine().SetExtTimeInc(2);
         IoLine().SetExtTimeDec(5);
       },
       [] { return QStringLiteral("%1.%2").arg(IoLine().GetExtTimeInc()).arg(IoLine().GetExtTimeDec()); },
       "2.5", "4.2", "4.2"},
      {"I/O extension time longer than its box", CVInOut::kFormType, CVInOut::ExtTimeId(3),
       [] {
         ASSERT_TRUE(IoLine().SetName(QStringLiteral("DET3")));
         IoLine().SetExtTimeInc(100);
         IoLine().SetExtTimeDec(12);
       },
       [] { return QStringLiteral("%1.%2").arg(IoLine().GetExtTimeInc()).arg(IoLine().GetExtTimeDec()); },
       "100.1", "0.8", "0.8"},
  };
  for (const ScreenCase& c : cases) {
    for (bool typing : {false, true}) {
      c.store();
      const QString before = c.stored();
      form_.reset(ScreenFactory::Create(static_cast<std::uint16_t>(c.formType)));
      form_->ShowForm(true, 1);
      auto* box = qobject_cast<QLineEdit*>(form_->Control(c.controlId));
      ASSERT_NE(box, nullptr) << c.name;
      EXPECT_EQ(box->text(), c.shown) << c.name;
      if (typing) {
        box->selectAll();
        box->insert(QString::fromLatin1(c.typed));  // as the keyboard does
      }
      if (!typing) {
        EXPECT_FALSE(form_->SaveFrmData())
            << c.name << ": a stored time the box refuses is refused when left";
        EXPECT_EQ(c.stored(), before) << c.name;
        continue;
      }
      ASSERT_TRUE(form_->SaveFrmData()) << c.name << ": " << form_->m_strErrorText.toStdString();
      EXPECT_EQ(c.stored(), QString::fromLatin1(c.storedAfterTyping)) << c.name;
      EXPECT_TRUE(form_->IsDataChanged()) << c.name;
    }
  }
}

// ---------------------------------------------------------------- drop-down lists

// A Vimbo ELV configuration of two phases (one LSLS card in use) with the
// master time clock and UTC.
class KeptStoredIndexesTest : public ElvFormTest {
 protected:
  void SetUp() override {
    ElvFormTest::SetUp();
    AddPhases(2);
    site_->SetMTCReqd(1);
    site_->SetUTCReqd(1);
  }
  void TearDown() override {
    form_.reset();
    ElvFormTest::TearDown();
  }
  std::unique_ptr<CVBaseFrm> form_;
};

// One stored number per list, past the list's entries.
struct ListCase {
  const char* name;
  int formType;
  int listId;
  std::function<void()> store;
  std::function<int()> stored;
  int chosen;  // the entry the user picks
  int storedAfterChoosing;
};

TEST_F(KeptStoredIndexesTest, AStoredNumberPastTheListsEntriesIsKeptUntilTheUserChoosesAnEntry) {
  const ListCase cases[] = {
      {"time switch event type", CVTimeSwitchParam::kFormType, CVTimeSwitchParam::TypeId(3),
       [] { CDTimeSwitchParams::GetInstance()->SetEventType(3, 16); },
       // "No Action": a type that acts on a facility would need the event's name.
       [] { return int{CDTimeSwitchParams::GetInstance()->GetEventType(3)}; }, 15, 15},
      {"HPU of an LSLS card", CVAspectDrivesVimboElv::kFormType, CVAspectDrivesVimboElv::kHpuId,
       [] { Lsls().GetCard(0)->SetHPU(2); }, [] { return int{Lsls().GetCard(0)->GetHPU()}; }, 1, 1},
      {"external sensor type", CVLmuExternSensors::kFormType, CVLmuExternSensors::TypeIds()[2],
       [] { CDLmu::GetInstance()->SetSensorType(45, 254); },
       [] { return int{CDLmu::GetInstance()->GetSensorType(45)}; }, 1, CDLmu::kSensorRegulatorySign},
      {"UTC synchronisation day", CVUTCGeneral::kFormType, CVUTCGeneral::kSyncDayId,
       [] { CDUTCGeneral::GetInstance()->m_syncDay = 9; },
       [] { return int{CDUTCGeneral::GetInstance()->GetSyncDay()}; }, 1, 1},
  };
  for (const ListCase& c : cases) {
    for (bool choosing : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (choosing ? ", chosen" : ", untouched"));
      c.store();
      const int before = c.stored();
      form_.reset(ScreenFactory::Create(static_cast<std::uint16_t>(c.formType)));
      ASSERT_NE(form_, nullptr);
      form_->ShowForm(true, 1);
      auto* list = qobject_cast<QComboBox*>(form_->Control(c.listId));
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->currentIndex(), -1) << "no entry stands for the stored number";
      if (choosing) list->setCurrentIndex(c.chosen);
      ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
      EXPECT_EQ(c.stored(), choosing ? c.storedAfterChoosing : before);
      EXPECT_EQ(form_->IsDataChanged(), choosing);
    }
  }
}

}  // namespace
