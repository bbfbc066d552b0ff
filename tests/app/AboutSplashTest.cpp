/*
 * Tests the about box and the splash window, mostly by calling their timer and scroll methods
 * directly instead of waiting. Both fixtures start from the clean state of ShellTest; SplashTest
 * adds a main frame and allows the splash again. The splash is a single shared window, reached
 * through CSplashWnd::Current(), which is null while none is shown. The last two tests also
 * install an AppMessageFilter on the application, through which dialogs, keys and clicks close the
 * splash.
 */
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>

#include "AppTestSupport.h"
#include "app/AboutDlg.h"
#include "app/AppMessageFilter.h"
#include "app/AppVersion.h"
#include "app/Pictures.h"
#include "forms/framework/ControlId.h"

namespace {
class AboutTest : public ShellTest {};
class SplashTest : public ShellTest {
 protected:
  // The base SetUp has to run first, because it turns the splash off and would undo the last line
  // here. If OnCreate fails, the ASSERT keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    ShellTest::SetUp();
    frame_ = std::make_unique<CMainFrame>();
    ASSERT_EQ(frame_->OnCreate(), 0);
    CSplashWnd::EnableSplashScreen(true);
  }
  // Reverse order of SetUp: the splash goes before the frame it was shown over, and the base class
  // then clears the shared hooks.
  void TearDown() override {
    CSplashWnd::HideSplashScreen();
    frame_.reset();
    ShellTest::TearDown();
  }
  std::unique_ptr<CMainFrame> frame_;
};
}  // namespace

TEST_F(AboutTest, TextsOfTheBox) {
  // The expected text is built with the default locale, so it is fixed here; ShellTest::TearDown
  // puts the old one back.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  const QDateTime built(QDate(2026, 3, 9), QTime(14, 5, 0));
  EXPECT_EQ(CAboutDlg::BuildText(built),
            QStringLiteral("Built on ") + QLocale().toString(built, QLocale::LongFormat));
  EXPECT_TRUE(CAboutDlg::BuildText(built).contains(QStringLiteral("2026")));
  // Bytes are cut down to whole K: 5 * 1024 * 1024 + 1023 bytes are 5120 K and a remainder of
  // 1023, which is dropped.
  EXPECT_EQ(CAboutDlg::MemoryText(5u * 1024 * 1024 + 1023), QStringLiteral("5120K of Physical Memory free"));
  EXPECT_EQ(CAboutDlg::DiskText(std::uint64_t{6} << 30, QLatin1Char('/')),
            QStringLiteral("6291456K of free space on drive /"));
  // 3 * 2^40 bytes are 3 * 2^30 = 3221225472 K, above the 2147483647 a 32-bit int can hold.
  EXPECT_EQ(CAboutDlg::DiskText(std::uint64_t{3} << 40, QLatin1Char('/')),
            QStringLiteral("3221225472K of free space on drive /"))
      << "more than an int holds";
  // Without a reading the whole line is replaced, drive included.
  EXPECT_EQ(CAboutDlg::DiskText(std::nullopt, QLatin1Char('/')),
            QStringLiteral("DISK SPACE DATA UNAVAILABLE"));
  EXPECT_EQ(CAboutDlg::VersionText(1, 0), QStringLiteral("Jyx Vorn 1.0"));
  EXPECT_EQ(CAboutDlg::NoticeText(built), QStringLiteral("Copyright (C) 2026 Veltrix plc"));
  // A null date has no year, and the notice then shows -1.
  EXPECT_EQ(CAboutDlg::NoticeText(QDateTime()), QStringLiteral("Copyright (C) -1 Veltrix plc"));
}

TEST_F(AboutTest, BoxShowsThisProgramsVersionAndBuild) {
  CAboutDlg about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("Jyx"));
  EXPECT_EQ(about.ControlText(CAboutDlg::kVersion),
            QStringLiteral("Jyx Vorn %1.%2").arg(AppVersion::kMajor).arg(AppVersion::kMinor));
  ASSERT_TRUE(AppVersion::BuildDateTime().isValid());
  EXPECT_TRUE(about.ControlText(CAboutDlg::kBuild).startsWith(QStringLiteral("Built on ")));
  EXPECT_TRUE(about.ControlText(CAboutDlg::kNotice)
                  .contains(QString::number(AppVersion::BuildDateTime().date().year())));
  // The amount free differs from run to run, so just the fixed ending is compared. The disk line
  // may be a figure or the unavailable text, so it need only be non-empty.
  EXPECT_TRUE(about.ControlText(CAboutDlg::kMemory).endsWith(QStringLiteral("K of Physical Memory free")));
  EXPECT_FALSE(about.ControlText(CAboutDlg::kDiskSpace).isEmpty());
}

