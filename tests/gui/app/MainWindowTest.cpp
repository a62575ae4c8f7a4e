// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The main window outside a run: how it starts, the board-size spinner, the window fit, the
// splitter's hot spot and the missing notification area.
#include "Version.h"
#include "WindowFixture.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using StartState = TWindowTest;

TEST_F(StartState, ShowsTheReadyWindowWithAnEmptyEightByEightBoard) {
    EXPECT_EQ(W->size(), QSize(556, 341));
    EXPECT_EQ(W->windowTitle(), QStringLiteral("Varnholt"));
    EXPECT_EQ(PanelText(0), QStringLiteral(" Ready."));
    EXPECT_EQ(PanelText(1), QStringLiteral(" Solutions found: 0"));
    EXPECT_EQ(PanelText(2), QStringLiteral(" Version " VARNHOLT_VERSION "     "));
    EXPECT_TRUE(Panels[2]->alignment() & Qt::AlignRight);
    EXPECT_EQ(Memo->LineCount(), 0U);
    EXPECT_FALSE(Stop->Down());
    EXPECT_FALSE(Pause->Down());
    EXPECT_FALSE(Play->Down());
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(Hint(), QStringLiteral("Varnholt"));
    EXPECT_EQ(Control<QLineEdit>("edtGridSize")->text(), QStringLiteral("8"));
    EXPECT_EQ(W->GetSolutionCount(), 0);
}

TEST_F(StartState, ChecksOnlyAnimateAndSizeWindow) {
    const std::vector<std::pair<QCheckBox *, bool>> boxes{{ShowText, false},
                                                          {PauseAfterSolution, false},
                                                          {Animate, true},
                                                          {SizeToBoard, true},
                                                          {SingleStep, false}};
    for (const auto &[box, checked] : boxes) {
        EXPECT_EQ(box->isChecked(), checked) << box->objectName().toStdString();
    }
}

TEST_F(StartState, BoardIsLaidOutEmptyAtThePanesTopLeft) {
    TVisualBoard *board = W->GetBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->GetRowCount(), 8);
    ASSERT_EQ(board->GetColCount(), 8);
    const auto *black = Control<TImage>("imgBlackSquare");
    const auto *white = Control<TImage>("imgWhiteSquare");
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const QLabel *cell = board->Cell(r, c);
            const TImage *wanted = (r + c) % 2 == 0 ? white : black;
            EXPECT_EQ(cell->pixmap().cacheKey(), wanted->Picture()->cacheKey()) << r << "," << c;
            EXPECT_EQ(board->ShownValue(r, c), -1);
        }
    }
    // The grid begins at the top-left corner of the board pane, inside its bevel.
    auto *pane = Control<QFrame>("pnlBoard");
    EXPECT_EQ(board->parentWidget(), pane);
    EXPECT_EQ(board->geometry().topLeft(), pane->contentsRect().topLeft());
    EXPECT_EQ(board->mapTo(W, QPoint(0, 0)).y(), 0 + pane->contentsRect().top());
}

TEST_F(StartState, IsCentredOnTheScreen) {
    const QRect area = W->screen()->availableGeometry();
    const QPoint offset = W->geometry().center() - area.center();
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
}

TEST_F(StartState, PicturesAndGlyphsComeFromTheResources) {
    for (const char *name :
         {"imgBlackSquare", "imgWhiteSquare", "imgQueenOnBlack2", "imgQueenOnWhite2"}) {
        const auto *image = Control<TImage>(name);
        EXPECT_EQ(image->Picture()->size(), QSize(40, 40)) << name;
        EXPECT_FALSE(image->isVisible()) << name;
    }
    for (TSpeedButton *button : {Stop, Pause, Play}) {
        EXPECT_EQ(button->Glyph().size(), QSize(32, 16));
        EXPECT_EQ(button->NumGlyphs(), 2);
    }
    EXPECT_FALSE(W->windowIcon().isNull());
}

// The memo fills the whole width of the left pane, so that the fit keeps the pane as it is.
TEST_F(StartState, MemoSpansTheLeftPane) {
    EXPECT_EQ(Splitter->Position(), 226);
    EXPECT_EQ(Memo->width(), 226);
    EXPECT_EQ(Control<QFrame>("pnlBoardControls")->height(), 57);
    EXPECT_EQ(Control<QFrame>("pnlInfo")->height(), 136);
    EXPECT_EQ(Status->height(), 19);
}

// ---- The panes at every window size ----

