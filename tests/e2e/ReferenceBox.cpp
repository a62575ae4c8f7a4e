// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Shows the standard error box with a given title and text, and an informative text below it
// if one is given, built as the program's application object builds it (critical icon, one OK
// button, plain text), and waits for OK.
//
// The window system cannot tell what a box says; the e2e tests put this box beside the
// program's and compare the two client areas pixel for pixel: the same text in the same
// fonts draws the same pixels, and a different text (a missing full stop) does not.
//   e2e-reference-box TITLE TEXT [INFORMATIVE-TEXT]
#include <QApplication>
#include <QMessageBox>
#include <QString>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    if (argc != 3 && argc != 4) {
        return 2;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromLocal8Bit(argv[1]),
                    QString::fromLocal8Bit(argv[2]), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (argc == 4) {
        box.setInformativeText(QString::fromLocal8Bit(argv[3]));
    }
    box.exec();
    return 0;
}
