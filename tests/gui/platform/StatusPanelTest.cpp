#include "StatusPanel.h"
#include "TestSupport.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The rightmost column of the panel's picture, inside its frame, with a pixel of the text.
int RightmostInk(TStatusPanel &panel) {
    const QImage image = panel.grab().toImage();
    const QRgb face = panel.palette().window().color().rgb();
    const QRect inside = panel.contentsRect();
    for (int x = inside.right(); x >= inside.left(); --x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (image.pixel(x, y) != face) {
                return x;
            }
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
    auto endOf = [](Qt::Alignment alignment, const char *text) {
        TStatusPanel panel;
        panel.resize(150, 14);
        panel.setAlignment(alignment | Qt::AlignVCenter);
        panel.setText(QString::fromLatin1(text));
        return RightmostInk(panel);
    };
    const int bare = endOf(GetParam().Alignment, "Version");
    ASSERT_GT(bare, 0) << "no text drawn";
    const double blank = QFontMetricsF(TStatusPanel().font()).horizontalAdvance(QLatin1Char(' '));
    EXPECT_NEAR(bare - endOf(GetParam().Alignment, GetParam().Text), GetParam().BlanksLeft * blank,
                1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, StatusPanelText,
    testing::Values(TInkCase{"right_trailing", Qt::AlignRight, "Version     ", 5},
                    TInkCase{"right_leading", Qt::AlignRight, " Version", 0},
                    TInkCase{"left_trailing", Qt::AlignLeft, "Version     ", 0}),
    [](const testing::TestParamInfo<TInkCase> &param) { return param.param.Name; });

} // namespace