// The left pane keeps its two panels at their heights, one below the other, and cuts off what
// does not fit instead of squeezing them; the memo gets what they leave. The board sits in the
// right pane's top-left corner at its full size.
class PaneLayout : public TWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(PaneLayout, PanelsKeepTheirPlacesAndTheBoardItsSize) {
    const int size = GetParam();
    StepTo(size);
    auto *controls = Control<QFrame>("pnlBoardControls");
    auto *info = Control<QFrame>("pnlInfo");
    QWidget *pane = controls->parentWidget();
    EXPECT_EQ(controls->geometry(), QRect(0, 0, 226, 57));
    EXPECT_EQ(info->geometry(), QRect(0, 57, 226, 136));
    EXPECT_EQ(Memo->geometry(), QRect(0, 193, 226, std::max(0, pane->height() - 193)));

    // A click at the Play button's place reaches Play, whatever lies below it in the pane.
    const QPoint play = Play->mapTo(W, Play->rect().center());
    EXPECT_EQ(W->childAt(play), Play) << "at " << play.x() << "," << play.y();

    auto *boardPane = Control<QFrame>("pnlBoard");
    TVisualBoard *board = W->GetBoard();
    EXPECT_EQ(board->geometry().topLeft(), boardPane->contentsRect().topLeft());
    EXPECT_GE(board->width(), size * 40);
    EXPECT_GE(board->height(), size * 40);
}

INSTANTIATE_TEST_SUITE_P(Window, PaneLayout, ::testing::Values(1, 8, 16),
                         [](const ::testing::TestParamInfo<int> &param) {
                             return "size" + std::to_string(param.param);
                         });

// A click on the window where Play shows, delivered the way the window system delivers it.
TEST_F(TWindowTest, AtSizeOneAClickOnPlayStartsTheRun) {
    StepTo(1);
    // The pane is lower than the button panel: nothing of the options panel shows.
    ASSERT_LT(Control<QFrame>("pnlBoardControls")->parentWidget()->height(), 57);
    EXPECT_TRUE(ShowText->visibleRegion().isEmpty());
    QTest::mouseClick(W->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      Play->mapTo(W, Play->rect().center()));
    EXPECT_EQ(W->GetSolutionCount(), 1);
    EXPECT_TRUE(Stop->Down()) << "the size-1 run did not finish";
    EXPECT_FALSE(ShowText->isChecked());
}

// ---- The status bar ----

// Counts the layout requests and paints that reach each watched widget.
class TWidgetEvents : public QObject {
public:
    void Watch(QWidget *widget) { widget->installEventFilter(this); }
    int LayoutRequests(const QObject *widget) const { return FLayouts.value(widget); }
    int Paints(const QObject *widget) const { return FPaints.value(widget); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::LayoutRequest) {
            ++FLayouts[watched];
        } else if (event->type() == QEvent::Paint) {
            ++FPaints[watched];
        }
        return false;
    }

private:
    QHash<const QObject *, int> FLayouts;
    QHash<const QObject *, int> FPaints;
};

// A run writes panel 1 for every solution: the new text lays nothing out again and repaints
// that panel alone, not the bar, the other panels or the window.
TEST_F(TWindowTest, ANewPanelTextRepaintsThatPanelAlone) {
    QTest::qWait(50);
    Application->ProcessMessages();
    TWidgetEvents events;
    events.Watch(W);
    events.Watch(Status);
    for (QLabel *panel : Panels) {
        events.Watch(panel);
    }
    const QList<QRect> before{Panels[0]->geometry(), Panels[1]->geometry(), Panels[2]->geometry()};
    for (const char *text : {" Solutions found: 7", " Solutions found: 1234567890123456789"}) {
        W->SetStatusPanelText(1, QString::fromLatin1(text));
        Application->ProcessMessages();
        Application->ProcessMessages();
    }
    EXPECT_EQ(events.LayoutRequests(W), 0);
    EXPECT_EQ(events.LayoutRequests(Status), 0);
    EXPECT_EQ(events.Paints(Status), 0);
    EXPECT_EQ(events.Paints(Panels[0]), 0);
    EXPECT_GE(events.Paints(Panels[1]), 1);
    EXPECT_EQ(events.Paints(Panels[2]), 0);
    const QList<QRect> after{Panels[0]->geometry(), Panels[1]->geometry(), Panels[2]->geometry()};
    EXPECT_EQ(after, before) << "a longer text moved the panels";
}

