// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The step delay answers a screen reader's questions as they come, and holds back what acts, and
// what came after it, for the next pass of message handling. The test's own bus (a dbus-daemon it
// starts and stops) carries the calls of a reader thread to a stand-in for Qt's accessibility
// bridge, registered where the bridge registers; the platform's accessibility is switched on.
#include "AccessibilityCalls.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QProcess>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Answers every call with its own member's name and notes the calls in the order it took them.
class TStandInBridge : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override {
        const std::lock_guard<std::mutex> lock(FMutex);
        FTaken.push_back(message.member());
        connection.send(message.createReply(message.member()));
        return true;
    }
    QString introspect(const QString &) const override { return {}; }

    std::vector<QString> Taken() const {
        const std::lock_guard<std::mutex> lock(FMutex);
        return FTaken;
    }

private:
    mutable std::mutex FMutex;
    std::vector<QString> FTaken;
};

void ScreenReader(bool on) {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
}

class AccessibilityCalls : public testing::Test {
protected:
    void SetUp() override {
        FBus.setProgram(QStringLiteral("dbus-daemon"));
        FBus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
        FBus.start();
        ASSERT_TRUE(FBus.waitForStarted(5000)) << "dbus-daemon did not start";
        ASSERT_TRUE(WaitUntil([this] { return FBus.canReadLine(); }));
        FAddress = QString::fromUtf8(FBus.readLine().trimmed());
        QDBusConnection served = QDBusConnection::connectToBus(
            FAddress, QString::fromLatin1(AccessibilityConnectionName));
        ASSERT_TRUE(served.isConnected());
        FService = served.baseService();
        FBridge = new TStandInBridge;
        ASSERT_TRUE(served.registerVirtualObject(QString::fromLatin1(AccessibilityObjectPath),
                                                 FBridge, QDBusConnection::SubPath));
        ScreenReader(true);
        ASSERT_TRUE(QAccessible::isActive());
    }
    void TearDown() override {
        ScreenReader(false);
        // The gate standing in front of the stand-in goes with it.
        delete FBridge;
        QDBusConnection::disconnectFromBus(QString::fromLatin1(AccessibilityConnectionName));
        if (FBus.state() != QProcess::NotRunning) {
            FBus.kill();
            FBus.waitForFinished(5000);
        }
    }

    // A reader on a thread of its own: each call is made when the one before it is answered,
    // but for those marked to go without waiting for their answer.
    struct TCall {
        const char *Member;
        bool Wait;
    };
    void Read(const std::vector<TCall> &calls) {
        FReader = std::thread([this, calls] {
            QDBusConnection reader =
                QDBusConnection::connectToBus(FAddress, QStringLiteral("reader"));
            for (const TCall &call : calls) {
                const QDBusMessage message = QDBusMessage::createMethodCall(
                    FService,
                    QString::fromLatin1(AccessibilityObjectPath) + QStringLiteral("/root"),
                    QStringLiteral("org.a11y.atspi.Accessible"), QString::fromLatin1(call.Member));
                if (call.Wait) {
                    const QDBusMessage answer = reader.call(message, QDBus::Block, 10000);
                    const std::lock_guard<std::mutex> lock(FMutex);
                    FAnswered.push_back({answer.type() == QDBusMessage::ReplyMessage
                                             ? answer.arguments().value(0).toString()
                                             : answer.errorMessage(),
                                         Clock::now()});
                } else {
                    reader.asyncCall(message);
                }
            }
            QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        });
    }
    void JoinReader() {
        if (FReader.joinable()) {
            FReader.join();
        }
    }
    std::vector<std::pair<QString, Clock::time_point>> Answered() {
        const std::lock_guard<std::mutex> lock(FMutex);
        return FAnswered;
    }

    QProcess FBus;
    QString FAddress;
    QString FService;
    TStandInBridge *FBridge = nullptr;
    std::thread FReader;
    std::mutex FMutex;
    std::vector<std::pair<QString, Clock::time_point>> FAnswered;
};

TEST_F(AccessibilityCalls, QuestionsAreAnsweredWhileTheStepWaits) {
    Read({{"GetRole", true},
          {"GetName", true},
          {"GetState", true},
          {"GetChildCount", true},
          {"GetIndexInParent", true}});
    const Clock::time_point start = Clock::now();
    WaitAnsweringAccessibility(3000);
    const Clock::time_point end = Clock::now();
    JoinReader();
    const auto answered = Answered();
    ASSERT_EQ(answered.size(), 5u);
    EXPECT_EQ(answered.front().first, QStringLiteral("GetRole"));
    EXPECT_EQ(answered.back().first, QStringLiteral("GetIndexInParent"));
    // All five in the first part of the wait, not at its end.
    EXPECT_LT(answered.back().second - start, (end - start) / 2);
    EXPECT_EQ(FBridge->Taken().size(), 5u);
}

TEST_F(AccessibilityCalls, AnActionAndWhatCameAfterItWaitForTheNextPass) {
    Read({{"GetRole", true}, {"DoAction", false}, {"GetName", true}});
    WaitAnsweringAccessibility(1500);
    // The question before the action was answered during the wait; nothing after it was.
    EXPECT_EQ(FBridge->Taken(), std::vector<QString>{QStringLiteral("GetRole")});
    EXPECT_EQ(Answered().size(), 1u);
    ASSERT_TRUE(WaitUntil([this] { return Answered().size() == 2; }));
    JoinReader();
    EXPECT_EQ(FBridge->Taken(),
              (std::vector<QString>{QStringLiteral("GetRole"), QStringLiteral("DoAction"),
                                    QStringLiteral("GetName")}));
    EXPECT_EQ(Answered().back().first, QStringLiteral("GetName"));
}

TEST_F(AccessibilityCalls, WithoutAScreenReaderTheWaitIsASleep) {
    ScreenReader(false);
    Read({{"GetRole", true}});
    const Clock::time_point start = Clock::now();
    WaitAnsweringAccessibility(300);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(FBridge->Taken().empty());
    // Answered by the next pass of message handling.
    ASSERT_TRUE(WaitUntil([this] { return Answered().size() == 1; }));
    JoinReader();
}

} // namespace
