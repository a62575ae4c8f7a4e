// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The picture generator rebuilds the committed pictures exactly, so that they can be redrawn
// from source at any time.
#include "GeneratorTestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace GeneratorTest;

// The path is a macro the build has to define as a string literal; the same holds for the folder
// below.
const QString Generator = QStringLiteral(VARNHOLT_PICTURE_GENERATOR);
const QString CommittedPictures = QStringLiteral(VARNHOLT_PICTURES_DIR);

// Both tests walk this list, and the first also demands that nothing else is written. A new
// picture must therefore be added here and committed.
const QStringList PictureFiles = {
    "imgWhiteSquare.bmp", "imgBlackSquare.bmp", "imgQueenOnWhite2.bmp", "imgQueenOnBlack2.bmp",
    "btnStop.bmp",        "btnPause.bmp",       "btnPlay.bmp",          "MAINICON.ico",
};

TEST(PictureGenerator, WritesTheCommittedPicturesByteForByte) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const TRun run = RunGenerator(Generator, {out.path()});
    // Stopping here shows the generator's own error text instead of a row of differing files that
    // follow from it.
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();

    QStringList written = QDir(out.path()).entryList(QDir::Files);
    QStringList expected = PictureFiles;
    // Both lists are sorted because only the set of names matters, not the order in which they are
    // listed above.
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
    for (const QString &name : PictureFiles) {
        const QByteArray committed = ReadAll(CommittedPictures + "/" + name);
        // ReadAll gives an empty array for a file it cannot open. Without this check a picture
        // absent from both folders would compare as equal.
        ASSERT_FALSE(committed.isEmpty()) << name.toStdString() << " is not committed";
        // The comparison sits inside EXPECT_TRUE so that a failure prints the name and not the
        // bytes of two pictures.
        EXPECT_TRUE(ReadAll(out.filePath(name)) == committed)
            << name.toStdString() << " differs; run the regenerate-pictures target";
    }
}

TEST(PictureGenerator, CreatesAMissingOutputFolder) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // Neither "a" nor "a/b" exists yet, so the generator has to create both levels.
    const QString nested = out.filePath("a/b");
    ASSERT_EQ(RunGenerator(Generator, {nested}).ExitCode, 0);
    for (const QString &name : PictureFiles) {
        EXPECT_TRUE(QFile::exists(nested + "/" + name)) << name.toStdString();
    }
}

} // namespace
