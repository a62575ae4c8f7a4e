// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QLineEdit;
class QToolButton;

// An up-down control (two arrow buttons, up above down) associated with a buddy edit.
// Every step writes the new position into the edit's text, so the edit's change handler
// runs. It stops at Min and Max unless Wrap is on (then a step past one end goes to the
// other); at an end where it stops, a step changes nothing and writes nothing. With
// ArrowKeys on, Up and Down keys step it while the edit has the focus. Screen readers see
// the edit as a spin button with the position as its value, Min to Max.
class TUpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int min READ Min WRITE SetMin)
    Q_PROPERTY(int max READ Max WRITE SetMax)
    Q_PROPERTY(int position READ Position WRITE SetPosition)
    Q_PROPERTY(bool wrap READ Wrap WRITE SetWrap)
    Q_PROPERTY(bool arrowKeys READ ArrowKeys WRITE SetArrowKeys)
    Q_PROPERTY(int increment READ Increment WRITE SetIncrement)
public:
    explicit TUpDown(QWidget *parent = nullptr);

    void SetAssociate(QLineEdit *edit);
    QLineEdit *Associate() const { return FAssociateGuard ? FAssociate : nullptr; }

    std::int16_t Min() const { return FMin; }
    void SetMin(int value);
    std::int16_t Max() const { return FMax; }
    void SetMax(int value);
    std::int16_t Position() const { return FPosition; }
    // Sets the position (clamped to Min..Max) and writes it into the edit if its text differs.
    void SetPosition(int value);
    bool Wrap() const { return FWrap; }
    void SetWrap(bool on) { FWrap = on; }
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool on) { FArrowKeys = on; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }

    // One step, as a click on the up or down arrow.
    void StepUp();
    void StepDown();

    QToolButton *UpButton() const { return FUp; }
    QToolButton *DownButton() const { return FDown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Step(int delta);
    void WritePosition();

    QLineEdit *FAssociate = nullptr;
    // Compared with in eventFilter() also while the edit is being destroyed, so the guard
    // holds it as a QObject.
    QPointer<QObject> FAssociateGuard;
    QToolButton *FUp;
    QToolButton *FDown;
    std::int16_t FMin = 0;
    std::int16_t FMax = 100;
    std::int16_t FPosition = 0;
    bool FWrap = false;
    bool FArrowKeys = true;
    int FIncrement = 1;
};