// The panels keep their widths, one after the other, and the last reaches to the right end,
// at every width of the window.
TEST_F(TWindowTest, StatusPanelsKeepTheirWidthsAndTheLastReachesTheRightEnd) {
    for (const int width : {556, 800}) {
        W->resize(width, W->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Status->width() == width; }));
        EXPECT_EQ(Panels[0]->width(), 100);
        EXPECT_EQ(Panels[1]->width(), 150);
        EXPECT_LT(Panels[0]->geometry().right(), Panels[1]->geometry().left());
        EXPECT_LT(Panels[1]->geometry().right(), Panels[2]->geometry().left());
        // Only the size grip and the bar's margins are right of the last panel.
        EXPECT_GT(Panels[2]->geometry().right(), width - 30) << "window width " << width;
    }
}

// ---- The speed buttons ----

// Which of Stop, Pause and Play are down, as "010", and how often each was clicked.
class SpeedButtons : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        for (TSpeedButton *button : {Stop, Pause, Play}) {
            QObject::connect(button, &QAbstractButton::clicked, [this, button] {
                ++FClicks[button];
                FSeenAtClick = DownState();
            });
        }
    }

    std::string DownState() const {
        std::string state;
        for (const TSpeedButton *button : {Stop, Pause, Play}) {
            state += button->Down() ? '1' : '0';
        }
        return state;
    }

    std::map<const TSpeedButton *, int> FClicks;
    std::string FSeenAtClick;
};

// Outside a run, Stop and Pause leave the buttons alone: what the clicks show is the group's.
TEST_F(SpeedButtons, AClickSetsItsButtonDownAndReleasesTheOthersBeforeClickedRuns) {
    const std::vector<std::pair<TSpeedButton *, const char *>> steps{
        {Pause, "010"}, {Stop, "100"}, {Stop, "100"}, {Stop, "100"}, {Pause, "010"}};
    for (const auto &[button, state] : steps) {
        Click(button);
        EXPECT_EQ(FSeenAtClick, state) << "at clicked() of " << button->objectName().toStdString();
        EXPECT_EQ(DownState(), state);
    }
    // A click on the button that is down leaves it down, and it is a click all the same.
    EXPECT_EQ(FClicks[Stop], 3);
    EXPECT_EQ(FClicks[Pause], 2);
}

// The finished run sets Stop down from code: that is no click of Stop.
TEST_F(SpeedButtons, SetDownFromCodeIsNoClick) {
    StepTo(1);
    Click(Play);
    EXPECT_EQ(DownState(), "100");
    EXPECT_EQ(FClicks[Play], 1);
    EXPECT_EQ(FClicks[Stop], 0);
}

// ---- The spinner ----

struct SpinnerEnd {
    int Size;
    bool Up;
};
void PrintTo(const SpinnerEnd &end, std::ostream *out) {
    *out << "size " << end.Size << (end.Up ? ", step up" : ", step down");
}

class SpinnerEnds : public TWindowTest, public ::testing::WithParamInterface<SpinnerEnd> {};

TEST_P(SpinnerEnds, AStepPastTheEndChangesNothing) {
    StepTo(GetParam().Size);
    const QPointer<TVisualBoard> board = W->GetBoard();
    const QSize size = W->size();
    Memo->Add("kept");
    GetParam().Up ? StepUp() : StepDown();
    EXPECT_EQ(Spinner->Position(), GetParam().Size);
    EXPECT_EQ(Control<QLineEdit>("edtGridSize")->text(), QString::number(GetParam().Size));
    EXPECT_FALSE(board.isNull()) << "the board was rebuilt";
    EXPECT_EQ(W->GetBoard(), board.data());
    EXPECT_EQ(W->size(), size);
}

INSTANTIATE_TEST_SUITE_P(Window, SpinnerEnds,
                         ::testing::Values(SpinnerEnd{16, true}, SpinnerEnd{1, false}));

TEST_F(TWindowTest, TheSizeCannotBeTyped) {
    auto *edit = Control<QLineEdit>("edtGridSize");
    edit->setFocus();
    QTest::keyClicks(edit, "3");
    EXPECT_EQ(edit->text(), QStringLiteral("8"));
    EXPECT_EQ(W->GetBoard()->GetRowCount(), 8);
}

TEST_F(TWindowTest, ArrowKeysInTheEditStepTheSize) {
    auto *edit = Control<QLineEdit>("edtGridSize");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(W->GetBoard()->GetRowCount(), 9);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(W->GetBoard()->GetRowCount(), 7);
}

// ---- The window fit ----

struct Fit {
    int Size;
    QSize Client;
};
void PrintTo(const Fit &fit, std::ostream *out) {
    *out << "size " << fit.Size;
}

