#include "VOvevazMain.h"

#include "Application.h"
#include "AssistiveFocus.h"
#include "FormFit.h"
#include "QueensSearch.h"
#include "ScreenCentre.h"
#include "SearchEvents.h"
#include "Sleep.h"
#include "TrayIcon.h"
#include "VisualBoard.h"

#include <QCloseEvent>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

TfrmVOvevazMain *frmVOvevazMain = nullptr;
std::int32_t StopRequested = 0;
const std::array<QString, 3> RunStateNames{QStringLiteral("Ready."), QStringLiteral("Paused..."),
                                           QStringLiteral("Playing...")};
const char *const VersionText = " Version 0.9.1     ";

namespace {

// The fit counts 40 pixels a square whatever the pictures are.
constexpr int FitSquareSize = 40;
// A paused run looks at its state this often, without keeping the processor busy.
constexpr std::uint32_t PausePassMilliseconds = 10;

// A zero-based coordinate as the message lines show it. The callback may be handed any value,
// so the end of the range wraps around instead of overflowing.
std::int32_t OneBased(std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1U);
}

QString SolutionsFoundText(std::int32_t count) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "Solutions found: %i", count);
    return QString::fromLatin1(buffer);
}

// The stored icon is 32 pixels; on a scaled screen the window system and the notification area
// ask for more device pixels, and get the icon set's own drawing of that size rather than the
// 32 pixels stretched. Up to 32 pixels a request gets the stored icon, as it always has.
QIcon WithLargerSizes(QIcon icon) {
    for (const int size : {48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/varnholt-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace

// Keeps the size of a running search on the stack of running sizes for as long as the search
// is on the call stack, also when an exception passes through it.
class TfrmVOvevazMain::TRunFrame {
public:
    TRunFrame(TfrmVOvevazMain &form, std::int32_t size) : FForm(form) {
        FForm.FRunSizes[static_cast<std::size_t>(FForm.FRunDepth)] = size;
        ++FForm.FRunDepth;
    }
    ~TRunFrame() { --FForm.FRunDepth; }
    TRunFrame(const TRunFrame &) = delete;
    TRunFrame &operator=(const TRunFrame &) = delete;

private:
    TfrmVOvevazMain &FForm;
};

// Marks a pause wait as the innermost one for as long as it is on the call stack.
class TfrmVOvevazMain::TPauseFrame {
public:
    explicit TPauseFrame(TfrmVOvevazMain &form)
        : FForm(form), FOuter(std::exchange(form.FPauseWaitDepth, form.FRunDepth)) {}
    ~TPauseFrame() { FForm.FPauseWaitDepth = FOuter; }
    TPauseFrame(const TPauseFrame &) = delete;
    TPauseFrame &operator=(const TPauseFrame &) = delete;

private:
    TfrmVOvevazMain &FForm;
    std::int32_t FOuter;
};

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
    ConnectKeys();
    NameControls();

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
    on(btnStop, &QAbstractButton::clicked, &TfrmVOvevazMain::btnStopClick);
    on(btnPause, &QAbstractButton::clicked, &TfrmVOvevazMain::btnPauseClick);
    on(btnPlay, &QAbstractButton::clicked, &TfrmVOvevazMain::btnPlayClick);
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

void TfrmVOvevazMain::ConnectKeys() {
    // Keys for the run buttons, from whichever control has the focus: the letters of the
    // classic media-player layout (X play, C pause, V stop), P for Pause as in KDE's games,
    // and the keyboard's media keys. None of them is a key that a control of the window
    // uses (Space checks a box, the arrows move the speed bar and the size). A key does what
    // a click does: the button goes down, then its click handler runs at the handler
    // boundary. A key held down acts once, as a mouse button held down on the button does.
    auto bind = [this](TSpeedButton *button, const QList<QKeySequence> &keys,
                       void (TfrmVOvevazMain::*handler)(QObject *)) {
        auto *shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        // Screen readers read them as the button's shortcut.
        button->SetKeys(keys);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, [this, button, handler] {
            Application->CallHandler([this, button, handler] {
                button->SetDown(true);
                (this->*handler)(button);
            });
        });
    };
    bind(btnPlay, {Qt::Key_X, Qt::Key_MediaPlay}, &TfrmVOvevazMain::btnPlayClick);
    bind(btnPause, {Qt::Key_C, Qt::Key_P, Qt::Key_MediaPause}, &TfrmVOvevazMain::btnPauseClick);
    bind(btnStop, {Qt::Key_V, Qt::Key_MediaStop}, &TfrmVOvevazMain::btnStopClick);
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
    int fitWidth = size * FitSquareSize + mmoInfo->width() + splitMain->SplitterWidth() + 3;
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

// ---- The run controller ----

void TfrmVOvevazMain::SetStatusPanelText(int index, const QString &text) {
    const std::array<QLabel *, 3> panels{pnlStatus0, pnlStatus1, pnlStatus2};
    panels.at(static_cast<std::size_t>(index))->setText(text);
}

void TfrmVOvevazMain::SetRunState(TRunState state) {
    const TRunState before = FRunState;
    FRunState = state;
    SetStatusPanelText(0, QLatin1Char(' ') + RunStateNames[state]);
    if (state != rsPlaying) {
        DescribeBoard();
    }
    AnnounceRunState(before, state);
}

void TfrmVOvevazMain::AddMessage(const char *text) {
    if (FShowTextMessages) {
        mmoInfo->Add(text);
    }
}

void TfrmVOvevazMain::StopRun() {
    StopRequested = 1;
    SetRunState(rsReady);
}

void TfrmVOvevazMain::PauseRun() {
    if (FRunState != rsPlaying) {
        return;
    }
    btnPause->SetDown(true);
    // Play and Pause handled in one pass of a pause wait, with no run started above that wait:
    // the wait simply goes on. A wait of its own for each such pair would nest without bound,
    // for clicks queued while the program was busy all come in one pass.
    if (FPauseWaitDepth == FRunDepth) {
        SetRunState(rsPaused);
        return;
    }
    WaitWhilePaused();
}

void TfrmVOvevazMain::WaitWhilePaused() {
    SetRunState(rsPaused);
    const TPauseFrame frame(*this);
    try {
        while (FRunState == rsPaused) {
            Application->ProcessMessages();
            Sleep(PausePassMilliseconds);
            // A stop leaves the state as the stop set it: rsReady after Stop, rsPaused after a
            // close.
            if (StopRequested != 0) {
                return;
            }
        }
    } catch (...) {
        // A pause ended by a fault stops the run it held, rather than letting it play on
        // under a "Paused..." that no wait keeps any more.
        StopRun();
        throw;
    }
    SetRunState(rsPlaying);
}

void TfrmVOvevazMain::PlayRun() {
    if (FRunState == rsPlaying) {
        return;
    }
    if (FRunState == rsPaused) {
        // The pause wait on the stack sees this at the end of its pass.
        SetRunState(rsPlaying);
        return;
    }
    // A run started while others are still on the stack nests inside them; past the bound
    // the stack would be at risk, so Play starts nothing.
    if (FRunDepth >= MaxNestedRuns) {
        return;
    }
    StopRequested = 0;
    FSolutionCount = 0;
    const QString solutions = SolutionsFoundText(FSolutionCount);
    SetStatusPanelText(1, solutions);
    mmoInfo->Clear();
    SetRunState(rsPlaying);
    TrayIcon->SetHint(QStringLiteral("(Working) ") + solutions);
    const std::int32_t size = spnGridSize->Position();
    const TRunFrame frame(*this, size);
    // A finished run has been closed by FinishRun inside the search; a stopped one keeps what
    // StopRun left. The count shown is the window's own.
    try {
        SolveQueens(size, SearchEventHandler);
    } catch (...) {
        // A run ended by a fault ends as a stopped one, and so do the runs below it. Left
        // "Playing...", the window would refuse every Play until a Stop.
        StopRun();
        throw;
    }
}

void TfrmVOvevazMain::CountSolution() {
    ++FSolutionCount;
    const QString solutions = SolutionsFoundText(FSolutionCount);
    SetStatusPanelText(1, solutions);
    TrayIcon->SetHint(QStringLiteral("(Working) ") + solutions);
}

void TfrmVOvevazMain::FinishRun() {
    StopRequested = 0;
    SetRunState(rsReady);
    btnStop->SetDown(true);
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "(Done) Solutions found: %i", FSolutionCount);
    TrayIcon->SetHint(QString::fromLatin1(buffer));
}

bool TfrmVOvevazMain::SnapshotFitsBoard() const {
    // Events always come from the innermost search that is still running.
    if (FBoard == nullptr || FRunDepth == 0) {
        return false;
    }
    const std::int32_t size = FRunSizes[static_cast<std::size_t>(FRunDepth - 1)];
    return FBoard->GetRowCount() == size && FBoard->GetColCount() == size;
}

void TfrmVOvevazMain::DrawSnapshot(const std::uint8_t *board) {
    // A snapshot of another size than the board is skipped: the board would read past its
    // end or show a part of it. The board keeps what it shows.
    if (board != nullptr && SnapshotFitsBoard()) {
        FBoard->ShowBoard(board);
    }
}

void ShowStep(const std::uint8_t *board) {
    TfrmVOvevazMain *form = frmVOvevazMain;
    if (!form->FAnimatePlacements) {
        return;
    }
    form->DrawSnapshot(board);
    const int max = form->barDelay->maximum();
    const int position = form->barDelay->value();
    if (position != max) {
        Sleep(static_cast<std::uint32_t>(max - position));
    }
}

std::int32_t SearchEventHandler(const std::uint8_t *board, std::uint32_t event, std::int32_t row,
                                std::int32_t col, std::int32_t otherRow, std::int32_t otherCol) {
    // The search polls more often than it reports anything else: answered from the flag alone.
    if (event == seQueryStop) {
        return StopRequested;
    }
    TfrmVOvevazMain *form = frmVOvevazMain;
    char buffer[80];
    switch (event) {
    // A line nobody will see is not formatted: formatting costs as much as a fifth of the
    // message handling that follows every event.
    case seCollision:
        if (form->FShowTextMessages) {
            std::snprintf(buffer, sizeof buffer, "Collision. %i,%i with %i,%i", OneBased(row),
                          OneBased(col), OneBased(otherRow), OneBased(otherCol));
            form->AddMessage(buffer);
        }
        ShowStep(board);
        break;
    case seAccepted:
        if (form->FShowTextMessages) {
            std::snprintf(buffer, sizeof buffer, "Accepted at %i,%i.", OneBased(row),
                          OneBased(col));
            form->AddMessage(buffer);
        }
        ShowStep(board);
        break;
    case seBacktrack:
        if (form->FShowTextMessages) {
            // The row the search goes back to, as the search counts it: back to the first is 0.
            std::snprintf(buffer, sizeof buffer, "Backtracking to row %i", row);
            form->AddMessage(buffer);
        }
        ShowStep(board);
        break;
    case seSolution:
        form->AddMessage("******* Solution *******");
        form->CountSolution();
        // Drawn also without animation, and without a step delay.
        form->DrawSnapshot(board);
        if (form->FPauseAfterSolution) {
            form->PauseRun();
        }
        break;
    case seNoMoreSolutions:
        form->AddMessage("No more solutions.");
        form->FinishRun();
        break;
    default:
        form->AddMessage("Unknown message.");
        break;
    }
    if (form->FSingleStep && form->FRunState == rsPlaying) {
        form->PauseRun();
    }
    Application->ProcessMessages();
    return 0;
}
