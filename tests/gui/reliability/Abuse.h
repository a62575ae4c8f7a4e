// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

// What the reliability tests share on top of the main window tests' fixture: clicks queued for
// the next pass of message handling, the error boxes on the screen, and the window's invariants.
#include "WindowFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <cstdlib>
#include <string>

// A number from the environment, or the fallback when the variable is unset or not a number.
inline unsigned long EnvNumber(const char *name, unsigned long fallback) {
    const char *text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char *end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    return *end == '\0' ? value : fallback;
}

// Clicks that wait in the event queue, as clicks made while the program was busy do: they are
// handled in the next pass of message handling, wherever on the stack that pass is.
class TQueuedClicks : public QObject {
public:
    // Runs right before each queued click is made.
    std::function<void(QWidget *)> BeforeClick = [](QWidget *) {};

    void Post(QWidget *control) { QCoreApplication::postEvent(this, new TClickEvent(control)); }

protected:
    bool event(QEvent *event) override {
        if (event->type() != ClickEvent) {
            return QObject::event(event);
        }
        const QPointer<QWidget> control = static_cast<TClickEvent *>(event)->Control;
        if (control) {
            BeforeClick(control);
            QTest::mouseClick(control, Qt::LeftButton);
        }
        return true;
    }

private:
    static constexpr QEvent::Type ClickEvent = static_cast<QEvent::Type>(QEvent::User + 31);
    struct TClickEvent : QEvent {
        explicit TClickEvent(QWidget *control) : QEvent(ClickEvent), Control(control) {}
        QPointer<QWidget> Control;
    };
};

// The error boxes on the screen now. ShowException runs a box's own loop, and the window's
// message handling goes on inside it, so a test that acts from the message handling meets the
// box there.
inline QList<QMessageBox *> ErrorBoxes() {
    QList<QMessageBox *> boxes;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *box = qobject_cast<QMessageBox *>(window); box != nullptr && box->isVisible()) {
            boxes.append(box);
        }
    }
    return boxes;
}

// Dismisses every error box on the screen, as its OK button does, and returns their texts.
inline QStringList DismissErrorBoxes() {
    QStringList texts;
    const auto boxes = ErrorBoxes();
    for (QMessageBox *box : boxes) {
        texts.append(box->text());
        box->done(QMessageBox::Ok);
    }
    return texts;
}

// The consistency every pass of message handling must find, whatever the user did before.
class TAbuseTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        BoardPanel = Control<QFrame>("pnlBoard");
        Edit = Control<QLineEdit>("edtGridSize");
    }

    // Returns a description of the first broken invariant, or an empty string. `closed`: the
    // window was closed, which leaves the run state as it was while the runs unwind.
    std::string BrokenInvariant(bool closed) const {
        const TRunState state = W->GetRunState();
        if (state != rsReady && state != rsPaused && state != rsPlaying) {
            return "run state " + std::to_string(int(state));
        }
        if (PanelText(0) != QLatin1Char(' ') + RunStateNames[state]) {
            return "panel 0 reads \"" + PanelText(0).toStdString() + "\" in state " +
                   std::to_string(int(state));
        }
        if (StopRequested != 0 && StopRequested != 1) {
            return "StopRequested " + std::to_string(StopRequested);
        }
        const std::int32_t depth = W->GetRunDepth();
        if (depth < 0 || depth > TfrmVOvevazMain::MaxNestedRuns) {
            return "run depth " + std::to_string(depth);
        }
        if (!closed && depth == 0 && state != rsReady) {
            return "no run on the stack, yet state " + std::to_string(int(state));
        }
        TVisualBoard *board = W->GetBoard();
        if (board == nullptr) {
            return "no board";
        }
        const int size = Spinner->Position();
        if (board->GetRowCount() != size || board->GetColCount() != size) {
            return "board of " + std::to_string(board->GetRowCount()) + " x " +
                   std::to_string(board->GetColCount()) + " with the spinner at " +
                   std::to_string(size);
        }
        if (size < 1 || size > 16 || Edit->text() != QString::number(size)) {
            return "spinner at " + std::to_string(size) + ", edit reads " +
                   Edit->text().toStdString();
        }
        const auto boards = BoardPanel->findChildren<TVisualBoard *>(Qt::FindDirectChildrenOnly);
        if (board->parentWidget() != BoardPanel || boards.size() != 1) {
            return std::to_string(boards.size()) + " boards in pnlBoard";
        }
        const int down = int(Stop->Down()) + int(Pause->Down()) + int(Play->Down());
        if (down != (RunButtonPressed ? 1 : 0)) {
            return std::to_string(down) + " run buttons down";
        }
        if (const QScreen *screen = W->screen();
            screen != nullptr && (W->width() > screen->availableGeometry().width() ||
                                  W->height() > screen->availableGeometry().height())) {
            return "window of " + std::to_string(W->width()) + " x " + std::to_string(W->height()) +
                   " beyond its screen";
        }
        if (Memo->LineCount() > TMessagePane::MaxLines) {
            return std::to_string(Memo->LineCount()) + " lines in the message pane";
        }
        if (W->GetSolutionCount() < 0) {
            return "solution count " + std::to_string(W->GetSolutionCount());
        }
        if (!ErrorBoxes().isEmpty()) {
            return "an error box reads \"" + ErrorBoxes().front()->text().toStdString() + "\"";
        }
        return {};
    }

    // Set once a run button has been clicked: from then on exactly one of them is down.
    bool RunButtonPressed = false;
    QFrame *BoardPanel = nullptr;
    QLineEdit *Edit = nullptr;
};
