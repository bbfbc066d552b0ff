#pragma once

#include <QByteArray>

#include "link/DifferencesTestSupport.h"
#include "linksim/PromImageFiles.h"
#include "linksim/RetrieveLinkTest.h"

// A Refresh of View Differences against a simulated controller: the rules
// file in the working folder, the configuration's image as "E1234.QBN" there,
// and a controller on firmware issue 19 with identity "1234 3.1". Each test
// gives the controller its items, mostly those of the local image.
class RefreshLinkTest : public RetrieveLinkTest {
 protected:
  void SetUp() override {
    RetrieveLinkTest::SetUp();
    CDToolOptions::GetInstance()->SetWorkingPath(dir_.path() + u'/');
    ASSERT_TRUE(PutFile(Path(QStringLiteral("TimingsIDs.txt")), StandardRules().toLatin1()));
    ASSERT_TRUE(PutFile(Path(QStringLiteral("E1234.QBN")), PromImageFile(LocalImage())));
    controller_.SetReply("PIC", "PIC:KX512 ISS19");
    controller_.SetReply("CIC", "CIC:1234 3.1");
    CIItemDifference::DeleteAll();
  }
  void TearDown() override {
    CIItemDifference::DeleteAll();
    RetrieveLinkTest::TearDown();
  }

  // The local image: structure items 10 and 11, junction items 100 and 101,
  // timing items 371 and 372.
  static QByteArray LocalImage() {
    return Rec(10, 0, Bytes({4})) + Rec(11, 0, Bytes({2, 2})) + Rec(100, 0, Bytes({1, 2, 3})) +
           Rec(101, 0, Bytes({7})) + Rec(371, 0, Bytes({1, 2, 3, 4})) + Rec(372, 0, Bytes({6, 6}));
  }
};
