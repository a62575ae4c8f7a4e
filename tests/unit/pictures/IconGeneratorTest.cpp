// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The icon generator rebuilds the committed desktop icons exactly.
#include "GeneratorTestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace GeneratorTest;

// The build supplies this path and the folder below as string literals.
const QString Generator = QStringLiteral(VARNHOLT_ICON_GENERATOR);
const QString CommittedIcons = QStringLiteral(VARNHOLT_ICONS_DIR);

// One file for each size of the icon sizes' one list (the top-level CMakeLists.txt).
QStringList IconNames() {
    QStringList names;
    // The macro must expand to integers separated by commas, which the braces turn into a list. A
    // size of 48 would give "varnholt-48.png".
    for (const int size : {VARNHOLT_ICON_SIZES}) {
        names << QStringLiteral("varnholt-%1.png").arg(size);
    }
    return names;
}
// Built once before the tests run, and safe to use at that point since IconNames reads no other
// global object.
const QStringList IconFiles = IconNames();

TEST(IconGenerator, WritesTheCommittedIconsByteForByte) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // The folder "icons" does not exist yet inside the temporary one, so this run also relies on
    // the generator creating it.
    const TRun run = RunGenerator(Generator, {out.filePath("icons")});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();

    QStringList written = QDir(out.filePath("icons")).entryList(QDir::Files);
    QStringList expected = IconFiles;
    written.sort();
    expected.sort();
    // Every file in the output folder counts here, so an extra file of any type fails the test.
    EXPECT_EQ(written, expected);
    // The committed folder is filtered to PNG files, so other kinds may lie beside them. An icon
    // left behind after its size was dropped from the list still fails.
    QStringList committed = QDir(CommittedIcons).entryList({"*.png"}, QDir::Files);
    committed.sort();
    EXPECT_EQ(committed, expected) << "committed icons the generator does not write, or missing";
    for (const QString &name : IconFiles) {
        const QByteArray bytes = ReadAll(CommittedIcons + "/" + name);
        // An unreadable file reads as empty, and two empty results would compare as equal below.
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString() << " is not committed";
        EXPECT_TRUE(ReadAll(out.filePath("icons/" + name)) == bytes)
            << name.toStdString() << " differs; run the regenerate-icons target";
    }
}

} // namespace
