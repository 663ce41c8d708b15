#pragma once
// Formats pinned by golden files. Every input file of a data folder
// (tests/data/<area>/<case>.<ext>) becomes one test row, named by the file;
// what the writer makes of it is compared with "<case>.<ext>.ref" beside it.
// Text formats are compared line by line, binary ones as hex lines of 16
// bytes with their offset, so a changed format shows as a readable diff.
//
// With ZANDREL_UPDATE_GOLDEN=1 in the environment the comparison rewrites
// the reference files instead; review the diff before committing it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

enum class GoldenForm { Text, Hex };

struct GoldenCase
{
    QString input;    // absolute path of the input file
    QString fileName; // "<case>.<ext>"
};
void PrintTo(const GoldenCase &golden, std::ostream *out);

// The absolute path of `relative` under tests/data.
QString TestDataPath(const QString &relative);
// The bytes of a file; fails the test when it cannot be read.
QByteArray ReadTestFile(const QString &path);

// The checked-in inputs of a fuzz target: fuzz/corpus/<target>/* and the
// inputs that once broke its reader, fuzz/crashes/<target>/*.
QStringList FuzzInputs(const QString &target);
// Runs a fuzz entry point over every input of FuzzInputs(target); false
// when there were none.
bool RunFuzzInputs(const QString &target, int (*entry)(const uint8_t *, size_t));

// The input files of tests/data/<area> whose names match one of `patterns`
// ("*.ini"), in name order; reference files are never inputs.
std::vector<GoldenCase> GoldenCases(const QString &area, const QStringList &patterns);
// A row name for GoogleTest: the file name with every other character than
// a letter or digit made "_".
std::string GoldenCaseName(const ::testing::TestParamInfo<GoldenCase> &info);

// "00000010  5a 44 4c ...  |ZDL...|" lines, 16 bytes each.
QByteArray HexLines(const QByteArray &bytes);
// The bytes of a fixture kept as such lines ("*.hex"); lines starting with
// "#" say how it was made. Fails the test when a line is not of that form.
QByteArray ReadHexTestFile(const QString &path);

// Whether `actual` is what the case's reference file holds; the failure names
// the first line that differs. Rewrites the reference in update mode.
::testing::AssertionResult MatchesGoldenFile(const GoldenCase &golden, const QByteArray &actual, GoldenForm form);

// A value-parameterised suite over the inputs of one data folder:
//   class IniGolden : public GoldenTest {};
//   TEST_P(IniGolden, ...) { ... GetParam().input ... }
//   ZANDREL_GOLDEN_ROWS(IniGolden, "platform", "*.ini");
class GoldenTest : public ::testing::TestWithParam<GoldenCase>
{
};

#define ZANDREL_GOLDEN_ROWS(suite, area, ...)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Files, suite,                                                                         \
                             ::testing::ValuesIn(GoldenCases(QStringLiteral(area), QStringList{__VA_ARGS__})),      \
                             GoldenCaseName)
