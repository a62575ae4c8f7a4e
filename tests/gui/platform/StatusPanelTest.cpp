#include "StatusPanel.h"
#include "TestSupport.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <ostream>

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

} // namespace
