#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>
#include <vector>

#include "facilities/InputsOutputs.h"
#include "forms/FormTestSupport.h"
#include "forms/framework/TextForm.h"
#include "forms/io/InOut.h"
#include "support/ScriptedUiServices.h"

// The Inputs and Outputs screen on a configuration of 96-line or 248-line hardware.
using Form = CVInOut;
constexpr std::uint32_t k24_4 = CCardInfo::kSerial24_4;
constexpr std::uint32_t k24_16 = CCardInfo::kSerial24_16;
constexpr std::uint32_t kBackplane = CCardInfo::kBackplane16_0;
constexpr std::uint32_t kFree = CCardInfo::kUnused;

class InOutFormTest : public ConfigurationTest {
 protected:
  void TearDown() override {
    form_.reset();
    Form::ForgetMoveSource();
    CDInputsOutputs::DeleteInstance();
    ConfigurationTest::TearDown();
  }
  // A 96-line controller of the model given, with its fixed 12 ports.
  CDInputsOutputs& Use96(const char* model) {
    general_->SetConHardware(QString::fromLatin1(model));
    return *CDInputsOutputs::GetInstance();
  }
  // A Vimbo with exactly these cards:
  // 24/4 (ports 0-2 in, 3 out with four lines), backplane (4-5 in),
  // unused (6), 24/16 (7-9 in, 10-11 out); ports 12 to 30 on no card.
  CDInputsOutputs& Use248() {
    general_->SetConHardware(QStringLiteral("Vimbo"));
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    io.m_cards.RemoveAll();
    for (std::uint32_t type : {k24_4, kBackplane, kFree, k24_16}) {
      CCardInfo card;
      card.m_type = type;
      io.m_cards.Add(card);
    }
    io.BuildPortTable(0);
    return io;
  }
  static CDInOut& Line(int n) { return *CDInputsOutputs::GetPointer()->GetIOLine(n); }
  static CDInOut& Name(int n, const char* name) {
    CDInOut& line = Line(n);
    EXPECT_TRUE(line.SetName(QString::fromLatin1(name)));
    return line;
  }
  Form& Open() {
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    form_->ShowForm(false, 1);
    return *form_;
  }
  QWidget* Control(int id) const { return form_->Control(id); }
  QLineEdit& Edit(int id) const { return *qobject_cast<QLineEdit*>(Control(id)); }
  QCheckBox& Box(int id) const { return *qobject_cast<QCheckBox*>(Control(id)); }
  QRadioButton& Radio(int id) const { return *qobject_cast<QRadioButton*>(Control(id)); }
  QComboBox& Ports() const { return *form_->PortList(); }
  QStringList PortTexts() const {
    QStringList texts;
    for (int i = 0; i < Ports().count(); ++i) texts.append(Ports().itemText(i));
    return texts;
  }
  // Types a character into the port list as the keyboard does.
  void Type(const QString& text) {
    QLineEdit* edit = Ports().lineEdit();
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &press);
    }
  }
  static void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  // Prints as the print job does; returns the ports of the pages printed.
  std::vector<int> PrintedPorts(bool skipEmptyPages) {
    std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(Form::kFormType));
    made->ShowForm(true, 1);
    auto* form = dynamic_cast<Form*>(made.get());
    QImage canvas(800, 600, QImage::Format_RGB32);
    QPainter painter(&canvas);
    std::vector<int> ports;
    int page = 0;
    for (bool more = true; more;) {
      const int prepared = form->PreparePrintPage(page++, skipEmptyPages);
      if (prepared == 0) break;
      if (prepared != 2) continue;
      more = form->PrintForm(&painter, QRect(0, 0, 780, 400), true, true) != 0;
      ports.push_back(form->ShownPortNumber());
    }
    return ports;
  }

  std::unique_ptr<Form> form_;
};
