/*
 * Edits the computer control and local link settings of up to eight streams, plus one site-wide
 * output name, in a grid with one column per stream. The constructor binds each box to a member
 * and disables the columns that do not apply; LoadFrmData then fills the members from the streams
 * and the site and must find the site, I/O and UTC objects before saving can do anything. Saving
 * reads the boxes, validates all values and only then writes, with PV1 and the mat output going
 * through the I/O lines first. PV is only checked against the UTC control bits.
 */
#include "forms/priority/PelPufToucIO.h"

#include <QLineEdit>
#include <climits>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/CrossingSignalName.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCSignals.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/io/SignalNames.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVPelPufToucIO;
using PhaseFormTemplate::Kind;

// SaveFrmData asks CheckFacilityEnabled for this kind and leaves the stored data alone when it is
// off.
constexpr unsigned kCrossingFacility = 14;
constexpr int kInvalidPV = 40612;  // "PV - the signal name for stream %d contains invalid characters."
constexpr int kPVNotUtcControl =
    40613;  // "PV - the signal name for stream %d  is not defined as a UTC Control Signal."
constexpr int kInvalidUIE = 40614;  // "PV - the window time for stream %d is invalid."
constexpr int kInvalidPV1 = 40615;  // "PV1 - the signal name for stream %d contains invalid characters."
// "LKD - the link delay time ...", "LKW - the link window time ...", "LKO - the link override time
// for stream %d is invalid."
constexpr int kInvalidLinkTime[3] = {40617, 40618, 40619};
constexpr int kInvalidKerbsideMat =
    40620;  // "The Kerbside Mat Test Output signal name contains invalid characters."
// The times are stored as std::uint8_t, so this is the largest value that survives the casts in
// WriteData.
constexpr int kMaxByte = 255;

// ---- template 227, in dialog units
constexpr int kColumnLeft = 120;
// Eight columns of 40 units after the captions make the form 120 + 8 * 40 + 10 = 450 wide.
constexpr int kColumnPitch = 40;
constexpr int kBoxWidth = 36;
constexpr int kFormWidth = kColumnLeft + Form::kStreams * kColumnPitch + 10;
// Indexed by Row, as are the captions below. The jump from 64 to 100 separates the Computer
// Control group, which spans 36 to 82, from the Local Link group, which spans 86 to 160.
constexpr int kRowTops[Form::kRows] = {50, 64, 100, 114, 128, 142};
constexpr const char* kRowCaptions[Form::kRows] = {"PV",
                                                   "Window Time  UIE",
                                                   "PV1",
                                                   "Link Delay Time  LKD",
                                                   "Link Window Time  LKW",
                                                   "Link Override Time  LKO"};
constexpr int kMatTop = 170;
constexpr int kFormHeight = kMatTop + 26;

const PhaseFormTemplate::Control kFixedControls[] = {
    {Kind::Label, 0, "Streams", kColumnLeft, 14, Form::kStreams* kColumnPitch, 10},
    {Kind::Group, 0, "Computer Control", 8, 36, kFormWidth - 16, 46},
    {Kind::Group, 0, "Local Link", 8, 86, kFormWidth - 16, 74},
    {Kind::Label, 0, "Kerbside Mat Test Output", 16, kMatTop + 2, 140, 10},
    {Kind::Edit, Form::kKerbsideMatId, "", kColumnLeft + kColumnPitch, kMatTop, 2 * kColumnPitch - 4, 12},
};

// Both ends are allowed: 0 and 255 pass, -1 and 256 do not.
bool OutsideByte(int value) { return value < 0 || value > kMaxByte; }

// A signal name: printable, no leading blank, a "*" reference of any kind,
// and nothing that would break the stored lists of names ("," or "**EOO").
bool IsValidSignalName(const QString& name) {
  return CVBaseFrm::ValidateFieldReference(name, true, true, true, true) && IsStorableListItem(name);
}

QString StreamMessage(int id, int stream) { return StringTable::Instance().Format(id, {stream}); }

}  // namespace