class WindowFit : public TWindowTest, public ::testing::WithParamInterface<Fit> {};

TEST_P(WindowFit, FitsTheClientAreaToTheBoard) {
    StepTo(GetParam().Size);
    // The system may keep the window from getting as small as the fit asks.
    EXPECT_EQ(W->size(), GetParam().Client.expandedTo(W->minimumSize()));
    EXPECT_EQ(W->GetBoard()->GetRowCount(), GetParam().Size);
    EXPECT_EQ(Splitter->Position(), 226);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowFit,
                         ::testing::Values(Fit{16, {876, 661}}, Fit{1, {276, 61}},
                                           Fit{8, {556, 341}}, Fit{9, {596, 381}}));

// Drags the splitter bar with the mouse, away from the hot spot, to make the left pane `left`
// pixels wide.
void DragBar(TSplitter *splitter, int left) {
    QWidget *bar = splitter->handle(1);
    const QPoint grip(bar->width() / 2, 4);
    const QPoint from = bar->mapToGlobal(grip);
    const QPoint to = splitter->mapToGlobal(QPoint(left + grip.x(), grip.y()));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(grip), QPointF(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(bar->mapFromGlobal(to)), QPointF(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(bar->mapFromGlobal(to)), QPointF(to),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
}

TEST_F(TWindowTest, FitKeepsTheLeftPaneAsTheUserDraggedIt) {
    DragBar(Splitter, 300);
    ASSERT_EQ(Memo->width(), 300);
    StepUp();
    StepDown();
    EXPECT_EQ(W->size(), QSize(320 + 300 + 10, 341));
    EXPECT_EQ(Memo->width(), 300);
}

TEST_F(TWindowTest, WithoutFittingTheWindowKeepsItsSizeUntilFittingIsBackOn) {
    SetChecked(SizeToBoard, false);
    const QSize size = W->size();
    StepTo(12);
    EXPECT_EQ(W->size(), size);
    EXPECT_EQ(W->GetBoard()->GetRowCount(), 12);
    // The board fills its pane; the squares that do not fit are cut off.
    auto *pane = Control<QFrame>("pnlBoard");
    EXPECT_EQ(W->GetBoard()->geometry(), pane->contentsRect());

    const QPointer<TVisualBoard> board = W->GetBoard();
    SetChecked(SizeToBoard, true);
    EXPECT_EQ(W->size(), QSize(12 * 40 + 236, 12 * 40 + 21));
    EXPECT_EQ(W->GetBoard(), board.data()) << "checking the box built a board";
    EXPECT_FALSE(board.isNull());
}

TEST_F(TWindowTest, SizeChangeBuildsAnEmptyBoardOfTheNewSize) {
    const QPointer<TVisualBoard> old = W->GetBoard();
    StepUp();
    EXPECT_TRUE(old.isNull()) << "the old board is still there";
    ASSERT_EQ(W->GetBoard()->GetRowCount(), 9);
    EXPECT_EQ(W->GetBoard()->GetColCount(), 9);
    EXPECT_EQ(Control<QFrame>("pnlBoard")->findChildren<TVisualBoard *>().size(), 1);
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(PanelText(0), QStringLiteral(" Ready."));
}

// ---- The hot spot ----

TEST_F(TWindowTest, HotSpotHidesTheBoardPaneAndBringsItBack) {
    auto *pane = Control<QFrame>("pnlBoard");
    const int paneWidth = pane->width();
    ASSERT_GT(paneWidth, 300);
    QWidget *bar = Splitter->handle(1);
    const QPoint spot = Splitter->HotSpotRect().center() - bar->pos();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, spot);
    // The splitter keeps a pane at least a pixel wide.
    EXPECT_LE(pane->width(), 1);
    EXPECT_GT(Memo->width(), 500);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      Splitter->HotSpotRect().center() - bar->pos());
    EXPECT_EQ(pane->width(), paneWidth);
    EXPECT_EQ(Memo->width(), 226);
}

// ---- Without a notification area ----

// Run by ctest under an X server without a notification area; skipped where there is one.
TEST(NoNotificationArea, CreatingTheWindowFailsAndLeavesNoWindow) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        GTEST_SKIP() << "a notification area is available";
    }
    try {
        Application->CreateForm(frmVOvevazMain);
        ADD_FAILURE() << "the window was created";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "Cannot create Shell Notification Icon");
    }
    EXPECT_EQ(frmVOvevazMain, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

} // namespace
