// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "TopDownLayout.h"
#include "TestSupport.h"

#include <QFrame>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace {

constexpr int W = 226;

struct TRoomCase {
    const char *Name;
    int Height;
    std::array<QRect, 3> Expected;
};
void PrintTo(const TRoomCase &c, std::ostream *out) {
    *out << c.Name;
}

// The main window's left pane: two panels of fixed heights, and a memo below them.
class TopDownLayout : public testing::TestWithParam<TRoomCase> {
protected:
    void SetUp() override {
        auto *layout = new TTopDownLayout(&FPane);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const int height : {57, 136}) {
            auto *panel = new QFrame(&FPane);
            panel->setFixedHeight(height);
            layout->addWidget(panel);
        }
        layout->addWidget(new QPlainTextEdit(&FPane));
    }

    QWidget FPane;
};

TEST_P(TopDownLayout, StacksAtOwnHeightsAndCutsOffWhatDoesNotFit) {
    FPane.resize(W, GetParam().Height);
    FPane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FPane));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FPane.layout()->itemAt(i)->widget()->geometry(), GetParam().Expected.at(i))
            << "item " << i;
    }
    // Nor does the pane get a floor from the layout: its parent may make it smaller still.
    EXPECT_EQ(FPane.minimumSizeHint(), QSize(0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, TopDownLayout,
    testing::Values(
        TRoomCase{"room_enough", 400, {{{0, 0, W, 57}, {0, 57, W, 136}, {0, 193, W, 207}}}},
        // The panels keep their heights, the memo gets nothing.
        TRoomCase{"too_low", 42, {{{0, 0, W, 57}, {0, 57, W, 136}, {0, 193, W, 0}}}}),
    [](const testing::TestParamInfo<TRoomCase> &param) { return param.param.Name; });

} // namespace
