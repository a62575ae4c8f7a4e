// The icon generator rebuilds the committed desktop icons exactly.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Generator = QStringLiteral(VARNHOLT_ICON_GENERATOR);
const QString CommittedIcons = QStringLiteral(VARNHOLT_ICONS_DIR);

const QStringList IconFiles = {
    "varnholt-16.png", "varnholt-24.png",  "varnholt-32.png",  "varnholt-48.png",
    "varnholt-64.png", "varnholt-128.png", "varnholt-256.png",
};

struct TRun {
    int ExitCode = -1;
    QByteArray Errors;
};

TRun RunGenerator(const QStringList &arguments) {
    QProcess process;
    process.start(Generator, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.exitCode(), process.readAllStandardError()};
}

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(IconGenerator, WritesTheCommittedIconsByteForByte) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const TRun run = RunGenerator({out.filePath("icons")});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();

    QStringList written = QDir(out.filePath("icons")).entryList(QDir::Files);
    QStringList expected = IconFiles;
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
    QStringList committed = QDir(CommittedIcons).entryList({"*.png"}, QDir::Files);
    committed.sort();
    EXPECT_EQ(committed, expected) << "committed icons the generator does not write, or missing";
    for (const QString &name : IconFiles) {
        const QByteArray bytes = ReadAll(CommittedIcons + "/" + name);
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString() << " is not committed";
        EXPECT_TRUE(ReadAll(out.filePath("icons/" + name)) == bytes)
            << name.toStdString() << " differs; run the regenerate-icons target";
    }
}

struct TFailureCase {
    const char *Name;
    QStringList Arguments; // "@file" stands for the path of an existing plain file
    int ExitCode;
};

void PrintTo(const TFailureCase &c, std::ostream *os) {
    *os << c.Name;
}

class IconGeneratorFailure : public testing::TestWithParam<TFailureCase> {};

TEST_P(IconGeneratorFailure, ExitsWithAnErrorAndSaysWhy) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString plainFile = scratch.filePath("plain");
    {
        QFile file(plainFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QStringList arguments;
    for (const QString &argument : GetParam().Arguments) {
        arguments << (argument.startsWith("@file") ? plainFile + argument.mid(5) : argument);
    }
    const TRun run = RunGenerator(arguments);
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode);
    EXPECT_FALSE(run.Errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(CommandLine, IconGeneratorFailure,
                         testing::Values(TFailureCase{"NoFolder", {}, 2},
                                         TFailureCase{"TwoFolders", {"a", "b"}, 2},
                                         TFailureCase{"FolderIsAFile", {"@file"}, 1},
                                         TFailureCase{"FolderUnderAFile", {"@file/icons"}, 1}),
                         [](const testing::TestParamInfo<TFailureCase> &param) {
                             return std::string(param.param.Name);
                         });

} // namespace
