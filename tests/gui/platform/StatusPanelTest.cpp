// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "StatusPanel.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

QImage Picture(Qt::Alignment alignment, int width, const char *text) {
    TStatusPanel panel;
    panel.resize(width, 14);
    panel.setAlignment(alignment | Qt::AlignVCenter);
    panel.setText(QString::fromLatin1(text));
    return panel.grab().toImage();
}

QRgb Face() {
    return TStatusPanel().palette().window().color().rgb();
}

// Inside the frame of a 14-pixel-high panel.
bool HasInk(const QImage &picture, int x) {
    for (int y = 1; y < picture.height() - 1; ++y) {
        if (picture.pixel(x, y) != Face()) {
            return true;
        }
    }
    return false;
}

// The rightmost column inside the frame with a pixel of the text.
int RightmostInk(const QImage &picture) {
    for (int x = picture.width() - 2; x >= 1; --x) {
        if (HasInk(picture, x)) {
            return x;
        }
    }
    return -1;
}

struct TInkCase {
    const char *Name;
    Qt::Alignment Alignment;
    const char *Text;
    // How far left of the end of the bare "Version" the text ends, in blanks.
    int BlanksLeft;
};
void PrintTo(const TInkCase &c, std::ostream *out) {
    *out << c.Name;
}

class StatusPanelText : public testing::TestWithParam<TInkCase> {};

TEST_P(StatusPanelText, CountsItsTrailingBlanks) {
    const int bare = RightmostInk(Picture(GetParam().Alignment, 150, "Version"));
    ASSERT_GT(bare, 0) << "no text drawn";
    const double blank = QFontMetricsF(TStatusPanel().font()).horizontalAdvance(QLatin1Char(' '));
    EXPECT_NEAR(bare - RightmostInk(Picture(GetParam().Alignment, 150, GetParam().Text)),
                GetParam().BlanksLeft * blank, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, StatusPanelText,
    testing::Values(TInkCase{"right_trailing", Qt::AlignRight, "Version     ", 5},
                    TInkCase{"left_trailing", Qt::AlignLeft, "Version     ", 0}),
    [](const testing::TestParamInfo<TInkCase> &param) { return param.param.Name; });

// What does not fit is cut off a pixel inside the frame, at either end: the version text of a
// narrow window loses its beginning there.
TEST(StatusPanelClip, LeavesAPixelInsideTheFrameAtBothEnds) {
    for (int width = 30; width < 50; ++width) {
        for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight}) {
            const QImage picture = Picture(alignment, width, " Version 0.9.1     ");
            EXPECT_FALSE(HasInk(picture, 1)) << "width " << width;
            EXPECT_FALSE(HasInk(picture, width - 2)) << "width " << width;
            EXPECT_GT(RightmostInk(picture), 0) << "width " << width;
        }
    }
}

// The panel as a whole line drawn on its face: its frame (a panel with no text), then the text
// one pixel inside the frame, in the panel's font and text colour.
QImage WholeLine(TStatusPanel &panel, const QString &text) {
    const QString shown = panel.text();
    panel.setText(QString());
    QImage picture = panel.grab().toImage();
    panel.setText(shown);
    QPainter painter(&picture);
    painter.setFont(panel.font());
    painter.setPen(panel.palette().color(panel.foregroundRole()));
    painter.drawText(panel.contentsRect().adjusted(1, 0, -1, 0),
                     static_cast<int>(panel.alignment()) | Qt::TextSingleLine |
                         Qt::TextIncludeTrailingSpaces,
                     text);
    return picture;
}

struct TCountCase {
    const char *Name;
    const char *Head;
    int Width;
    Qt::Alignment Alignment;
};
void PrintTo(const TCountCase &c, std::ostream *out) {
    *out << c.Name;
}

class StatusPanelCount : public testing::TestWithParam<TCountCase> {};

