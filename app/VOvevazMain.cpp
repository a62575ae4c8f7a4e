// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "VOvevazMain.h"

#include "Application.h"
#include "AssistiveFocus.h"
#include "LayOutNow.h"
#include "RunAnnouncer.h"
#include "ScreenCentre.h"
#include "StandInFonts.h"
#include "TrayIcon.h"
#include "Version.h"
#include "VisualBoard.h"
#include "WidenToText.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QScreen>

#include <algorithm>
#include <cmath>

TfrmVOvevazMain *frmVOvevazMain = nullptr;
const char *const VersionText = " Version " VARNHOLT_VERSION "     ";

namespace {

// The fit counts 40 pixels a square whatever the pictures are.
constexpr int FitSquareSize = 40;

// The stored icon is 32 pixels; on a scaled screen the window system and the notification area
// ask for more device pixels, and get the icon set's own drawing of that size rather than the
// 32 pixels stretched: the larger sizes the resources carry under :/icons/. Up to 32 pixels a
// request gets the stored icon, as it always has.
QIcon WithLargerSizes(QIcon icon) {
    const auto larger = QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files);
    for (const QFileInfo &file : larger) {
        icon.addFile(file.filePath());
    }
    return icon;
}

} // namespace

TfrmVOvevazMain::TfrmVOvevazMain(QWidget *owner) : QMainWindow(owner) {
    UseStandInFonts();
    setupUi(this);
    // The last panel reaches to the right end of the bar.
    barStatus->addWidget(pnlStatus0);
    barStatus->addWidget(pnlStatus1);
    barStatus->addWidget(pnlStatus2, 1);
    setWindowIcon(WithLargerSizes(windowIcon()));
    TrayIcon = new TTrayIcon(this, windowIcon());
    WidenToText(pnlBoardControls);
    WidenToText(pnlInfo);
    spnGridSize->SetAssociate(edtGridSize);
    ConnectHandlers();
    NameControls();
    // Named as their buttons are.
    MakeRunActions();

    FSolutionCount = 0;
    FBoard = nullptr;
    FShowTextMessages = false;
    FPauseAfterSolution = false;
    FAnimatePlacements = true;
    FSizeWindowToBoard = true;
    FSingleStep = false;
    SyncOptionBoxes();

    FormCreate(this);
    // The first board, built the way every later one is, before the window can be used.
    edtGridSizeChange(edtGridSize);

    // The window starts centred on the screen, frame included, at the size the fit gave it.
    CentreOnScreen(this);
    // The first control to type in. The run buttons before it are Tab stops only while a
    // screen reader is on; the focus starts here all the same.
    edtGridSize->setFocus();
}

TfrmVOvevazMain::~TfrmVOvevazMain() = default;

void TfrmVOvevazMain::ConnectHandlers() {
    // Every handler runs at the application's handler boundary: an exception that escapes it
    // is shown and never unwinds into Qt.
    auto on = [this](auto *sender, auto signal, void (TfrmVOvevazMain::*handler)(QObject *)) {
        connect(sender, signal, this, [this, sender, handler] {
            Application->CallHandler([this, sender, handler] { (this->*handler)(sender); });
        });
    };
    on(edtGridSize, &QLineEdit::textChanged, &TfrmVOvevazMain::edtGridSizeChange);
    on(chkShowTextMessages, &QAbstractButton::clicked, &TfrmVOvevazMain::chkShowTextMessagesClick);
    on(chkPauseAfterSolution, &QAbstractButton::clicked,
       &TfrmVOvevazMain::chkPauseAfterSolutionClick);
    on(chkAnimatePlacements, &QAbstractButton::clicked,
       &TfrmVOvevazMain::chkAnimatePlacementsClick);
    on(chkSizeWindowToBoard, &QAbstractButton::clicked,
       &TfrmVOvevazMain::chkSizeWindowToBoardClick);
    on(chkSingleStep, &QAbstractButton::clicked, &TfrmVOvevazMain::chkSingleStepClick);
}