// The ids are contiguous per row except for UIE: stream 0 has 2515, right after the last PV box at
// 2514, while streams 1 to 7 have 2523 to 2529. The regular formula would give 2522 for stream 0.
// An unknown row yields 0.
int CVPelPufToucIO::BoxId(Row row, int stream) {
  switch (row) {
    case kPV: return 2507 + stream;
    case kUIE: return stream == 0 ? 2515 : 2522 + stream;
    case kPV1: return 2530 + stream;
    case kLKD: return 2538 + stream;
    case kLKW: return 2546 + stream;
    case kLKO: return 2554 + stream;
    case kRows: break;
  }
  return 0;
}

// Applied to the old and the new mat output name alike before they go to the I/O lines; the site
// keeps the name as entered.
QString CVPelPufToucIO::StripHashPrefix(const QString& name) { return CrossingLineName(name); }

void CVPelPufToucIO::BuildTemplate(CVBaseFrm& form) {
  for (const PhaseFormTemplate::Control& control : kFixedControls) PhaseFormTemplate::Place(form, control);
  SetUpperCaseStyle(qobject_cast<QLineEdit*>(form.Control(kKerbsideMatId)));
  for (int s = 0; s < kStreams; ++s)
    PhaseFormTemplate::Place(form, Kind::Label, 0, QString::number(s),
                             QRect(kColumnLeft + s * kColumnPitch + kBoxWidth / 2 - 3, 26, 8, 10));
  for (int r = 0; r < kRows; ++r) {
    const auto row = static_cast<Row>(r);
    PhaseFormTemplate::Place(form, Kind::Label, 0, QString::fromLatin1(kRowCaptions[r]),
                             QRect(16, kRowTops[r] + 2, 100, 10));
    // Only the two signal names take free text; the four times get digit boxes, matching their
    // IntOrBlank exchange in the constructor.
    const bool name = row == kPV || row == kPV1;
    for (int s = 0; s < kStreams; ++s) {
      QWidget* box =
          PhaseFormTemplate::Place(form, name ? Kind::Edit : Kind::Digits, BoxId(row, s), QString(),
                                   QRect(kColumnLeft + s * kColumnPitch, kRowTops[r], kBoxWidth, 12));
      if (name) SetUpperCaseStyle(qobject_cast<QLineEdit*>(box));
    }
  }
  PhaseFormTemplate::Frame(form, kFormWidth, kFormHeight);
}

CVPelPufToucIO::CVPelPufToucIO()
    : CVBaseFrm(kTemplateId, &BuildTemplate), m_nStreams(CDStreams::NumStreams()) {
  // Binds all eight columns, including those for streams that do not exist. Each link time index
  // must agree with the one used by GetPV1Time and with the order of kInvalidLinkTime: 0 for LKD,
  // 1 for LKW, 2 for LKO.
  for (int s = 0; s < kStreams; ++s) {
    const auto at = static_cast<std::size_t>(s);
    m_exchange.Add(BoxId(kPV, s), ExchangeKind::Text, &m_pv[at])
        .Add(BoxId(kUIE, s), ExchangeKind::IntOrBlank, &m_uie[at])
        .Add(BoxId(kPV1, s), ExchangeKind::Text, &m_pv1[at])
        .Add(BoxId(kLKD, s), ExchangeKind::IntOrBlank, &m_linkTimes[at][0])
        .Add(BoxId(kLKW, s), ExchangeKind::IntOrBlank, &m_linkTimes[at][1])
        .Add(BoxId(kLKO, s), ExchangeKind::IntOrBlank, &m_linkTimes[at][2]);
  }
  m_exchange.Add(kKerbsideMatId, ExchangeKind::Text, &m_kerbsideMat);
  EnableStreamColumns();
}