// A text that changes only after its last blank, one count after the other as a run writes
// them: every picture is the one the whole line gives, whatever the panel drew before it.
TEST_P(StatusPanelCount, ShowsEachCountAsTheWholeLine) {
    TStatusPanel panel;
    panel.resize(GetParam().Width, 18);
    panel.setAlignment(GetParam().Alignment | Qt::AlignVCenter);
    std::vector<long long> counts;
    for (long long count = 0; count <= 2000; ++count) {
        counts.push_back(count);
    }
    for (const long long count : {14772512LL, 2147483647LL, -1LL, 7LL}) {
        counts.push_back(count);
    }
    for (const long long count : counts) {
        const QString text = QString::fromLatin1(GetParam().Head) + QString::number(count);
        panel.setText(text);
        ASSERT_EQ(panel.grab().toImage(), WholeLine(panel, text)) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, StatusPanelCount,
    testing::Values(TCountCase{"left", " Solutions found: ", 160, Qt::AlignLeft},
                    TCountCase{"left_no_blank_first", "Solutions found: ", 160, Qt::AlignLeft},
                    TCountCase{"left_cut_off", " Solutions found: ", 110, Qt::AlignLeft},
                    TCountCase{"right", " Solutions found: ", 160, Qt::AlignRight}),
    [](const testing::TestParamInfo<TCountCase> &param) { return param.param.Name; });

// A change of the panel's look between two counts: the next count is drawn in the new look, as
// the whole line, frame included.
struct TLookCase {
    const char *Name;
    std::function<void(TStatusPanel &)> Change;
};
void PrintTo(const TLookCase &c, std::ostream *out) {
    *out << c.Name;
}

class StatusPanelLook : public testing::TestWithParam<TLookCase> {};

TEST_P(StatusPanelLook, DrawsTheNextCountInTheNewLook) {
    TStatusPanel panel;
    panel.resize(160, 18);
    panel.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel.setText(QStringLiteral(" Solutions found: 1"));
    // Shown, as in the window: a hidden panel is laid out anew before each picture.
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.grab();
    GetParam().Change(panel);
    panel.setText(QStringLiteral(" Solutions found: 2"));
    EXPECT_EQ(panel.grab().toImage(), WholeLine(panel, panel.text()));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StatusPanelLook,
    testing::Values(TLookCase{"font",
                              [](TStatusPanel &panel) {
                                  QFont bigger = panel.font();
                                  bigger.setPointSize(bigger.pointSize() + 3);
                                  panel.setFont(bigger);
                              }},
                    TLookCase{"colours",
                              [](TStatusPanel &panel) {
                                  QPalette palette = panel.palette();
                                  palette.setColor(QPalette::WindowText, Qt::red);
                                  palette.setColor(QPalette::Window, Qt::yellow);
                                  panel.setPalette(palette);
                              }},
                    TLookCase{"size", [](TStatusPanel &panel) { panel.resize(200, 22); }},
                    TLookCase{"frame",
                              [](TStatusPanel &panel) {
                                  panel.setFrameStyle(QFrame::Box | QFrame::Plain);
                              }}),
    [](const testing::TestParamInfo<TLookCase> &param) { return param.param.Name; });

// On the screen, as a run writes count after count into a shown panel and each new text
// repaints only what it changed: the panel looks as it does drawn whole, frame included, and
// after a new look too.
TEST(StatusPanelScreen, ShowsTheWholePanelAfterEachCountsRepaint) {
    TStatusPanel panel;
    panel.setFixedSize(160, 18);
    panel.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel.setText(QStringLiteral("Solutions found: 0"));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const auto onScreen = [&panel] {
        QTest::qWait(20);
        return panel.screen()
            ->grabWindow(panel.winId(), 0, 0, panel.width(), panel.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // The sunken frame's lines, unlike the face inside them.
    const auto expectFrame = [&panel](const QImage &image) {
        const QRgb face = panel.palette().color(QPalette::Window).rgb();
        EXPECT_NE(image.pixel(0, panel.height() / 2), face);
        EXPECT_NE(image.pixel(panel.width() / 2, 0), face);
        EXPECT_NE(image.pixel(panel.width() - 1, panel.height() / 2), face);
        EXPECT_EQ(image.pixel(panel.width() - 3, panel.height() / 2), face);
    };
    expectFrame(onScreen());
    for (int count = 1; count <= 120; ++count) {
        panel.setText(QStringLiteral("Solutions found: %1").arg(count));
        QCoreApplication::processEvents();
        if (count % 40 == 0) {
            const QImage screen = onScreen();
            expectFrame(screen);
            EXPECT_EQ(screen, panel.grab().toImage().convertToFormat(QImage::Format_RGB32))
                << count;
        }
    }
    panel.setFrameStyle(QFrame::Box | QFrame::Plain);
    panel.setText(QStringLiteral("Solutions found: 121"));
    QCoreApplication::processEvents();
    EXPECT_EQ(onScreen(), panel.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

} // namespace