TEST_F(AboutTest, DoubleClickOnTheIconScrollsThePictureThroughAndRestoresTheFrame) {
  CAboutDlg about;
  about.show();
  QWidget* icon = ControlId::Find(&about, CAboutDlg::kIcon);
  ASSERT_NE(icon, nullptr);
  // Kept to prove at the end that the scroll leaves the frame exactly as it was.
  const QImage before = about.Frame()->Content();
  EXPECT_EQ(QColor(before.pixel(5, 5)), about.Frame()->palette().color(QPalette::Window))
      << "no black rectangle: the frame shows nothing of its own";
  about.OnLButtonDblClk(about.Frame()->geometry().center());
  EXPECT_FALSE(about.IsScrollRunning()) << "the picture frame itself does not start it";
  about.OnLButtonDblClk(icon->geometry().center());
  ASSERT_TRUE(about.IsScrollRunning());
  const int h = before.height();
  const QImage picture = Pictures::HiddenPicture().toImage();
  // One step for each row of the frame: after h steps, picture row 0 is at the top and row h - 1
  // at the bottom.
  for (int i = 0; i < h; ++i) about.ScrollStep();
  // The top rows of the hidden picture now fill the frame.
  EXPECT_EQ(about.Frame()->Content().pixel(5, 0), picture.pixel(5, 0));
  EXPECT_EQ(about.Frame()->Content().pixel(5, h - 1), picture.pixel(5, h - 1));
  about.OnLButtonDblClk(icon->geometry().center());  // ignored while it runs
  // ScrollStep returns false once the picture has passed through, which ends the loop.
  while (about.ScrollStep()) {
  }
  EXPECT_FALSE(about.IsScrollRunning());
  EXPECT_EQ(about.Frame()->Content(), before);
}

TEST_F(AboutTest, ClosingTheBoxEndsTheScroll) {
  CAboutDlg about;
  about.show();
  about.OnLButtonDblClk(ControlId::Find(&about, CAboutDlg::kIcon)->geometry().center());
  ASSERT_TRUE(about.IsScrollRunning());
  about.accept();
  // A step that comes after closing reports false, just as at the end of a full scroll.
  EXPECT_FALSE(about.ScrollStep());
  EXPECT_FALSE(about.IsScrollRunning());
}

TEST_F(SplashTest, ShownCentredOverTheFrameForTwoSeconds) {
  frame_->setGeometry(100, 100, 1000, 700);
  CSplashWnd::ShowSplashScreen(frame_.get());
  CSplashWnd* splash = CSplashWnd::Current();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->size(), QSize(437, 317));
  // The frame is measured with frameGeometry(), which includes the window system's title bar and
  // borders.
  EXPECT_EQ(splash->geometry().center(), frame_->frameGeometry().center());
  EXPECT_EQ(splash->TimerIntervalMs(), 2000);
  EXPECT_TRUE(splash->IsTimerRunning());
  CSplashWnd::ShowSplashScreen(frame_.get());
  EXPECT_EQ(CSplashWnd::Current(), splash) << "one at a time";
  // Stands in for the timer running out, so the test need not wait the 2000 ms.
  splash->OnTimer();
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashTest, HidesItselfOnItsTimer) {
  CSplashWnd::ShowSplashScreen(frame_.get());
  ASSERT_NE(CSplashWnd::Current(), nullptr);
  // Here the real timer does the work. The 10000 ms are an upper limit, five times the interval;
  // WaitFor returns as soon as the splash is gone.
  EXPECT_TRUE(WaitFor([] { return CSplashWnd::Current() == nullptr; }, 10000));
}

TEST_F(SplashTest, NotShownWhenStartedForEmbedding) {
  CSplashWnd::EnableSplashScreen(false);
  CSplashWnd::ShowSplashScreen(frame_.get());
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashTest, StaysWhileAWindowItOwnsIsTheActivePopup) {
  CSplashWnd::ShowSplashScreen(frame_.get());
  CSplashWnd* splash = CSplashWnd::Current();
  QDialog owned(splash);
  owned.setModal(true);
  owned.show();
  QApplication::setActiveWindow(&owned);
  if (QApplication::activeModalWidget() != &owned) GTEST_SKIP() << "no modal window on this platform";
  // While the owned dialog is active, a tick leaves the splash up; once the dialog is hidden, the
  // next tick closes it.
  splash->OnTimer();
  EXPECT_EQ(CSplashWnd::Current(), splash);
  owned.hide();
  splash->OnTimer();
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashTest, ADialogOpeningClosesTheSplash) {
  AppMessageFilter filter;
  qApp->installEventFilter(&filter);
  frame_->show();
  CSplashWnd::ShowSplashScreen(frame_.get());
  CSplashWnd* splash = CSplashWnd::Current();
  ASSERT_NE(splash, nullptr);
  // A tool window is a top-level window but no QDialog, so it shows that the kind of window
  // matters.
  QWidget tool(frame_.get(), Qt::Tool);
  tool.show();
  EXPECT_EQ(CSplashWnd::Current(), splash) << "only a dialog closes it";
  QDialog owned(splash);
  owned.show();
  EXPECT_EQ(CSplashWnd::Current(), splash) << "a window of the splash's own leaves it";
  owned.hide();
  QDialog question(frame_.get());  // e.g. the name-and-reason dialog of a file opened at start-up
  question.show();
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  qApp->removeEventFilter(&filter);
}

TEST_F(SplashTest, AKeyOrClickOnlyClosesTheSplash) {
  AppMessageFilter filter;
  qApp->installEventFilter(&filter);
  frame_->show();
  CSplashWnd::ShowSplashScreen(frame_.get());
  ASSERT_NE(CSplashWnd::Current(), nullptr);
  // The splash takes this key, so InsertState stays at 1. The same key sent again with no splash
  // up changes it to 0, which proves that the view does react to Insert.
  SendKey(frame_->View(), Qt::Key_Insert);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  EXPECT_EQ(frame_->InsertState(), 1) << "the key went nowhere else";
  SendKey(frame_->View(), Qt::Key_Insert);
  EXPECT_EQ(frame_->InsertState(), 0);

  // The splash can be shown again after it was closed, this time to be closed by a click.
  CSplashWnd::ShowSplashScreen(frame_.get());
  ASSERT_NE(CSplashWnd::Current(), nullptr);
  SendClick(frame_->View());
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  qApp->removeEventFilter(&filter);
}
