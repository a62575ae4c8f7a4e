// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "BenchControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

// Drives the window's widgets by object name and reads results back from what they show. Lookups
// go through Control, which ends the process with status 2 by way of NoControl, so the pointers
// are used unchecked. StepSizeTo steers by GridSize, clicking one of the two SpinnerButtons until
// the sizes agree.
std::pair<QToolButton *, QToolButton *> SpinnerButtons() {
    QList<QToolButton *> buttons = Control<QWidget>("spnGridSize")->findChildren<QToolButton *>();
    std::sort(buttons.begin(), buttons.end(),
              [](const QToolButton *a, const QToolButton *b) { return a->y() < b->y(); });
    if (buttons.size() < 2) {
        NoControl("spnGridSize's buttons");
    }
    return {buttons.value(0), buttons.value(1)};
}

void NoControl(const char *name) {
    std::fprintf(stderr, "bench: the window has no control %s\n", name);
    std::exit(2);
}

void SetOption(const char *name, bool on) {
    auto *box = Control<QCheckBox>(name);
    // A click toggles the box, so one already in the wanted state must be left alone.
    if (box->isChecked() != on) {
        box->click();
    }
}

void SetRunOptions(bool animate, bool text) {
    SetOption("chkSingleStep", false);
    SetOption("chkPauseAfterSolution", false);
    SetOption("chkAnimatePlacements", animate);
    SetOption("chkShowTextMessages", text);
    auto *speed = Control<QSlider>("barDelay");
    speed->setValue(speed->maximum());
}

int GridSize() {
    return Control<QLineEdit>("edtGridSize")->text().toInt();
}

void StepSizeTo(int size) {
    const auto [up, down] = SpinnerButtons();
    // The size is read again before each click; after 40 clicks the loop gives up silently, so an
    // unreachable size cannot hang it.
    for (int guard = 0; guard < 40 && GridSize() != size; ++guard) {
        QTest::mouseClick(GridSize() < size ? up : down, Qt::LeftButton);
    }
}

void Play() {
    Control<QAbstractButton>("btnPlay")->click();
}

int ShownSolutions() {
    static const QLatin1String Prefix("Solutions found: ");
    const QWidget *window = Control<QAbstractButton>("btnPlay")->window();
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        const QString text = label->text();
        const qsizetype at = text.indexOf(Prefix);
        if (at >= 0) {
            // From "Solutions found: 92" the text after the 17-character prefix gives 92; text
            // there that is no number gives 0, not -1.
            return text.mid(at + Prefix.size()).toInt();
        }
    }
    return -1;
}

} // namespace bench
