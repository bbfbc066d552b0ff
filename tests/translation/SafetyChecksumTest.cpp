/*
 * Runs whole translations against a defaults file that the test has written, then reads the
 * resulting PROM items back as raw bytes. The configuration and the defaults must both be in place
 * before Translate(), which works on a short-lived CTTranslate. The items stay in the static
 * CIPromImage after that object is gone, and ItemBytes() and SafetyChecksum() look them up there.
 * The first tests pin down how fixed records overwrite items, the later ones which items the
 * checksum covers and at what point it is taken.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "facilities/Conditioning.h"
#include "prom/PromImage.h"
#include "translation/Translate.h"

namespace {

const QString kDefaultsReadError = QStringLiteral("Error reading information from default PROM data file");

// Gives the header followed by the payload. The expected values show the header as three
// little-endian 16-bit fields: id, start offset and payload length in bytes. An absent item and an
// emptied one both come back as an empty array, so a test that must tell them apart also calls
// GetItem().
QByteArray ItemBytes(unsigned id) {
  const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id));
  return item ? item->Bytes() : QByteArray();
}

// Size() counts the header too: 6 bytes of header and 4 of checksum make 10. Any other size, or no
// item, gives 0, so a caller that relies on a real checksum has to rule out 0 first.
std::uint32_t SafetyChecksum() {
  const CIPromImage* item = CIPromImage::GetItem(CTTranslate::kSafetyChecksumItem);
  if (!item || item->Size() != 10) return 0;
  QByteArray data;
  item->GetPayload(data);
  return qFromLittleEndian<std::uint32_t>(data.constData());
}

class SafetyChecksumTest : public TranslationTest {
 protected:
  void MakeConfiguration(const char* firmware) {
    CDConfigGeneral* general = CDConfigGeneral::GetInstance();
    general->SetConHardware(QStringLiteral("Pelko"));
    general->SetConType(QString::fromUtf8(firmware));
    MakeCleanConfiguration();
  }
  static int Translate() {
    CTTranslate translate;
    return translate.DoTranslate(QStringLiteral("JUNCTION1"));
  }
  // The defaults file of the next run: these fixed-data records.
  void WriteFixedData(const QByteArray& records) { WriteCleanDefaults(records); }
};

// ---------------------------------------------------------------- the defaults overwrite

TEST_F(SafetyChecksumTest, AFixedRecordReplacesOrCreatesItsItemWithValuesCutToTheirWidth) {
  MakeConfiguration("KX512 ISS 30");
  // A record lists its width, item id, start offset, value count and then the values, where a
  // leading x marks hexadecimal. 70000 is 0x11170, and a word keeps 0x1170, stored as 70 11. 258
  // is 0x102, and a byte keeps 02. The length field counts bytes, so one long gives 4.
  WriteFixedData(
      "*\n[WORD]\n900\n0\n2\n70000\n3\n"
      "*\n[BYTE]\n518\n4\n2\n258\nxFF\n"
      "*\n[LONG]\n806\n0\n1\nx12345678\n"
      "*\n[BYTE]\n541\n0\n0\n");
  EXPECT_EQ(Translate(), CTTranslate::kClean);
  EXPECT_EQ(ItemBytes(900), QByteArray::fromHex("840300000400"
                                                "7011"
                                                "0300"))
      << "70000 stores 4464";
  EXPECT_EQ(ItemBytes(518), QByteArray::fromHex("060204000200"
                                                "02ff"));
  EXPECT_EQ(ItemBytes(806), QByteArray::fromHex("260300000400"
                                                "78563412"));
  ASSERT_NE(CIPromImage::GetItem(541), nullptr);
  EXPECT_EQ(ItemBytes(541), QByteArray()) << "a record of no values empties its item";
}

TEST_F(SafetyChecksumTest, ATruncatedLastRecordIsOneErrorAfterTheRecordsBeforeIt) {
  MakeConfiguration("KX512 ISS 30");
  // The second record promises three values and the file ends after one. Item 901 must not appear
  // at all, while the complete record for 900 keeps its effect.
  WriteFixedData("*\n[BYTE]\n900\n0\n1\n9\n*\n[BYTE]\n901\n0\n3\n9\n");
  EXPECT_EQ(Translate(), CTTranslate::kErrors);
  EXPECT_EQ(ErrorLines(), QStringList{kDefaultsReadError});
  EXPECT_EQ(ItemBytes(900), QByteArray::fromHex("840300000100"
                                                "09"));
  EXPECT_EQ(CIPromImage::GetItem(901), nullptr);
}

TEST_F(SafetyChecksumTest, ARecordTooLongForAnItemIsAnErrorAndLeavesTheItem) {
  MakeConfiguration("KX512 ISS 30");
  // 16384 longs of 4 bytes make 65536 bytes, one more than the 16-bit length field can express.
  // The item is left with a bare header of length 0.
  QByteArray records = "*\n[LONG]\n900\n0\n16384\n";
  for (int i = 0; i < 16384; ++i) records += "1\n";
  WriteFixedData(records);
  EXPECT_EQ(Translate(), CTTranslate::kErrors);
  EXPECT_EQ(ErrorLines(), QStringList{kDefaultsReadError});
  EXPECT_EQ(ItemBytes(900), QByteArray::fromHex("840300000000"));
}

TEST_F(SafetyChecksumTest, AnItemPastTheLastIdIsMadeAndTheNextRunRemovesIt) {
  MakeConfiguration("KX512 ISS 30");
  // 65535 is the largest 16-bit id, so the image grows to 65536 entries. A 16-bit loop counter
  // would wrap to 0 after it, which is why the second run coming to an end is part of the test.
  WriteFixedData("*\n[BYTE]\n65535\n0\n1\n7\n");
  Translate();
  EXPECT_EQ(ItemBytes(65535), QByteArray::fromHex("ffff00000100"
                                                  "07"));
  ASSERT_EQ(CIPromImage::GetImage()->size(), 65536u);
  WriteCleanDefaults("");
  Translate();  // walks up to id 65535 and ends
  EXPECT_EQ(CIPromImage::GetItem(65535), nullptr);
  EXPECT_EQ(CIPromImage::GetItem(970), nullptr);
  EXPECT_NE(CIPromImage::GetItem(1), nullptr);
}

// ---------------------------------------------------------------- the safety checksum

TEST_F(SafetyChecksumTest, WithEverySafetyItemEmptyTheChecksumIsTheSeedFinalised) {
  MakeConfiguration("47514 ISS 1");
  QByteArray records;
  // A count of 0 empties the item, so no payload byte reaches the sums and only the seed is left.
  for (std::uint16_t id : CTTranslate::kSafetyItemIds)
    records += "*\n[BYTE]\n" + QByteArray::number(id) + "\n0\n0\n";
  WriteFixedData(records);
  Translate();
  for (std::uint16_t id : CTTranslate::kSafetyItemIds) ASSERT_TRUE(ItemBytes(id).isEmpty()) << id;
  // Seed 0x4A560001: low sum 0x0001, high sum 0x4A56; the final step folds
  // them to NOT(0x4A57) and keeps the high sum.
  EXPECT_EQ(SafetyChecksum(), 0x4A56B5A8u);
}

TEST_F(SafetyChecksumTest, EveryByteOfEverySafetyItemAndNoOtherItemCounts) {
  MakeConfiguration("47514 ISS 2");
  Translate();
  // Later comparisons recalculate directly, without a new translation, so the reference value is
  // taken the same way.
  CTTranslate translate;
  translate.CalculateSafetyChecksum();
  const std::uint32_t before = SafetyChecksum();
  ASSERT_NE(before, 0u);
  // Changes one item, recalculates and restores it. The appended zero guarantees a first byte to
  // increment even when the item was empty. WriteBytes() takes the payload alone, so the header is
  // cut off the saved bytes before they go back; without the restore, one item's change would leak
  // into the next comparison.
  auto changed = [&](std::uint16_t id) {
    CIPromImage* item = CIPromImage::GetOrCreateItem(id);
    const QByteArray kept = item->Bytes();
    QByteArray data;
    item->GetPayload(data);
    data.append('\0');
    data[0] = static_cast<char>(data[0] + 1);
    item->WriteBytes(id, 0, data);
    translate.CalculateSafetyChecksum();
    const bool differs = SafetyChecksum() != before;
    item->WriteBytes(id, 0, kept.mid(CIPromImage::kHeaderSize));
    return differs;
  };
  for (std::uint16_t id : CTTranslate::kSafetyItemIds) EXPECT_TRUE(changed(id)) << id;
  // 897 and 899 are the direct neighbours of the checksum item 898, so a range that is off by one
  // shows up here.
  for (std::uint16_t id : {1, 518, 790, 798, 877, 897, 899}) EXPECT_FALSE(changed(id)) << id;
}

TEST_F(SafetyChecksumTest, TheChecksumCoversTheItemsAsTheDefaultsLeftThem) {
  MakeConfiguration("47514 ISS 1");
  Translate();
  const std::uint32_t own = SafetyChecksum();
  // Item 808 is one of the covered items. Had the checksum been taken before the defaults were
  // applied, it would still equal the first run's value.
  WriteFixedData("*\n[LONG]\n808\n0\n2\n1\n2\n");
  Translate();
  EXPECT_NE(SafetyChecksum(), own);
  EXPECT_EQ(ItemBytes(808), QByteArray::fromHex("280300000800"
                                                "01000000"
                                                "02000000"));
}

TEST_F(SafetyChecksumTest, AFixedRecordForTheChecksumItemNeverStands) {
  // The record is tried on two controllers: the first ends up with no checksum item at all, the
  // second with a calculated one instead of 5.
  WriteFixedData("*\n[LONG]\n898\n0\n1\n5\n");
  MakeConfiguration("KX513 ISS 8");
  Translate();
  EXPECT_EQ(CIPromImage::GetItem(CTTranslate::kSafetyChecksumItem), nullptr);
  doc_.CloseSource();
  MakeConfiguration("47514 ISS 1");
  Translate();
  // Affects only the next run; the checksum read below still comes from the run that had the
  // record.
  WriteCleanDefaults("");
  EXPECT_NE(SafetyChecksum(), 5u);
  const std::uint32_t fromDefaults = SafetyChecksum();
  Translate();
  EXPECT_EQ(SafetyChecksum(), fromDefaults) << "the record took no part";
}

}  // namespace
