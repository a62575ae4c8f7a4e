// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Application.h"
#include "MessagePane.h"
#include "SearchEvents.h"
#include "SpeedButton.h"
#include "Splitter.h"
#include "TrayIcon.h"
#include "UpDown.h"
#include "VOvevazMain.h"
#include "VisualBoard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// How far down the stack the caller is: the frame of this call, just below the caller's. A
// frame stays on the thread's stack also where AddressSanitizer keeps a function's locals on
// a stack of its own (g++ 14's asan build does, to find uses of them after the return), so the
// address of a local would not tell.
[[gnu::noinline]] inline std::uintptr_t StackHere() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// Every wait of the window while a test runs (the fixture gives it RecordSleep to wait with): the
// tests never really sleep.
inline std::vector<std::uint32_t> &SleepCalls() {
    static std::vector<std::uint32_t> calls;
    return calls;
}

inline void RecordSleep(std::uint32_t milliseconds) {
    SleepCalls().push_back(milliseconds);
}

// Runs a step each time the application handles its pending messages. A run blocks inside the
// Play click, and the search lets the application handle messages after every event it reports
// and in every pass of a pause, so this is how a test acts in the middle of a run. The step may
// run more than once for one event and may be re-entered from a nested run: steps act on what
// the window shows, once.
class TProbe : public QObject {
public:
    explicit TProbe(std::function<void()> step) : FStep(std::move(step)) { Post(); }

protected:
    bool event(QEvent *event) override {
        if (event->type() != ProbeEvent) {
            return QObject::event(event);
        }
        Post();
        FStep();
        return true;
    }

private:
    static constexpr QEvent::Type ProbeEvent = static_cast<QEvent::Type>(QEvent::User + 17);
    void Post() { QCoreApplication::postEvent(this, new QEvent(ProbeEvent)); }
    std::function<void()> FStep;
};

// A fresh main window for each test, made the way the program makes it, on the screen.
class TWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The notification area can come up well after the X server when the machine is busy.
        ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 30000))
            << "no notification area";
        SleepCalls().clear();
        Application->CreateForm(frmVOvevazMain);
        W = frmVOvevazMain;
        ASSERT_NE(W, nullptr);
        W->SetSleep(&RecordSleep);
        W->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(W));
        Application->ProcessMessages();
        Memo = Control<TMessagePane>("mmoInfo");
        Status = Control<QStatusBar>("barStatus");
        Panels = {Control<QLabel>("pnlStatus0"), Control<QLabel>("pnlStatus1"),
                  Control<QLabel>("pnlStatus2")};
        Play = Control<TSpeedButton>("btnPlay");
        Pause = Control<TSpeedButton>("btnPause");
        Stop = Control<TSpeedButton>("btnStop");
        Spinner = Control<TUpDown>("spnGridSize");
        Speed = Control<QSlider>("barDelay");
        Splitter = Control<TSplitter>("splitMain");
        ShowText = Control<QCheckBox>("chkShowTextMessages");
        PauseAfterSolution = Control<QCheckBox>("chkPauseAfterSolution");
        Animate = Control<QCheckBox>("chkAnimatePlacements");
        SizeToBoard = Control<QCheckBox>("chkSizeWindowToBoard");
        SingleStep = Control<QCheckBox>("chkSingleStep");
    }

    void TearDown() override {
        FProbe.reset();
        Application->DestroyForms();
        frmVOvevazMain = nullptr;
        StopRequested = 0;
    }

    template <class T> T *Control(const char *name) const {
        T *control = W->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // A user's click, through the application's event delivery.
    static void Click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton); }

    void SetChecked(QCheckBox *box, bool checked) {
        if (box->isChecked() != checked) {
            Click(box);
        }
        ASSERT_EQ(box->isChecked(), checked);
    }

    // Steps the spinner with its arrows until it shows size.
    void StepTo(int size) {
        for (int guard = 0; guard < 40 && Spinner->Position() != size; ++guard) {
            Click(Spinner->Position() < size ? Spinner->UpButton() : Spinner->DownButton());
        }
        ASSERT_EQ(Spinner->Position(), size);
    }
    void StepUp() { Click(Spinner->UpButton()); }
    void StepDown() { Click(Spinner->DownButton()); }

    // Clicks Play with a probe step in place; returns when the run is over.
    void PlayWith(std::function<void()> step) {
        FProbe = std::make_unique<TProbe>(std::move(step));
        Click(Play);
        FProbe.reset();
    }

    QStringList Lines() const { return Memo->Lines(); }
    qsizetype LineCount() const { return static_cast<qsizetype>(Memo->LineCount()); }
    QString LastLine() const {
        const std::size_t count = Memo->LineCount();
        return count == 0 ? QString() : Memo->Line(count - 1);
    }
    QString PanelText(int index) const {
        return Panels.at(static_cast<std::size_t>(index))->text();
    }
    QString Hint() const { return W->GetTrayIcon()->Hint(); }
    static std::int32_t Poll() { return SearchEventHandler(nullptr, seQueryStop, 0, 0, 0, 0); }

    // What each square of the board shows: -1 for never drawn, else the snapshot byte.
    std::vector<std::int32_t> Shown() const {
        std::vector<std::int32_t> values;
        TVisualBoard *board = W->GetBoard();
        for (std::int32_t r = 0; r < board->GetRowCount(); ++r) {
            for (std::int32_t c = 0; c < board->GetColCount(); ++c) {
                values.push_back(board->ShownValue(r, c));
            }
        }
        return values;
    }
    // The squares of a board of size n showing a queen in row r at column queens[r].
    static std::vector<std::int32_t> Queens(const std::vector<int> &queens) {
        const auto n = static_cast<int>(queens.size());
        std::vector<std::int32_t> values(static_cast<std::size_t>(n * n), 0);
        for (int r = 0; r < n; ++r) {
            values[static_cast<std::size_t>(r * n + queens[static_cast<std::size_t>(r)])] = 1;
        }
        return values;
    }

    TfrmVOvevazMain *W = nullptr;
    TMessagePane *Memo = nullptr;
    QStatusBar *Status = nullptr;
    // The status bar's panels 0, 1 and 2.
    std::array<QLabel *, 3> Panels{};
    TSpeedButton *Play = nullptr;
    TSpeedButton *Pause = nullptr;
    TSpeedButton *Stop = nullptr;
    TUpDown *Spinner = nullptr;
    QSlider *Speed = nullptr;
    TSplitter *Splitter = nullptr;
    QCheckBox *ShowText = nullptr;
    QCheckBox *PauseAfterSolution = nullptr;
    QCheckBox *Animate = nullptr;
    QCheckBox *SizeToBoard = nullptr;
    QCheckBox *SingleStep = nullptr;

private:
    std::unique_ptr<TProbe> FProbe;
};
