// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The command lines both generators refuse: each ends with its exit code and says why on stderr.
#include "GeneratorTestSupport.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

using namespace GeneratorTest;

struct TGenerator {
    // It goes into the test name, so it must keep to letters, digits and underscores and differ
    // from the other entry's.
    const char *Name;
    QString Path;
    QString Output; // the folder it is asked to write under a plain file
};

// Code 2 goes with a wrong number of arguments, code 1 with a single folder argument that cannot
// be used as a folder.
struct TRefusal {
    const char *Name;
    QStringList Arguments; // "@file" stands for the path of an existing plain file
    int ExitCode;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failure message would dump the raw bytes of the struct.
void PrintTo(const TGenerator &generator, std::ostream *os) {
    *os << generator.Name;
}

void PrintTo(const TRefusal &refusal, std::ostream *os) {
    *os << refusal.Name;
}

const TGenerator Generators[] = {
    {"Pictures", QStringLiteral(VARNHOLT_PICTURE_GENERATOR), QStringLiteral("pictures")},
    {"Icons", QStringLiteral(VARNHOLT_ICON_GENERATOR), QStringLiteral("icons")},
};

const TRefusal Refusals[] = {
    {"NoFolder", {}, 2},
    {"TwoFolders", {"a", "b"}, 2},
    {"FolderIsAFile", {"@file"}, 1},
    {"FolderUnderAFile", {"@file/@output"}, 1},
};

// Combine crosses the two tables, so 2 generators and 4 refusals make 8 tests. A new row in either
// table needs no further code.
class RefusedCommandLine : public testing::TestWithParam<std::tuple<TGenerator, TRefusal>> {};

TEST_P(RefusedCommandLine, ExitsWithAnErrorAndSaysWhy) {
    const auto &[generator, refusal] = GetParam();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString plainFile = scratch.filePath("plain");
    {
        // The inner scope closes the file, which flushes it to disk before the generator starts as
        // a separate process.
        QFile file(plainFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QStringList arguments;
    // The loop takes a copy because replace changes the string in place. For the icon generator
    // "@file/@output" becomes the plain file's path followed by "/icons", a folder that cannot be
    // created.
    for (QString argument : refusal.Arguments) {
        arguments << argument.replace("@file", plainFile).replace("@output", generator.Output);
    }
    const TRun run = RunGenerator(generator.Path, arguments);
    // A generator that hangs or crashes comes back as -1, which matches neither refusal code, so
    // it cannot pass for a refusal.
    EXPECT_EQ(run.ExitCode, refusal.ExitCode);
    EXPECT_FALSE(run.Errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Generators, RefusedCommandLine,
                         testing::Combine(testing::ValuesIn(Generators),
                                          testing::ValuesIn(Refusals)),
                         [](const testing::TestParamInfo<std::tuple<TGenerator, TRefusal>> &param) {
                             return std::string(std::get<0>(param.param).Name) + "_" +
                                    std::get<1>(param.param).Name;
                         });

} // namespace
