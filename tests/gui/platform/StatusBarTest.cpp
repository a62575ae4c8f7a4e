/*
 * Checks a status bar whose panels are described by strings of text, width and alignment,
 * separated by bars. SetPanels() turns such a list into labels, which the tests then inspect
 * through Panel() and PanelText(), and Panels() gives the list back. The fixture shows the bar in
 * a main window, because the widths and places of the panels only mean something once they are
 * laid out. The tests of how entries are read use a bar of their own that is never shown.
 */
#include "StatusBar.h"
#include "Exception.h"
#include "TestSupport.h"

#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

// The window's status bar as stored: three panels, the last one right-aligned.
class StatusBar : public testing::Test {
protected:
    void SetUp() override {
        FBar = new TStatusBar(&FWindow);
        FBar->SetPanels({QStringLiteral(" Ready.|100|left"),
                         QStringLiteral(" Solutions found: 0|150|left"),
                         QStringLiteral("|50|right")});
        // The main window owns the bar from here on, so the fixture never deletes it.
        FWindow.setStatusBar(FBar);
        FWindow.resize(556, 341);
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
    }

    QMainWindow FWindow;
    TStatusBar *FBar = nullptr;
};

TEST_F(StatusBar, PanelsHaveTheStoredTextsWidthsAndAlignments) {
    ASSERT_EQ(FBar->PanelCount(), 3);
    EXPECT_EQ(FBar->PanelText(0), QStringLiteral(" Ready."));
    EXPECT_EQ(FBar->PanelText(1), QStringLiteral(" Solutions found: 0"));
    EXPECT_EQ(FBar->PanelText(2), QString());
    EXPECT_EQ(FBar->Panel(0)->width(), 100);
    EXPECT_EQ(FBar->Panel(1)->width(), 150);
    EXPECT_TRUE(FBar->Panel(0)->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(FBar->Panel(2)->alignment() & Qt::AlignRight);
    EXPECT_TRUE(FBar->isSizeGripEnabled());
}

TEST_F(StatusBar, PanelsFollowEachOtherAndTheLastReachesTheRightEnd) {
    const QRect first = FBar->Panel(0)->geometry();
    const QRect second = FBar->Panel(1)->geometry();
    const QRect last = FBar->Panel(2)->geometry();
    EXPECT_LT(first.right(), second.left());
    EXPECT_LT(second.right(), last.left());
    // The stored width of the last panel is only a lower bound: 100 + 150 + 50 is well short of
    // the 556 wide window, and this panel takes what is left.
    EXPECT_GT(last.width(), 50);
    // Only the size grip and the bar's margins are right of the last panel.
    EXPECT_GT(last.right(), FBar->width() - 30);
    FWindow.resize(800, 341);
    // The window's new width reaches the bar through its layout, possibly not at once, so the
    // geometry is read only after the bar has followed.
    ASSERT_TRUE(WaitUntil([&] { return FBar->width() == 800; }));
    EXPECT_GT(FBar->Panel(2)->geometry().right(), FBar->width() - 30);
    // The added width goes to the last panel alone.
    EXPECT_EQ(FBar->Panel(1)->width(), 150);
}

TEST_F(StatusBar, TextsAreReplacedAndShownAsTheyAre) {
    FBar->SetPanelText(2, QStringLiteral(" Version 0.9.1     "));
    // Text with markup in it: a label left to detect the format would show a bold 12 and swallow
    // the tags.
    FBar->SetPanelText(1, QStringLiteral("Solutions found: <b>12</b>"));
    EXPECT_EQ(FBar->PanelText(2), QStringLiteral(" Version 0.9.1     "));
    EXPECT_EQ(FBar->Panel(1)->textFormat(), Qt::PlainText);
    EXPECT_EQ(FBar->PanelText(1), QStringLiteral("Solutions found: <b>12</b>"));
}

TEST_F(StatusBar, PanelIndexOutOfRangeIsAnError) {
    // Valid indexes here are 0 to 2. Writing outside them throws, while asking for a panel gives a
    // null pointer that callers have to check.
    EXPECT_THROW(FBar->SetPanelText(3, QStringLiteral("x")), Exception);
    EXPECT_THROW(FBar->SetPanelText(-1, QStringLiteral("x")), Exception);
    EXPECT_EQ(FBar->Panel(3), nullptr);
}

struct TEntryCase {
    const char *Entry;
    const char *Text;
    int Width;
    Qt::Alignment Alignment;
};

class StatusPanelEntry : public testing::TestWithParam<TEntryCase> {};

TEST_P(StatusPanelEntry, IsReadFromTheRight) {
    TStatusBar bar;
    // The second entry keeps the one under test from being last, the place that takes the spare
    // width.
    bar.SetPanels({QString::fromUtf8(GetParam().Entry), QStringLiteral("last|10|left")});
    ASSERT_EQ(bar.PanelCount(), 2);
    EXPECT_EQ(bar.PanelText(0), QString::fromUtf8(GetParam().Text));
    EXPECT_EQ(bar.Panel(0)->minimumWidth(), GetParam().Width);
    // The mask drops any vertical flag, so that only the horizontal part is compared.
    EXPECT_EQ(bar.Panel(0)->alignment() & Qt::AlignHorizontal_Mask, GetParam().Alignment);
}

// Reading from the right lets a text hold the separator: "a|b|20|center" gives up "center", then
// 20, and keeps "a|b". In "y|40" the last field is no alignment, so it is the width and the panel
// is left-aligned. The alignment's case does not matter.
INSTANTIATE_TEST_SUITE_P(Entries, StatusPanelEntry,
                         testing::Values(TEntryCase{" Ready.|100|left", " Ready.", 100,
                                                    Qt::AlignLeft},
                                         TEntryCase{"a|b|20|center", "a|b", 20, Qt::AlignHCenter},
                                         TEntryCase{"x|30|right", "x", 30, Qt::AlignRight},
                                         TEntryCase{"y|40", "y", 40, Qt::AlignLeft},
                                         TEntryCase{"|0|RIGHT", "", 0, Qt::AlignRight}));

TEST(StatusBarPanels, RoundTrip) {
    TStatusBar bar;
    const QStringList panels{QStringLiteral(" Ready.|100|left"), QStringLiteral("b|150|center"),
                             QStringLiteral("|50|right")};
    bar.SetPanels(panels);
    EXPECT_EQ(bar.Panels(), panels);
    bar.SetPanels({QStringLiteral("only|10|left")});
    EXPECT_EQ(bar.PanelCount(), 1);
    // Counted right after the call, so the three old labels must no longer be children of the bar
    // when SetPanels() returns; a deletion left to the event loop would still show them here.
    EXPECT_EQ(bar.findChildren<QLabel *>().size(), 1) << "old panels left behind";
}

} // namespace
