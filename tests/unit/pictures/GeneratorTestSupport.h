#pragma once

// What the two generator tests share: running a generator as its own process, and the
// command lines it must refuse.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

struct TFailureCase {
    const char *Name;
    QStringList Arguments; // "@file" stands for the path of an existing plain file
    int ExitCode;
};

inline void PrintTo(const TFailureCase &c, std::ostream *os) {
    *os << c.Name;
}

// subFolder is the folder the generator is asked to write under a plain file.
inline std::vector<TFailureCase> FailureCases(const QString &subFolder) {
    return {TFailureCase{"NoFolder", {}, 2}, TFailureCase{"TwoFolders", {"a", "b"}, 2},
            TFailureCase{"FolderIsAFile", {"@file"}, 1},
            TFailureCase{"FolderUnderAFile", {"@file/" + subFolder}, 1}};
}

inline std::string FailureCaseName(const testing::TestParamInfo<TFailureCase> &param) {
    return std::string(param.param.Name);
}

// A refused command line ends with the case's exit code and a message on stderr.
inline void ExpectFailure(const QString &generator, const TFailureCase &c) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString plainFile = scratch.filePath("plain");
    {
        QFile file(plainFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QStringList arguments;
    for (const QString &argument : c.Arguments) {
        arguments << (argument.startsWith("@file") ? plainFile + argument.mid(5) : argument);
    }
    const TRun run = RunGenerator(generator, arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_FALSE(run.Errors.isEmpty());
}

} // namespace GeneratorTest