// Leaves a column usable only when its stream exists and is a stand-alone pedestrian one. It can
// only disable, and it runs once from the constructor, so the form has to be built anew to follow
// a changed stream set-up.
void CVPelPufToucIO::EnableStreamColumns() {
  for (int s = 0; s < kStreams; ++s) {
    const CDStream* stream = s < m_nStreams ? CDStreams::GetStream(s) : nullptr;
    if (stream && stream->GetStandalonePedestrian() != 0) continue;
    for (int r = 0; r < kRows; ++r) DisableItem(BoxId(static_cast<Row>(r), s));
  }
}

void CVPelPufToucIO::LoadFrmData() {
  // Disabled columns are loaded too. WriteData visits every configured stream, and without the
  // stored values here it would see differences that nobody entered.
  for (int s = 0; s < m_nStreams && s < kStreams; ++s) {
    const CDStream* stream = CDStreams::GetStream(s);
    if (!stream) {
      ShowDeveloperText(
          QStringLiteral("Unable to get pointer to CDStream object in CVPelPufToucIO::LoadFrmData"));
      continue;
    }
    const auto at = static_cast<std::size_t>(s);
    m_pv[at] = *stream->GetPVIONames();
    m_uie[at] = stream->GetPVIOWindowTime();
    m_pv1[at] = *stream->GetPV1IONames();
    for (int t = 0; t < 3; ++t)
      m_linkTimes[at][static_cast<std::size_t>(t)] = stream->GetPV1Time(static_cast<std::uint8_t>(t));
  }
  m_pSite = CDSiteData::GetInstance();
  // Each of the following lookups ends the load when it fails, before UpdateData(false) has filled
  // the boxes. SaveFrmData tests the same three pointers and then returns without reading the
  // boxes.
  if (!m_pSite) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDSiteData object in CVPelPufToucIO::LoadFrmData"));
    return;
  }
  m_kerbsideMat = *m_pSite->GetKerbsideMatTestOutput();
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in CVPelPufToucIO::LoadFrmData"));
    return;
  }
  m_pUTC = CDUTCSignals::GetInstance();
  if (!m_pUTC) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDUTCSignals object in CVPelPufToucIO::LoadFrmData"));
    return;
  }
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // This comes on top of the per-stream disabling: without the general configuration or the needed
  // firmware the whole form, mat output included, is for viewing only.
  if (!general || !general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, 6)) {
    for (int s = 0; s < kStreams; ++s)
      for (int r = 0; r < kRows; ++r) DisableItem(BoxId(static_cast<Row>(r), s));
    DisableItem(kKerbsideMatId);
  }
  UpdateData(false);
}

void CVPelPufToucIO::Undo() {
  LoadFrmData();
  show();
  setFocus();
  update();
}

// ---------------------------------------------------------------- checks

void CVPelPufToucIO::ValidateData() {
  for (int s = 0; s < m_nStreams && s < kStreams; ++s) {
    const auto at = static_cast<std::size_t>(s);
    // The UTC lookup is in the else branch, so a PV name gets one message at most: a name with bad
    // characters is not looked up, and an empty name needs no control bit.
    if (!IsValidSignalName(m_pv[at]))
      AddErrorLine(StreamMessage(kInvalidPV, s));
    else if (m_pUTC && !m_pv[at].isEmpty() && !m_pUTC->HasControlBitName(m_pv[at]))
      AddErrorLine(StreamMessage(kPVNotUtcControl, s));
    if (OutsideByte(m_uie[at])) AddErrorLine(StreamMessage(kInvalidUIE, s));
    if (!IsValidSignalName(m_pv1[at])) AddErrorLine(StreamMessage(kInvalidPV1, s));
    for (int t = 0; t < 3; ++t)
      if (OutsideByte(m_linkTimes[at][static_cast<std::size_t>(t)]))
        AddErrorLine(StreamMessage(kInvalidLinkTime[t], s));
  }
  if (!IsValidSignalName(m_kerbsideMat)) AddErrorLine(LoadText(kInvalidKerbsideMat));
}

