// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

// What the generator tests share: running a generator as its own process and reading what it
// wrote.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace GeneratorTest {

struct TRun {
    int ExitCode = -1; // -1 also when the generator hangs or crashes
    QByteArray Errors;
};

inline TRun RunGenerator(const QString &generator, const QStringList &arguments) {
    QProcess process;
    process.start(generator, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.exitCode(), process.readAllStandardError()};
}

inline QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace GeneratorTest
