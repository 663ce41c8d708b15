#pragma once
// A test run in the program's own English (an empty parameter) or in a
// translation built beside the program (its language code, such as "de").

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <gtest/gtest.h>

class TTranslatedIn : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        const QString language = QString::fromLatin1(GetParam());
        if (language.isEmpty())
            return;
#ifdef ZANDREL_LANGUAGES_DIR
        const QString file = QStringLiteral(ZANDREL_LANGUAGES_DIR "/") + language + QStringLiteral(".qm");
        ASSERT_TRUE(translator.load(file)) << file.toStdString();
        QCoreApplication::installTranslator(&translator);
#else
        GTEST_SKIP() << "the build has no language files";
#endif
    }

    void TearDown() override { QCoreApplication::removeTranslator(&translator); }

    QTranslator translator;
};
