// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QWidget>

// Tells a screen reader something that happened away from the focus, such as the end of a run:
// a hidden control that screen readers take for a notification, whose text each
// announcement sets (and tells them of, as a change of its name) before it shows itself to
// them anew. Orca speaks a notification when it shows. Nothing is drawn, nothing takes the
// focus or a click, and while no assistive technology is active an announcement does nothing
// at all.
class TAnnouncer : public QWidget {
    Q_OBJECT
public:
    explicit TAnnouncer(QWidget *parent);

    void Announce(const QString &text);
    // The text of the last announcement.
    QString Text() const { return FText; }

private:
    QString FText;
};
