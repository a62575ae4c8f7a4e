// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "TrayIcon.h"
#include "Exception.h"
#include "TestSupport.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks a tray icon tied to a window: its hint, its menu, and the window's way to the icon and
// back. The TrayIcon fixture builds a new window and icon for each test, and the parameterised
// fixtures extend it. The tests act as the user by emitting the system icon's activated signal or
// triggering a menu entry, then read the window's visible and minimised states. Hiding takes
// effect some time after a minimise request, so a test first waits for the window to be exposed
// and then polls. No test deletes the tray object; it goes with the window.
QIcon SquareIcon() {
    QPixmap square(16, 16);
    square.fill(Qt::red);
    return QIcon(square);
}

// A window that counts its close events and takes or refuses them.
class TClosingWindow : public QWidget {
public:
    // Counts refused closes as well as accepted ones.
    int Closes = 0;
    bool Refuse = false;

protected:
    void closeEvent(QCloseEvent *event) override {
        ++Closes;
        // Qt keeps a widget shown when its close event is not accepted, so Refuse alone decides
        // whether close() hides the window.
        event->setAccepted(!Refuse);
    }
};

class TrayIcon : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp with FWindow still null; the test body is then
        // skipped, but TearDown still runs.
        ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable()) << "run under a notification area";
        FWindow = new TClosingWindow;
        FWindow->resize(200, 120);
        FTray = new TTrayIcon(FWindow, SquareIcon());
    }
    // A test that deletes the window itself has to set FWindow to null, or this would delete it
    // twice. Deleting null does nothing.
    void TearDown() override { delete FWindow; }

    // Finds a menu entry by its exact text, or returns nullptr when none has it.
    QAction *Entry(const QString &text) const {
        const auto actions = FTray->Menu()->actions();
        for (QAction *action : actions) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    TClosingWindow *FWindow = nullptr;
    TTrayIcon *FTray = nullptr;
};

TEST_F(TrayIcon, IsShownAtOnceAndGoesWithItsWindow) {
    // A QPointer turns null when its object is destroyed, so it can still be read after the window
    // is gone, when FTray dangles.
    QPointer<TTrayIcon> tray = FTray;
    EXPECT_TRUE(FTray->Icon()->isVisible());
    delete FWindow;
    FWindow = nullptr;
    EXPECT_TRUE(tray.isNull());
}

TEST_F(TrayIcon, HintReplacesThePreviousOneAtOnce) {
    FTray->SetHint(QStringLiteral("Varnholt"));
    FTray->SetHint(QStringLiteral("(Working) Solutions found: 3"));
    EXPECT_EQ(FTray->Hint(), QStringLiteral("(Working) Solutions found: 3"));
    EXPECT_EQ(FTray->Icon()->toolTip(), QStringLiteral("(Working) Solutions found: 3"));
}

// Taken tells whether a hint of this length replaces the one before it.
struct THintCase {
    qsizetype Length;
    bool Taken;
};

class TrayHintLength : public TrayIcon, public testing::WithParamInterface<THintCase> {};

TEST_P(TrayHintLength, HintsOf64CharactersOrMoreAreIgnored) {
    // A known earlier hint makes an ignored one visible: 63 characters replace "before", 64 leave
    // it standing. The empty hint counts as taken and clears it.
    FTray->SetHint(QStringLiteral("before"));
    const QString hint(GetParam().Length, QLatin1Char('h'));
    FTray->SetHint(hint);
    const QString expected = GetParam().Taken ? hint : QStringLiteral("before");
    EXPECT_EQ(FTray->Hint(), expected);
    EXPECT_EQ(FTray->Icon()->toolTip(), expected);
}

INSTANTIATE_TEST_SUITE_P(Lengths, TrayHintLength,
                         testing::Values(THintCase{0, true}, THintCase{1, true},
                                         THintCase{63, true}, THintCase{64, false},
                                         THintCase{65, false}, THintCase{300, false}));

TEST_F(TrayIcon, MinimisedWindowLeavesTheTaskBarAndALeftClickBringsItBack) {
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow));
    FWindow->showMinimized();
    // The window is hidden in answer to the state change, not within showMinimized(), hence the
    // polling.
    ASSERT_TRUE(WaitUntil([&] { return !FWindow->isVisible(); }));
    // Long enough for a window manager to have mapped it again, had it kept it.
    QTest::qWait(200);
    EXPECT_FALSE(FWindow->isVisible());
    EXPECT_FALSE(FWindow->windowHandle()->isExposed());

    emit FTray->Icon()->activated(QSystemTrayIcon::Context);
    // Lets any queued reaction to the context click run first, so that a late restore would be
    // caught too.
    Application->ProcessMessages();
    EXPECT_FALSE(FWindow->isVisible()) << "only a left click restores";

    // No events are processed between this signal and the next two checks, so the window has to be
    // shown again within the signal's own handling.
    emit FTray->Icon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(FWindow->isVisible());
    EXPECT_FALSE(FWindow->isMinimized());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FWindow));
}

