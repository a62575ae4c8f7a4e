// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Shows an 8 x 8 board with a few queens for a person to look at (or to take a screenshot of),
// and quits after the given number of milliseconds (default 2000). Not part of the test run.
#include "VisualBoard.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace {

QPixmap Square(const QColor &face, bool queen) {
    QPixmap picture(40, 40);
    picture.fill(face);
    if (queen) {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(0xFA, 0xFA, 0xF0));
        QPainterPath crown;
        crown.moveTo(9, 30);
        crown.lineTo(6, 13);
        crown.lineTo(14, 22);
        crown.lineTo(20, 9);
        crown.lineTo(26, 22);
        crown.lineTo(34, 13);
        crown.lineTo(31, 30);
        crown.closeSubpath();
        p.drawPath(crown);
        p.drawRect(QRectF(9, 30, 22, 4));
    }
    return picture;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const int lifetime = argc > 1 ? QString(argv[1]).toInt() : 2000;

    const QColor light(0xF0, 0xD9, 0xB5);
    const QColor dark(0xB5, 0x88, 0x63);
    const QPixmap whiteSquare = Square(light, false);
    const QPixmap blackSquare = Square(dark, false);
    const QPixmap queenOnWhite = Square(light, true);
    const QPixmap queenOnBlack = Square(dark, true);

    QWidget window;
    window.setWindowTitle("board");
    window.move(20, 20);
    window.resize(8 * 40 + 40, 8 * 40 + 30);
    auto *board = new TVisualBoard(&window, 8, 8, 40);
    board->setGeometry(0, 0, window.width(), window.height());
    board->SetBlackSquare(&blackSquare);
    board->SetWhiteSquare(&whiteSquare);
    board->SetQueenOnBlack(&queenOnBlack);
    board->SetQueenOnWhite(&queenOnWhite);
    board->LayoutCells();

    // The first five rows of the first solution, as the search has them on the way there.
    std::vector<std::uint8_t> snapshot(64, 0);
    const int columns[] = {0, 4, 7, 5, 2};
    for (int r = 0; r < 5; ++r) {
        snapshot[static_cast<std::size_t>(r * 8 + columns[r])] = 1;
    }
    board->ShowBoard(snapshot.data());
    window.show();

    QTimer::singleShot(lifetime, &app, &QApplication::quit);
    return QApplication::exec();
}
