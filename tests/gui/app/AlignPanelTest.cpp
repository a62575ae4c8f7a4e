// The panel that holds the main window's left pane: its controls placed by their alignment.
#include "AlignPanel.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

constexpr int PanelWidth = 226;

struct TChild {
    TAlign Align;
    int Height;
    bool Hidden;
    QRect Expected;
};

struct TAlignCase {
    const char *Name;
    int PanelHeight;
    std::vector<TChild> Children;
};
void PrintTo(const TAlignCase &c, std::ostream *out) {
    *out << c.Name;
}

// Children made in the order given, each 100 x its height at 5,5 before the panel places it.
std::vector<QWidget *> MakeChildren(TAlignPanel &panel, const std::vector<TChild> &children) {
    std::vector<QWidget *> made;
    for (const TChild &child : children) {
        auto *control = new QWidget(&panel);
        control->setGeometry(5, 5, 100, child.Height);
        if (child.Hidden) {
            control->hide();
        }
        TAlignPanel::SetAlign(control, child.Align);
        made.push_back(control);
    }
    return made;
}

class AlignPanelPlaces : public ::testing::TestWithParam<TAlignCase> {};

TEST_P(AlignPanelPlaces, EachControlByItsAlignment) {
    TAlignPanel panel;
    const auto children = MakeChildren(panel, GetParam().Children);
    panel.resize(PanelWidth, GetParam().PanelHeight);
    panel.show();
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->geometry(), GetParam().Children[i].Expected) << "control " << i;
    }
}

constexpr int W = PanelWidth;
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignPanelPlaces,
    ::testing::Values(
        // The main window's left pane: two panels stacked from the top, the memo below.
        TAlignCase{"pane",
                   400,
                   {{TAlign::alTop, 57, false, {0, 0, W, 57}},
                    {TAlign::alTop, 136, false, {0, 57, W, 136}},
                    {TAlign::alClient, 10, false, {0, 193, W, 207}}}},
        // Too low for the panels: they keep their heights, the memo gets nothing.
        TAlignCase{"low_pane",
                   42,
                   {{TAlign::alTop, 57, false, {0, 0, W, 57}},
                    {TAlign::alTop, 136, false, {0, 57, W, 136}},
                    {TAlign::alClient, 10, false, {0, 193, W, 0}}}},
        // Bottom controls stack upwards in the order they were made; the client area is what
        // the top and the bottom leave, whichever came first.
        TAlignCase{"top_and_bottom",
                   100,
                   {{TAlign::alTop, 30, false, {0, 0, W, 30}},
                    {TAlign::alBottom, 20, false, {0, 80, W, 20}},
                    {TAlign::alClient, 10, false, {0, 30, W, 40}},
                    {TAlign::alBottom, 10, false, {0, 70, W, 10}}}},
        // A hidden control gives up its room; one without alignment stays where it is.
        TAlignCase{"hidden_and_unaligned",
                   300,
                   {{TAlign::alTop, 57, true, {5, 5, 100, 57}},
                    {TAlign::alNone, 20, false, {5, 5, 100, 20}},
                    {TAlign::alTop, 136, false, {0, 0, W, 136}},
                    {TAlign::alClient, 10, false, {0, 136, W, 164}}}}),
    [](const ::testing::TestParamInfo<TAlignCase> &param) { return param.param.Name; });

// A shown panel with the main window's left pane in it.
class AlignPanel : public ::testing::Test {
protected:
    void SetUp() override {
        Children = MakeChildren(Panel, {{TAlign::alTop, 57, false, {}},
                                        {TAlign::alTop, 136, false, {}},
                                        {TAlign::alClient, 10, false, {}}});
        Panel.resize(PanelWidth, 400);
        Panel.show();
        ASSERT_EQ(Children[2]->geometry(), QRect(0, 193, W, 207));
    }

    TAlignPanel Panel;
    std::vector<QWidget *> Children;
};

TEST_F(AlignPanel, StackingOrderDoesNotChangeThePlaces) {
    Children[0]->raise();
    Panel.resize(PanelWidth, 300);
    EXPECT_EQ(Children[0]->geometry(), QRect(0, 0, W, 57));
    EXPECT_EQ(Children[1]->geometry(), QRect(0, 57, W, 136));
}

TEST_F(AlignPanel, FollowsTheChangesOfItsControls) {
    // A top panel that grows pushes the others down.
    Children[0]->resize(W, 80);
    EXPECT_EQ(Children[1]->geometry(), QRect(0, 80, W, 136));
    EXPECT_EQ(Children[2]->geometry(), QRect(0, 216, W, 184));
    // One that is hidden gives up its room, and takes it again when shown.
    Children[1]->hide();
    EXPECT_EQ(Children[2]->geometry(), QRect(0, 80, W, 320));
    Children[1]->show();
    EXPECT_EQ(Children[2]->geometry(), QRect(0, 216, W, 184));
    // A control aligned anew is placed at once.
    TAlignPanel::SetAlign(Children[0], TAlign::alBottom);
    EXPECT_EQ(Children[0]->geometry(), QRect(0, 320, W, 80));
    EXPECT_EQ(Children[1]->geometry(), QRect(0, 0, W, 136));
    EXPECT_EQ(Children[2]->geometry(), QRect(0, 136, W, 184));
    // One that goes gives up its room.
    delete Children[1];
    EXPECT_EQ(Children[2]->geometry(), QRect(0, 0, W, 320));
}

// Also when the frame changes while the panel is hidden.
TEST_F(AlignPanel, PlacesInsideItsFrame) {
    Panel.hide();
    Panel.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel.setLineWidth(2);
    Panel.show();
    EXPECT_EQ(Children[0]->geometry(), QRect(2, 2, W - 4, 57));
    EXPECT_EQ(Children[2]->geometry(), QRect(2, 195, W - 4, 203));
}

TEST(AlignPanelProperty, ReadsTheStoredNames) {
    QWidget control;
    EXPECT_EQ(TAlignPanel::GetAlign(&control), TAlign::alNone);
    for (const TAlign align : {TAlign::alTop, TAlign::alBottom, TAlign::alClient, TAlign::alNone}) {
        TAlignPanel::SetAlign(&control, align);
        EXPECT_EQ(TAlignPanel::GetAlign(&control), align);
    }
    control.setProperty("align", QStringLiteral("alClient"));
    EXPECT_EQ(TAlignPanel::GetAlign(&control), TAlign::alClient);
    control.setProperty("align", QStringLiteral("sideways"));
    EXPECT_EQ(TAlignPanel::GetAlign(&control), TAlign::alNone);
}

} // namespace