// A window brought back from the icon and minimised again: by the user, which takes it to the
// icon again, soon after or later; or by a window manager that maps it straight into the
// minimised state it had before and takes that back a moment later (sway 1.10), which leaves
// it shown.
struct TMinimisedAgainCase {
    const char *Name;
    // Counted from the moment the restored window has become active.
    int MinimisedAfterMs;
    int NormalAgainAfterMs; // -1: stays minimised
    // The expected end: true for a window that stays on the screen, false for one that goes to the
    // icon again.
    bool Shown;
};

class TrayMinimisedAgain : public TrayIcon,
                           public testing::WithParamInterface<TMinimisedAgainCase> {};

TEST_P(TrayMinimisedAgain, AfterALeftClick) {
    const TMinimisedAgainCase &c = GetParam();
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow));
    FWindow->showMinimized();
    ASSERT_TRUE(WaitUntil([&] { return !FWindow->isVisible(); }));
    emit FTray->Icon()->activated(QSystemTrayIcon::Trigger);
    // Active, the window is the window manager's again, which now takes a request to minimise.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow));

    QTest::qWait(c.MinimisedAfterMs);
    // Only the minimised bit is added, and later removed, so the window's other state flags stay
    // as they are.
    FWindow->setWindowState(FWindow->windowState() | Qt::WindowMinimized);
    if (c.NormalAgainAfterMs >= 0) {
        QTest::qWait(c.NormalAgainAfterMs);
        FWindow->setWindowState(FWindow->windowState() & ~Qt::WindowMinimized);
    }
    // That a window stays shown cannot be polled for, so this branch waits a fixed time before it
    // looks; the other one can stop as soon as the window is hidden.
    if (c.Shown) {
        // Past the time a returning window is given.
        QTest::qWait(1500);
        EXPECT_TRUE(FWindow->isVisible());
        EXPECT_FALSE(FWindow->isMinimized());
    } else {
        EXPECT_TRUE(WaitUntil([&] { return !FWindow->isVisible(); }))
            << "the window did not go to the icon again";
    }
}

// The first case minimises at once, takes it back after 30 ms and must end shown. The other two
// minimise after 300 and 1500 ms, never take it back, and must end hidden.
INSTANTIATE_TEST_SUITE_P(Cases, TrayMinimisedAgain,
                         testing::Values(TMinimisedAgainCase{"ByTheManagerForAMoment", 0, 30, true},
                                         TMinimisedAgainCase{"ByTheUserSoonAfter", 300, -1, false},
                                         TMinimisedAgainCase{"ByTheUserLater", 1500, -1, false}),
                         [](const testing::TestParamInfo<TMinimisedAgainCase> &test) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so a new case needs a Name without blanks.
                             return std::string(test.param.Name);
                         });

TEST_F(TrayIcon, RestoreOfAWindowThatIsNotMinimisedKeepsItShown) {
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow));
    FTray->Restore();
    // Gives a hide that was merely queued by Restore the chance to show up before the checks.
    Application->ProcessMessages();
    EXPECT_TRUE(FWindow->isVisible());
    EXPECT_FALSE(FWindow->isMinimized());
}

TEST_F(TrayIcon, ContextMenuOffersRestoreAndQuit) {
    ASSERT_NE(FTray->Menu(), nullptr);
    EXPECT_EQ(FTray->Icon()->contextMenu(), FTray->Menu());
    QStringList texts;
    for (const QAction *action : FTray->Menu()->actions())
        texts << action->text();
    // Compares order and number too: a separator would add an empty text and fail here.
    EXPECT_EQ(texts, (QStringList{"Restore", "Quit"}));
}

TEST_F(TrayIcon, RestoreEntryBringsBackAMinimisedWindow) {
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow));
    FWindow->showMinimized();
    ASSERT_TRUE(WaitUntil([&] { return !FWindow->isVisible(); }));
    Entry(QStringLiteral("Restore"))->trigger();
    EXPECT_TRUE(FWindow->isVisible());
    EXPECT_FALSE(FWindow->isMinimized());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FWindow));
    // The way to the icon and back has to do without a close event, or the window's close handling
    // would run on a mere minimise.
    EXPECT_EQ(FWindow->Closes, 0);
}

// Quit is the window's own close: its close handling runs and has the last word.
TEST_F(TrayIcon, QuitEntryClosesTheWindowThroughItsCloseEvent) {
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow));
    FWindow->Refuse = true;
    Entry(QStringLiteral("Quit"))->trigger();
    // The count proves that the close event was delivered, and the visible window that its refusal
    // was respected.
    EXPECT_EQ(FWindow->Closes, 1);
    EXPECT_TRUE(FWindow->isVisible()) << "a refused close closed the window";

    FWindow->Refuse = false;
    Entry(QStringLiteral("Quit"))->trigger();
    // Two, because the refused close was counted as well.
    EXPECT_EQ(FWindow->Closes, 2);
    EXPECT_FALSE(FWindow->isVisible());
}

TEST_F(TrayIcon, MenuGoesWithItsIcon) {
    // The menu is watched through a QPointer since only the window is deleted here: the tray
    // object has to go with it and take the menu along.
    QPointer<QMenu> menu = FTray->Menu();
    delete FWindow;
    FWindow = nullptr;
    EXPECT_TRUE(menu.isNull()) << "the menu outlived its icon";
}

} // namespace
