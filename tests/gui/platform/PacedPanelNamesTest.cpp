// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// What screen readers are told of a status panel's texts, with the platform's accessibility on
// and every change it would send recorded, and what they read when they ask.
#include "PacedPanelNames.h"
#include "StatusPanel.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QLabel>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The names told, in order: the name a reader that asks gets when the change reaches it.
std::vector<QString> Told;
void Record(QAccessibleEvent *event) {
    if (event->type() == QAccessible::NameChanged) {
        QAccessibleInterface *told = event->accessibleInterface();
        Told.push_back(told != nullptr ? told->text(QAccessible::Name) : QStringLiteral("?"));
    }
}

void ScreenReader(bool on) {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
}

class PacedPanelNames : public ::testing::Test {
protected:
    void SetUp() override {
        QAccessible::installUpdateHandler(Record);
        ScreenReader(true);
        ASSERT_TRUE(QAccessible::isActive());
        FPanel.setText(QStringLiteral(" Ready."));
        FNames.Add(&FPanel);
        Told.clear();
    }
    void TearDown() override {
        ScreenReader(false);
        QAccessible::installUpdateHandler(nullptr);
    }

    void SetText(const QString &text) {
        FPanel.setText(text);
        FNames.TextChanged(&FPanel);
    }
    QString Read() const {
        return QAccessible::queryAccessibleInterface(const_cast<TStatusPanel *>(&FPanel))
            ->text(QAccessible::Name);
    }
    static QString Count(int n) { return QStringLiteral("Solutions found: %1").arg(n); }

    TStatusPanel FPanel;
    TPacedPanelNames FNames{nullptr};
};

TEST_F(PacedPanelNames, EachNewTextIsToldOnceWhileNotPaced) {
    for (const char *text : {" Playing...", " Playing...", " Paused...", " Ready."}) {
        SetText(QString::fromLatin1(text));
        EXPECT_EQ(Read(), QString::fromLatin1(text));
    }
    EXPECT_EQ(Told, (std::vector<QString>{" Playing...", " Paused...", " Ready."}));
}

TEST_F(PacedPanelNames, PacedTextsAreToldOnceAnIntervalTheLatestAndAllWhenThePacingEnds) {
    FNames.SetPaced(true);
    for (int n = 1; n <= 200; ++n) {
        SetText(Count(n));
        // A reader that asks reads the latest, told or not.
        ASSERT_EQ(Read(), Count(n));
    }
    EXPECT_TRUE(Told.empty()) << Told.size() << " told at once while paced";
    // The interval ends in a pass of message handling: the latest is told, once.
    ASSERT_TRUE(WaitUntil([] { return !Told.empty(); }));
    EXPECT_EQ(Told, std::vector<QString>{Count(200)});
    // Told since: nothing; a text changed since: told when the pacing ends, at once.
    SetText(Count(201));
    SetText(Count(202));
    FNames.SetPaced(false);
    EXPECT_EQ(Told, (std::vector<QString>{Count(200), Count(202)}));
    // Not paced, at once again.
    SetText(Count(0));
    EXPECT_EQ(Told, (std::vector<QString>{Count(200), Count(202), Count(0)}));
}

TEST_F(PacedPanelNames, PacingEndedWithNothingNewTellsNothing) {
    FNames.SetPaced(true);
    FNames.SetPaced(false);
    SetText(QStringLiteral(" Ready."));
    EXPECT_TRUE(Told.empty()) << Told.front().toStdString();
}

// A named panel reads as a plain label with its text does, but for its accessible name, which
// is the text it last told, and which the reader never reads.
TEST_F(PacedPanelNames, ReadsAsAPlainLabelDoes) {
    FNames.SetPaced(true);
    for (const char *text : {" Ready.", "Solutions found: 724", " Version 0.9.1     "}) {
        SetText(QString::fromLatin1(text));
        QLabel label(QString::fromLatin1(text));
        label.setAccessibleDescription(QStringLiteral("Run state"));
        FPanel.setAccessibleDescription(QStringLiteral("Run state"));
        QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(&label);
        QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(&FPanel);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->role(), plain->role()) << text;
        EXPECT_EQ(panel->state().readOnly, plain->state().readOnly) << text;
        EXPECT_EQ(panel->state().focusable, plain->state().focusable) << text;
        for (QAccessible::Text kind :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
            EXPECT_EQ(panel->text(kind), plain->text(kind)) << text << " " << kind;
        }
        EXPECT_EQ(panel->imageInterface() != nullptr, plain->imageInterface() != nullptr);
        EXPECT_EQ(panel->childCount(), 0);
    }
}

} // namespace
