#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCSignals.h"
#include "foundation/DebugFlags.h"
#include "support/SectionText.h"

// A configuration of one controller model with its I/O data object, for the
// tests of signal names, moves and re-mapping.
class InputsOutputsFixture : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override {
    Release();
    DebugFlags::Set(0);
  }
  static void Release() {
    CDInputsOutputs::DeleteInstance();
    CDUTCSignals::DeleteInstance();
    CDPhases::DeleteAll();
    CDConfigGeneral::DeleteInstance();
    CDSiteData::DeleteInstance();
    CDSdeSa::DeleteInstance();
  }
  static void SetHardware(const char* hardware) {
    CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(hardware));
  }
  // The site data exists before the I/O object, so that its settings shape the ports.
  static CDInputsOutputs& Make(const char* hardware) {
    SetHardware(hardware);
    CDSiteData::GetInstance();
    return *CDInputsOutputs::GetInstance();
  }
  static CDSiteData& Site() { return *CDSiteData::GetInstance(); }
  static CDInputsOutputs& Io() { return *CDInputsOutputs::GetPointer(); }
  static CDInOut& Line(int n) { return *Io().GetIOLine(n); }
  static QString Name(int n) { return Line(n).GetName(); }
  // A named, required line (a signal as the forms place it).
  static void Place(int n, const QString& name, int kind = 0, int bit = 0) {
    ASSERT_TRUE(Line(n).SetName(name));
    Line(n).SetRequired(1);
    if (kind != 0) Line(n).SetUsage(kind, bit);
  }
  static bool IsFree(int n) { return Name(n).isEmpty() && !Line(n).IsUsed(); }
  // The cards given (with the UTC or SDE flag on the card at utcCard,
  // sdeCard), then unused cards up to 31 ports, and the table rebuilt.
  static void SetCards(std::initializer_list<std::uint32_t> types, int utcCard = -1, int sdeCard = -1) {
    Io().m_cards.RemoveAll();
    int ports = 0;
    int index = 0;
    for (std::uint32_t type : types) {
      CCardInfo card;
      card.m_type = type;
      card.m_utc = index == utcCard ? 1 : 0;
      card.m_sde = index == sdeCard ? 1 : 0;
      Io().m_cards.Add(card);
      ports += card.GetNumPorts();
      ++index;
    }
    for (; ports < 31; ++ports) Io().m_cards.Add(CCardInfo());
    Io().BuildPortTable(0);
  }
  // The "[I/O]" section as saved.
  static QString IOText() { return SectionRoundTrip::Save(Io()); }
};
