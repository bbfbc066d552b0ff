#pragma once

#include <QAbstractButton>
#include <QObject>
#include <vector>

// Makes radios one group the way the manual mode screens need: a click
// selects the clicked radio and clears the others, while setting a radio from
// the data sets that one alone (stored data with two flags shows both, and a
// group with no choice yet shows none).
inline void MakeClickExclusive(const std::vector<QAbstractButton*>& group) {
  for (QAbstractButton* radio : group) {
    radio->setAutoExclusive(false);
    QObject::connect(radio, &QAbstractButton::clicked, radio, [radio, group] {
      for (QAbstractButton* other : group) other->setChecked(other == radio);
    });
  }
}
