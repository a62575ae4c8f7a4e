#include "SpeedButton.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Stop, Pause and Play in one panel (group 1), one more button of group 1 in another panel
// and one of group 2 beside them.
class SpeedButtons : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            FButtons[i] = new TSpeedButton(&FPanel);
            FButtons[i]->SetGroupIndex(1);
            FButtons[i]->setGeometry(8 + 28 * i, 24, 23, 22);
            FClicks[i] = std::make_unique<QSignalSpy>(FButtons[i], &QAbstractButton::clicked);
        }
        FElsewhere = new TSpeedButton(&FOtherPanel);
        FElsewhere->SetGroupIndex(1);
        FOtherGroup = new TSpeedButton(&FPanel);
        FOtherGroup->SetGroupIndex(2);
        FOtherGroup->setGeometry(100, 24, 23, 22);
        FPanel.resize(200, 60);
        FPanel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FPanel));
    }

    // Which of the three are down, as "010".
    std::string DownState() const {
        std::string state;
        for (const TSpeedButton *button : FButtons) {
            state += button->Down() ? '1' : '0';
        }
        return state;
    }
    int Clicks(int i) const { return static_cast<int>(FClicks[i]->count()); }

    QWidget FPanel;
    QWidget FOtherPanel;
    std::array<TSpeedButton *, 3> FButtons{};
    std::array<std::unique_ptr<QSignalSpy>, 3> FClicks;
    TSpeedButton *FElsewhere = nullptr;
    TSpeedButton *FOtherGroup = nullptr;
};

TEST_F(SpeedButtons, NoneIsDownAtStart) {
    EXPECT_EQ(DownState(), "000");
}

TEST_F(SpeedButtons, SetDownReleasesTheOthersOfTheGroupAndEmitsNoClick) {
    FElsewhere->SetDown(true);
    FOtherGroup->SetDown(true);
    FButtons[0]->SetDown(true);
    EXPECT_EQ(DownState(), "100");
    FButtons[2]->SetDown(true);
    EXPECT_EQ(DownState(), "001");
    EXPECT_EQ(Clicks(0) + Clicks(1) + Clicks(2), 0);
    EXPECT_TRUE(FElsewhere->Down()) << "another parent's button is another group";
    EXPECT_TRUE(FOtherGroup->Down()) << "another group index is another group";
}

TEST_F(SpeedButtons, ClickSetsTheButtonDownBeforeItsHandlerRuns) {
    FButtons[0]->SetDown(true);
    std::string seenByHandler;
    QObject::connect(FButtons[1], &QAbstractButton::clicked, [&] { seenByHandler = DownState(); });
    QTest::mouseClick(FButtons[1], Qt::LeftButton);
    EXPECT_EQ(seenByHandler, "010");
    EXPECT_EQ(DownState(), "010");
    EXPECT_EQ(Clicks(1), 1);
    EXPECT_EQ(Clicks(0), 0);
}

TEST_F(SpeedButtons, ClickOnAButtonThatIsDownKeepsItDownAndStillClicks) {
    for (int click = 1; click <= 3; ++click) {
        QTest::mouseClick(FButtons[2], Qt::LeftButton);
        EXPECT_EQ(DownState(), "001") << "after click " << click;
        EXPECT_EQ(Clicks(2), click);
    }
}

TEST_F(SpeedButtons, ClicksMoveTheDownButtonAroundTheGroup) {
    for (int i : {1, 0, 2, 1}) {
        QTest::mouseClick(FButtons[i], Qt::LeftButton);
        std::string expected = "000";
        expected[i] = '1';
        EXPECT_EQ(DownState(), expected);
    }
    EXPECT_EQ(Clicks(0), 1);
    EXPECT_EQ(Clicks(1), 2);
    EXPECT_EQ(Clicks(2), 1);
}

// A 32 x 16 glyph: red on the left, blue on the right, olive (the transparent colour of its
// bottom-left pixel) in the bottom row.
QPixmap TwoImageGlyph() {
    QImage image(32, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 16, 16, QColor(0xFF, 0, 0));
    painter.fillRect(16, 0, 16, 16, QColor(0, 0, 0xFF));
    painter.fillRect(0, 15, 32, 1, QColor(0x80, 0x80, 0));
    painter.end();
    return QPixmap::fromImage(image);
}

TEST(SpeedButtonGlyph, LeftImageIsNormalRightImageIsDisabledBottomLeftColourIsTransparent) {
    TSpeedButton button;
    button.SetNumGlyphs(2);
    button.SetGlyph(TwoImageGlyph());
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    const QImage normal = button.icon().pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage();
    const QImage disabled = button.icon().pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    ASSERT_EQ(normal.size(), QSize(16, 16));
    EXPECT_EQ(normal.pixel(4, 4), qRgb(0xFF, 0, 0));
    EXPECT_EQ(disabled.pixel(4, 4), qRgb(0, 0, 0xFF));
    EXPECT_EQ(qAlpha(normal.pixel(4, 15)), 0);
    EXPECT_EQ(qAlpha(disabled.pixel(12, 15)), 0);
    EXPECT_EQ(qAlpha(normal.pixel(4, 4)), 255);
}

TEST(SpeedButtonGlyph, OneImageGlyphIsUsedWhole) {
    TSpeedButton button;
    button.SetGlyph(TwoImageGlyph().copy(0, 0, 16, 16));
    const QImage normal = button.icon().pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage();
    EXPECT_EQ(normal.pixel(8, 8), qRgb(0xFF, 0, 0));
}

} // namespace
