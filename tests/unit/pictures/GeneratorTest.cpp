// The picture generator rebuilds the committed pictures exactly, so that they can be redrawn
// from source at any time.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Generator = QStringLiteral(VARNHOLT_PICTURE_GENERATOR);
const QString CommittedPictures = QStringLiteral(VARNHOLT_PICTURES_DIR);

const QStringList PictureFiles = {
    "imgWhiteSquare.bmp", "imgBlackSquare.bmp", "imgQueenOnWhite2.bmp", "imgQueenOnBlack2.bmp",
    "btnStop.bmp",        "btnPause.bmp",       "btnPlay.bmp",          "MAINICON.ico",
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

TEST(PictureGenerator, WritesTheCommittedPicturesByteForByte) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const TRun run = RunGenerator({out.path()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();

    QStringList written = QDir(out.path()).entryList(QDir::Files);
    QStringList expected = PictureFiles;
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
    for (const QString &name : PictureFiles) {
        const QByteArray committed = ReadAll(CommittedPictures + "/" + name);
        ASSERT_FALSE(committed.isEmpty()) << name.toStdString() << " is not committed";
        EXPECT_TRUE(ReadAll(out.filePath(name)) == committed)
            << name.toStdString() << " differs; run the regenerate-pictures target";
    }
}

TEST(PictureGenerator, CreatesAMissingOutputFolder) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString nested = out.filePath("a/b");
    ASSERT_EQ(RunGenerator({nested}).ExitCode, 0);
    for (const QString &name : PictureFiles) {
        EXPECT_TRUE(QFile::exists(nested + "/" + name)) << name.toStdString();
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

class PictureGeneratorFailure : public testing::TestWithParam<TFailureCase> {};

TEST_P(PictureGeneratorFailure, ExitsWithAnErrorAndSaysWhy) {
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

INSTANTIATE_TEST_SUITE_P(CommandLine, PictureGeneratorFailure,
                         testing::Values(TFailureCase{"NoFolder", {}, 2},
                                         TFailureCase{"TwoFolders", {"a", "b"}, 2},
                                         TFailureCase{"FolderIsAFile", {"@file"}, 1},
                                         TFailureCase{"FolderUnderAFile", {"@file/pictures"}, 1}),
                         [](const testing::TestParamInfo<TFailureCase> &param) {
                             return std::string(param.param.Name);
                         });

} // namespace
