// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// What the announcer tells screen readers, with the platform's accessibility on and every
// change it would send recorded: what two kinds of reader speak at each show, one that reads
// the name when the announcer shows, and one that keeps the names it has read until it is told
// of a change (as Orca 48 does through its AT-SPI library's cache).
#include "Announcer.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QWidget>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QObject *Announcer = nullptr;
// The name the keeping reader read when it met the announcer, renewed by each name change.
QString Kept;
std::vector<std::string> ReadAtShow;
std::vector<std::string> KeptAtShow;
void Record(QAccessibleEvent *event) {
    if (event->object() != Announcer) {
        return;
    }
    QAccessibleInterface *told = event->accessibleInterface();
    const QString name = told != nullptr ? told->text(QAccessible::Name) : QStringLiteral("?");
    if (event->type() == QAccessible::NameChanged) {
        Kept = name;
    } else if (event->type() == QAccessible::ObjectShow) {
        ReadAtShow.push_back(name.toStdString());
        KeptAtShow.push_back(Kept.toStdString());
    }
}

void ScreenReader(bool on) {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
}

class AnnouncerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QAccessible::installUpdateHandler(Record);
        ScreenReader(true);
        ASSERT_TRUE(QAccessible::isActive());
        Announcer = &FAnnouncer;
        Kept = QAccessible::queryAccessibleInterface(&FAnnouncer)->text(QAccessible::Name);
        ReadAtShow.clear();
        KeptAtShow.clear();
    }
    void TearDown() override {
        ScreenReader(false);
        QAccessible::installUpdateHandler(nullptr);
        Announcer = nullptr;
    }

    QWidget FWindow;
    TAnnouncer FAnnouncer{&FWindow};
};

TEST_F(AnnouncerTest, EachShowIsReadWithItsOwnTextByBothReaders) {
    const std::vector<std::string> texts{"Playing.", "Paused.", "Paused.", "Playing.",
                                         "Done. Solutions found: 2."};
    for (const std::string &text : texts) {
        FAnnouncer.Announce(QString::fromStdString(text));
        EXPECT_EQ(FAnnouncer.Text().toStdString(), text);
    }
    EXPECT_EQ(ReadAtShow, texts);
    EXPECT_EQ(KeptAtShow, texts);
}

} // namespace
