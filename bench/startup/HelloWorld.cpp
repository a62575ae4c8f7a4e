// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// What a Qt Widgets program costs at the least, to hold the start-up figures against: a label
// saying "Hello, world" beside the picture named by STARTUP_HELLO_PICTURE, which sits in the
// window's top-left corner, in a window titled "Hello". The probe waits for that picture on the
// screen as it waits for the board; the text brings in the fonts, as the program's texts do.
#include <QApplication>
#include <QLabel>
#include <QPixmap>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QLabel label;
    label.setWindowTitle(QStringLiteral("Hello"));
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setPixmap(QPixmap(qEnvironmentVariable("STARTUP_HELLO_PICTURE")));
    label.resize(200, 100);
    QLabel text(QStringLiteral("Hello, world"), &label);
    text.move(50, 10);
    label.show();
    return application.exec();
}