void TfrmVOvevazMain::MakeRunActions() {
    // Each run button's command is an action of its own, as KDE programs make them: a click on
    // the button triggers it, and so do its keys, from whichever control has the focus: the
    // letters of the classic media-player layout (X play, C pause, V stop), P for Pause as in
    // KDE's games, and the keyboard's media keys. None of them is a key that a control of the
    // window uses (Space checks a box, the arrows move the speed bar and the size). The action
    // belongs to its button (a child of it) and is one of the window's, so that its keys work
    // wherever the focus is in the window. A key does what a click does: the button goes down
    // (a click has already put it down), then its click handler runs at the handler boundary.
    // A key held down acts once, as a mouse button held down on the button does. The buttons
    // keep their own look and down state: a tool button offers the actions it holds as a menu,
    // and one that took the action as its default would be as checkable, checked and drawn as
    // the action says.
    auto make = [this](TSpeedButton *button, const QList<QKeySequence> &keys,
                       void (TfrmVOvevazMain::*handler)(QObject *)) {
        auto *action = new QAction(button->accessibleName(), button);
        action->setShortcuts(keys);
        action->setAutoRepeat(false);
        // Screen readers read them as the button's shortcut.
        button->SetKeys(keys);
        addAction(action);
        connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::triggered, this, [this, button, handler] {
            Application->CallHandler([this, button, handler] {
                button->SetDown(true);
                (this->*handler)(button);
            });
        });
    };
    make(btnPlay, {Qt::Key_X, Qt::Key_MediaPlay}, &TfrmVOvevazMain::btnPlayClick);
    make(btnPause, {Qt::Key_C, Qt::Key_P, Qt::Key_MediaPause}, &TfrmVOvevazMain::btnPauseClick);
    make(btnStop, {Qt::Key_V, Qt::Key_MediaStop}, &TfrmVOvevazMain::btnStopClick);
}

void TfrmVOvevazMain::closeEvent(QCloseEvent *event) {
    // The event stays accepted: the application keeps the window on the screen until its loop
    // has ended, and a search on the stack unwinds first.
    Application->CallHandler([this, event] { FormClose(this, event); });
}

void TfrmVOvevazMain::FormCreate(QObject * /*sender*/) {
    // The splitter, the board panel and the memo already fill their parents: the stored form
    // lays them out.
    spnGridSize->SetPosition(8);
    TrayIcon->SetHint(windowTitle());
    SetStatusPanelText(2, QString::fromLatin1(VersionText));
}

void TfrmVOvevazMain::FormClose(QObject * /*sender*/, QCloseEvent * /*action*/) {
    StopRequested = 1;
}

void TfrmVOvevazMain::edtGridSizeChange(QObject * /*sender*/) {
    StopRun();
    const std::int32_t squareSize = imgBlackSquare->Picture()->width();
    const std::int32_t size = spnGridSize->Position();
    // A run may still be on the stack below this handler: it draws on whatever FBoard is
    // when it next draws, so FBoard never points at a destroyed board, not even when the
    // new one cannot be built.
    TVisualBoard *oldBoard = FBoard;
    FBoard = nullptr;
    delete oldBoard;
    FBoard = new TVisualBoard(pnlBoard, size, size, squareSize);
    // Reached by Tab while a screen reader is on, so that its description can be read.
    TabStopWhileAssisted(FBoard);
    layBoard->addWidget(FBoard);
    FBoard->show();
    FBoard->SetBlackSquare(imgBlackSquare->Picture());
    FBoard->SetWhiteSquare(imgWhiteSquare->Picture());
    FBoard->SetQueenOnBlack(imgQueenOnBlack2->Picture());
    FBoard->SetQueenOnWhite(imgQueenOnWhite2->Picture());
    if (FSizeWindowToBoard) {
        FitWindowToBoard();
    }
    FBoard->LayoutCells();
    DescribeBoard();
}

void TfrmVOvevazMain::SettleHiddenLayout() {
    if (!isVisible()) {
        LayOutNow(this);
    }
}

