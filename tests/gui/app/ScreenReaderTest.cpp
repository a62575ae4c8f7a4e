// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// What a run tells screen readers of the status panels, with the platform's accessibility on
// and every change it would send recorded: a count run's solutions are not told one by one, and
// what the panels were last told is what they show when the run pauses, stops or ends.
#include "PacedPanelNames.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QElapsedTimer>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Each name change told, with the name a reader that asks gets when it reaches it.
struct TTold {
    QObject *Object;
    QString Name;
};
std::vector<TTold> Told;
void Record(QAccessibleEvent *event) {
    if (event->type() == QAccessible::NameChanged) {
        QAccessibleInterface *told = event->accessibleInterface();
        Told.push_back({event->object(), told != nullptr ? told->text(QAccessible::Name) : "?"});
    }
}

class ScreenReader : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        QAccessible::installUpdateHandler(Record);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        ASSERT_TRUE(QAccessible::isActive());
        Speed->setValue(Speed->maximum());
        SetChecked(Animate, false);
        Told.clear();
    }
    void TearDown() override {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        TWindowTest::TearDown();
    }

    std::vector<QString> ToldOf(int panel) const {
        std::vector<QString> names;
        for (const TTold &told : Told) {
            if (told.Object == Panels.at(static_cast<std::size_t>(panel))) {
                names.push_back(told.Name);
            }
        }
        return names;
    }
    // What a reader that asks reads.
    QString Read(int panel) const {
        return QAccessible::queryAccessibleInterface(Panels.at(static_cast<std::size_t>(panel)))
            ->text(QAccessible::Name);
    }
};

TEST_F(ScreenReader, ACountRunTellsItsCountNotOnceASolution) {
    StepTo(10);
    Told.clear();
    // Each pass a reader may ask: it reads the count shown, and has been told the state.
    int asked = 0;
    int wrong = 0;
    QElapsedTimer clock;
    clock.start();
    PlayWith([&] {
        ++asked;
        wrong += Read(1) != PanelText(1) ? 1 : 0;
        // The state's text is told at once.
        wrong += ToldOf(0).empty() || ToldOf(0).back() != PanelText(0) ? 1 : 0;
    });
    const qint64 elapsed = clock.elapsed();
    ASSERT_EQ(W->GetSolutionCount(), 724);
    EXPECT_GT(asked, 724);
    EXPECT_EQ(wrong, 0);
    const std::vector<QString> told = ToldOf(1);
    // The count of none at the start, the end's, and one for each interval the run took.
    EXPECT_LE(told.size(),
              3 + static_cast<std::size_t>(elapsed / TPacedPanelNames::Interval.count()))
        << told.size() << " counts told in " << elapsed << " ms";
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), QStringLiteral("Solutions found: 0"));
    EXPECT_EQ(told.back(), QStringLiteral("Solutions found: 724"));
    EXPECT_EQ(Read(1), QStringLiteral("Solutions found: 724"));
    EXPECT_EQ(ToldOf(0), (std::vector<QString>{" Playing...", " Ready."}));
}

// How a run leaves the panels: what they were last told is what they show, and what a reader
// reads.
struct RunEnd {
    const char *Name;
    bool PauseAfterSolution;
    std::int32_t StopAt; // Stop once this many are found; 0: never
    std::int32_t Solutions;
};
void PrintTo(const RunEnd &end, std::ostream *out) {
    *out << end.Name;
}

std::string EndName(const ::testing::TestParamInfo<RunEnd> &end) {
    QString name = QString::fromLatin1(end.param.Name);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name.toStdString();
}

class RunLeavesThePanelsTold : public ScreenReader, public ::testing::WithParamInterface<RunEnd> {};

TEST_P(RunLeavesThePanelsTold, AtEachPauseAndAtTheEnd) {
    SetChecked(PauseAfterSolution, GetParam().PauseAfterSolution);
    StepTo(6);
    Told.clear();
    int pauses = 0;
    int pausedUntold = 0;
    PlayWith([&] {
        if (W->GetRunState() == rsPaused) {
            ++pauses;
            pausedUntold += ToldOf(1).empty() || ToldOf(1).back() != PanelText(1) ? 1 : 0;
            pausedUntold += ToldOf(0).back() != PanelText(0) ? 1 : 0;
            Click(Play);
        } else if (GetParam().StopAt > 0 && W->GetSolutionCount() == GetParam().StopAt &&
                   W->GetRunState() == rsPlaying) {
            Click(Stop);
        }
    });
    EXPECT_EQ(W->GetSolutionCount(), GetParam().Solutions);
    EXPECT_EQ(pauses, GetParam().PauseAfterSolution ? GetParam().Solutions : 0);
    EXPECT_EQ(pausedUntold, 0);
    for (int panel : {0, 1}) {
        ASSERT_FALSE(ToldOf(panel).empty()) << panel;
        EXPECT_EQ(ToldOf(panel).back(), PanelText(panel)) << panel;
        EXPECT_EQ(Read(panel), PanelText(panel)) << panel;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, RunLeavesThePanelsTold,
                         ::testing::Values(RunEnd{"done", false, 0, 4},
                                           RunEnd{"stopped", false, 2, 2},
                                           RunEnd{"paused on each solution", true, 0, 4}),
                         EndName);

} // namespace
