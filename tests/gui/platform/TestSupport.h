// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

// Lets the application work until `done` holds or the time is up.
inline bool WaitUntil(const std::function<bool()> &done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

// What an error box showed.
struct TSeenBox {
    QString Title;
    QString Text;
    QString InformativeText;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    bool HasOk = false;
};

// Closes every message box that comes up, by its OK button, and notes what it showed.
class TBoxCatcher : public QObject {
public:
    TBoxCatcher() {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, &TBoxCatcher::Look);
        FTimer.start();
    }

    const std::vector<TSeenBox> &Boxes() const { return FBoxes; }

private:
    void Look() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        TSeenBox seen;
        seen.Title = box->windowTitle();
        seen.Text = box->text();
        seen.InformativeText = box->informativeText();
        seen.Icon = box->icon();
        seen.ButtonCount = static_cast<int>(box->buttons().size());
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        seen.HasOk = ok != nullptr;
        FBoxes.push_back(seen);
        if (ok) {
            ok->click();
        } else {
            box->reject();
        }
    }

    QTimer FTimer;
    std::vector<TSeenBox> FBoxes;
};

// A widget that counts its paints, to tell whether an update reached the screen.
class TPaintCounter : public QWidget {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent * /*event*/) override {
        ++Paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};