void TfrmVOvevazMain::FitWindowToBoard() {
    // The fit reads the memo's width, which a window not yet shown has not been given.
    SettleHiddenLayout();
    const int size = spnGridSize->Position();
    int fitWidth = size * FitSquareSize + mmoInfo->width() + splitMain->handleWidth() + 3;
    int fitHeight = size * FitSquareSize + barStatus->height() + 2;
    // On a screen scaled by a fraction, Qt takes the window's edges to device pixels and back
    // again when the window system answers, and the size it settles on can be a logical pixel
    // short of the one asked for: the status bar then covers the board's last device pixels. A
    // logical pixel more on each axis keeps the whole board showing.
    const qreal ratio = devicePixelRatio();
    if (ratio != std::floor(ratio)) {
        ++fitWidth;
        ++fitHeight;
    }
    // The fit counts the whole left pane, and while the board pane is hidden (by the hot spot
    // or by the bar dragged to the right end) that is the whole window: every size step would
    // widen it by a board, without end, and its backing store with it. As the systems the
    // window comes from do, the window is never made larger than its screen: the window in its
    // frame (known once the window manager has framed it) fits the screen's available area.
    // All of it counts in logical pixels, so it holds at every scale factor.
    const QScreen *screen = this->screen();
    QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    // On a scaled screen Qt rounds the area, each side of the frame and the window's own size
    // and place to whole logical pixels, each by up to a pixel: three to spare on each axis keep
    // the framed window on the screen in device pixels, and one of them at the top and the left,
    // where the frame's rounded extent can be short of its device pixels.
    if (devicePixelRatio() != 1.0) {
        constexpr int spare = 3;
        area.adjust(1, 1, 1 - spare, 1 - spare);
    }
    const QSize frame = frameGeometry().size() - this->size();
    if (screen != nullptr) {
        fitWidth = std::max(1, std::min(fitWidth, area.width() - frame.width()));
        fitHeight = std::max(1, std::min(fitHeight, area.height() - frame.height()));
    }
    // The window's geometry is its client area: the frame is the window system's.
    resize(fitWidth, height());
    resize(width(), fitHeight);
    // A window that grew past the edge of the area comes back onto it, as little as needed;
    // one that fits stays where it is.
    if (screen != nullptr && isVisible()) {
        const QRect now = frameGeometry();
        const int left =
            std::max(area.left(), std::min(now.left(), area.right() + 1 - now.width()));
        const int top = std::max(area.top(), std::min(now.top(), area.bottom() + 1 - now.height()));
        if (left != now.left() || top != now.top()) {
            move(left, top);
        }
    }
}

void TfrmVOvevazMain::SetBoxChecked(QCheckBox *box, bool checked,
                                    void (TfrmVOvevazMain::*click)(QObject *)) {
    // A box set from code runs its click handler when its state changes, as a click does.
    const bool changed = box->isChecked() != checked;
    box->setChecked(checked);
    if (changed) {
        (this->*click)(box);
    }
}

void TfrmVOvevazMain::SyncOptionBoxes() {
    SetBoxChecked(chkShowTextMessages, FShowTextMessages,
                  &TfrmVOvevazMain::chkShowTextMessagesClick);
    SetBoxChecked(chkPauseAfterSolution, FPauseAfterSolution,
                  &TfrmVOvevazMain::chkPauseAfterSolutionClick);
    SetBoxChecked(chkAnimatePlacements, FAnimatePlacements,
                  &TfrmVOvevazMain::chkAnimatePlacementsClick);
    SetBoxChecked(chkSizeWindowToBoard, FSizeWindowToBoard,
                  &TfrmVOvevazMain::chkSizeWindowToBoardClick);
    SetBoxChecked(chkSingleStep, FSingleStep, &TfrmVOvevazMain::chkSingleStepClick);
}

void TfrmVOvevazMain::chkShowTextMessagesClick(QObject * /*sender*/) {
    FShowTextMessages = chkShowTextMessages->isChecked();
}

void TfrmVOvevazMain::chkPauseAfterSolutionClick(QObject * /*sender*/) {
    FPauseAfterSolution = chkPauseAfterSolution->isChecked();
}

void TfrmVOvevazMain::chkAnimatePlacementsClick(QObject * /*sender*/) {
    FAnimatePlacements = chkAnimatePlacements->isChecked();
}

void TfrmVOvevazMain::chkSizeWindowToBoardClick(QObject * /*sender*/) {
    FSizeWindowToBoard = chkSizeWindowToBoard->isChecked();
    if (FSizeWindowToBoard) {
        FitWindowToBoard();
    }
}

void TfrmVOvevazMain::chkSingleStepClick(QObject * /*sender*/) {
    FSingleStep = chkSingleStep->isChecked();
}

void TfrmVOvevazMain::btnStopClick(QObject * /*sender*/) {
    StopRun();
}

void TfrmVOvevazMain::btnPlayClick(QObject * /*sender*/) {
    PlayRun();
}

void TfrmVOvevazMain::btnPauseClick(QObject * /*sender*/) {
    PauseRun();
}