bool CVPelPufToucIO::SaveFrmData() {
  StartValidation();
  if (!m_pSite || !m_pIO || !m_pUTC) return true;  // nothing was loaded: nothing to check or store
  // The boxes are read only once the loaded objects are known to exist; from here on the members
  // and no longer the boxes are what gets checked and stored.
  UpdateData(true);
  // With the crossing facilities off only a box that holds no number makes the form invalid.
  if (!CheckFacilityEnabled(kCrossingFacility)) return FinishValidation();
  ValidateData();
  // Nothing has been written up to this point, so a single invalid value keeps the whole form from
  // being stored.
  if (!FinishValidation()) return false;
  return WriteData();
}

// ---------------------------------------------------------------- storing

bool CVPelPufToucIO::WriteData() {
  // Collects names that got no line while the loop goes on; the remaining values are still stored,
  // so a false result does not mean that nothing changed.
  RefusedSignalNames refused;
  for (int s = 0; s < m_nStreams && s < kStreams; ++s) {
    CDStream* stream = CDStreams::GetStream(s);
    if (!stream) {
      ShowDeveloperText(
          QStringLiteral("Unable to get pointer to CDStream object in CVPelPufToucIO::WriteData"));
      continue;
    }
    const auto at = static_cast<std::size_t>(s);
    // The change flag follows the setter's result, so a PV name the stream does not accept leaves
    // the flag alone.
    if (*stream->GetPVIONames() != m_pv[at] && stream->SetPVIONames(m_pv[at])) m_bDataChanged = true;
    // ValidateData has limited the window to 0 to 255, so the cast keeps its value; an unchecked
    // 256 would turn into 0.
    const auto window = static_cast<std::uint8_t>(m_uie[at]);
    if (stream->GetPVIOWindowTime() != window) {
      stream->SetPVIOWindowTime(window);
      m_bDataChanged = true;
    }
    // A "*" reference names a value of the conditioning, not an I/O line.
    const QString& pv1 = m_pv1[at];
    const QString storedPv1 = *stream->GetPV1IONames();
    // For a reference the line change is asked for with an empty new name, while the stream still
    // stores the full "*" text below.
    const QString lineName = pv1.startsWith(QLatin1Char('*')) ? QString() : pv1;
    // The line has to accept the name before the stream stores it; otherwise the stream would name
    // an input that has no line.
    if (ChangeSignalName(m_pIO, storedPv1, lineName, kCrossingUsage, s, 'I', false, false) == 0) {
      if (pv1 != storedPv1 && stream->SetPV1IONames(pv1)) m_bDataChanged = true;
    } else {
      refused.Add(pv1);
    }
    for (int t = 0; t < 3; ++t) {
      const auto value = static_cast<std::uint8_t>(m_linkTimes[at][static_cast<std::size_t>(t)]);
      if (stream->GetPV1Time(static_cast<std::uint8_t>(t)) == value) continue;
      // This setter takes the value first and the index second, and reports success with 0, unlike
      // the name setters above, whose non-zero result means stored.
      if (stream->SetPV1Time(value, static_cast<std::uint8_t>(t)) == 0) m_bDataChanged = true;
    }
  }
  const QString storedMat = *m_pSite->GetKerbsideMatTestOutput();
  // The mat output belongs to the site, so the stream count stands where PV1 passes its stream
  // index: with 4 streams PV1 passes 0 to 3 and the mat output 4. It is an output, hence 'O'.
  if (ChangeSignalName(m_pIO, StripHashPrefix(storedMat), StripHashPrefix(m_kerbsideMat), kCrossingUsage,
                       m_nStreams, 'O', false, false) == 0) {
    if (m_kerbsideMat != storedMat && m_pSite->SetKerbsideMatTestOutput(m_kerbsideMat)) m_bDataChanged = true;
  } else {
    refused.Add(m_kerbsideMat);
  }
  if (!refused.AnyRefused()) return true;
  // The earlier validation succeeded, so the refusal has to set the invalid state and the error
  // text itself.
  m_bValid = false;
  m_strErrorText = refused.ErrorText();
  return false;
}
