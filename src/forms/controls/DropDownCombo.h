#pragma once

#include <QComboBox>
#include <functional>

// A drop-down list that tells its form just before the list opens, so that
// the form can fill it then (the lamp monitoring drive lists).
class DropDownCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit DropDownCombo(QWidget* parent) : QComboBox(parent) {}
  void SetOnDropDown(std::function<void()> onDropDown) { m_onDropDown = std::move(onDropDown); }
  void showPopup() override {
    if (m_onDropDown) m_onDropDown();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> m_onDropDown;
};
