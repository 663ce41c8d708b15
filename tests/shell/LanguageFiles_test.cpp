// The language files the program ships: every text the user can see has its
// translation, and each file holds exactly the texts the sources have now.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "SourceTexts.h"

#include <algorithm>

namespace {

struct TShippedText
{
    QString Context;
    QString Source;
    QString Comment;
    // The translation, or each plural form of it.
    QStringList Translations;
    bool Plural = false;
    bool Unfinished = false;

    QString Key() const { return Context + QLatin1Char('\x1f') + Source + QLatin1Char('\x1f') + Comment; }
    QString Describe() const { return Context + QStringLiteral(": \"") + Source + QLatin1Char('"'); }
};

// The messages of a Qt translation source file. False when it cannot be read.
bool ReadTranslationSource(const QString &path, QList<TShippedText> &texts, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TShippedText *text = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name") && !text) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            texts.append(TShippedText());
            texts.last().Context = context;
            text = &texts.last();
            text->Plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (text && name == QLatin1String("source")) {
            text->Source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (text && name == QLatin1String("comment")) {
            text->Comment = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (text && name == QLatin1String("translation")) {
            const auto type = xml.attributes().value(QLatin1String("type"));
            text->Unfinished = type == QLatin1String("unfinished") || type == QLatin1String("vanished")
                               || type == QLatin1String("obsolete");
            // A plural message holds its forms as elements; a plain one, text
            // (a control character is an element of its own, "byte").
            QString plain;
            while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != QLatin1String("translation")) {
                if (xml.atEnd())
                    break;
                if (xml.isCharacters())
                    plain += xml.text();
                else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    text->Translations.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            }
            if (text->Translations.isEmpty())
                text->Translations.append(plain);
            text = nullptr;
        }
    }
    if (xml.hasError()) {
        error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

// The argument markers of a text ("%1", "%n", "%d"), sorted: a translation
// must fill in the same values.
QStringList Markers(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%(?:[0-9]+|n|d|s)"));
    QStringList found;
    for (auto match = marker.globalMatch(text); match.hasNext();)
        found.append(match.next().captured());
    found.sort();
    return found;
}

QStringList LanguageSources()
{
    return QDir(QStringLiteral(ZANDREL_LANGUAGE_SOURCES)).entryList({QStringLiteral("*.ts")}, QDir::Files);
}

} // namespace

TEST(LanguageFiles, EveryTextHasATranslationThatFillsInTheSameValues)
{
    const QStringList files = LanguageSources();
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QList<TShippedText> texts;
        QString error;
        ASSERT_TRUE(ReadTranslationSource(QStringLiteral(ZANDREL_LANGUAGE_SOURCES "/") + name, texts, error))
            << name.toStdString() << ": " << error.toStdString();
        EXPECT_GT(texts.size(), 1000) << name.toStdString();
        QStringList untranslated, mismatched;
        for (const TShippedText &text : texts) {
            const bool empty = std::any_of(text.Translations.cbegin(), text.Translations.cend(),
                                           [](const QString &form) { return form.trimmed().isEmpty(); });
            if (text.Unfinished || (empty && !text.Source.trimmed().isEmpty())) {
                untranslated.append(text.Describe());
                continue;
            }
            QStringList wanted = Markers(text.Source);
            // A plural form may say "one" where the text has "%n".
            if (text.Plural)
                wanted.removeAll(QStringLiteral("%n"));
            for (const QString &form : text.Translations) {
                QStringList markers = Markers(form);
                if (text.Plural)
                    markers.removeAll(QStringLiteral("%n"));
                if (markers != wanted)
                    mismatched.append(text.Describe() + QStringLiteral(" -> \"") + form + QLatin1Char('"'));
            }
        }
        EXPECT_TRUE(untranslated.isEmpty()) << name.toStdString() << ": " << untranslated.size()
                                            << " text(s) without a translation:\n"
                                            << untranslated.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(mismatched.isEmpty()) << name.toStdString() << ": translations with other values than "
                                          << "their text:\n"
                                          << mismatched.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(LanguageFiles, HoldExactlyTheTextsOfTheSources)
{
#ifndef ZANDREL_LUPDATE
    GTEST_SKIP() << "lupdate not found: the language files are not compared with the sources";
#else
    for (const QString &name : LanguageSources()) {
        const QString shipped = QStringLiteral(ZANDREL_LANGUAGE_SOURCES "/") + name;
        // lupdate brings a copy up to date with the sources, as the
        // "zandrel_update_languages" target does with the file itself.
        const QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString current = folder.filePath(name);
        ASSERT_TRUE(QFile::copy(shipped, current));
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(ZANDREL_SOURCE_DIR));
        lupdate.start(QStringLiteral(ZANDREL_LUPDATE),
                      QStringList{QStringLiteral(ZANDREL_LUPDATE_ARGUMENTS).split(QLatin1Char(' '))}
                          << QStringLiteral("-ts") << current);
        ASSERT_TRUE(lupdate.waitForFinished(60000)) << lupdate.errorString().toStdString();
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

        QList<TShippedText> before, after;
        QString error;
        ASSERT_TRUE(ReadTranslationSource(shipped, before, error)) << error.toStdString();
        ASSERT_TRUE(ReadTranslationSource(current, after, error)) << error.toStdString();
        QSet<QString> kept;
        for (const TShippedText &text : before)
            kept.insert(text.Key());
        QStringList added, gone;
        for (const TShippedText &text : after) {
            if (!kept.remove(text.Key()))
                added.append(text.Describe());
        }
        for (const TShippedText &text : before) {
            if (kept.contains(text.Key()))
                gone.append(text.Describe());
        }
        EXPECT_TRUE(added.isEmpty() && gone.isEmpty())
            << name.toStdString() << " is not current with the sources (build the target "
            << "zandrel_update_languages and translate what it adds).\nNew texts:\n"
            << added.join(QLatin1Char('\n')).toStdString() << "\nTexts no longer used:\n"
            << gone.join(QLatin1Char('\n')).toStdString();
    }
#endif
}

// Wordings users found wrong once, each as the German file must say it now,
// and misspellings no text of any language may hold again.
TEST(LanguageFiles, WordingsOnceWrongStayRight)
{
    const struct
    {
        const char *Context;
        const char *Source;
        const char *German;
    } wordings[] = {
        {"TCalendarForm", "You have one event today", "Sie haben heute einen Termin"},
        {"TProfilesForm", "1 of %1 profiles could not be read: %2",
         "1 von %1 Profilen konnte nicht gelesen werden: %2"},
        {"TProfilesForm", "1 of %1 profiles could not be written: %2",
         "1 von %1 Profilen konnte nicht geschrieben werden: %2"},
        {"TCallsLogForm", "Send SMS", "SMS senden"},
        {"TPhonebookForm", "&Text file (tab-delimited)...", "&Textdatei (durch Tabulatoren getrennt)..."},
        {"TGalleryForm", "ROOT", "Stammordner"},
        {"TMainForm", "Write to phone", "Auf das Telefon schreiben"},
    };
    const char *const misspellings[] = {"Send sms", "delimeted", "STAMMORDNER", "Auf Telefon schreiben"};

    QList<TShippedText> texts;
    QString error;
    ASSERT_TRUE(ReadTranslationSource(QStringLiteral(ZANDREL_LANGUAGE_SOURCES "/de.ts"), texts, error))
        << error.toStdString();
    for (const auto &wording : wordings) {
        const auto found = std::find_if(texts.cbegin(), texts.cend(), [&](const TShippedText &text) {
            return text.Context == QLatin1String(wording.Context) && text.Source == QString::fromUtf8(wording.Source);
        });
        if (found == texts.cend())
            ADD_FAILURE() << wording.Context << ": \"" << wording.Source << "\" is missing";
        else
            EXPECT_EQ(found->Translations, QStringList{QString::fromUtf8(wording.German)}) << wording.Source;
    }
    for (const TShippedText &text : std::as_const(texts)) {
        for (const char *wrong : misspellings) {
            const QString word = QString::fromUtf8(wrong);
            EXPECT_FALSE(text.Source.contains(word)) << text.Describe().toStdString();
            for (const QString &form : text.Translations)
                EXPECT_FALSE(form.contains(word)) << text.Describe().toStdString() << " -> " << form.toStdString();
        }
    }
}

// The German texts quote in one style, the low and high marks („…“) most of
// them use; a text about the straight quote character itself names it.
TEST(LanguageFiles, GermanTextsQuoteInOneStyle)
{
    QList<TShippedText> texts;
    QString error;
    ASSERT_TRUE(ReadTranslationSource(QStringLiteral(ZANDREL_LANGUAGE_SOURCES "/de.ts"), texts, error))
        << error.toStdString();
    // A pair of straight quotes around words, not a markup attribute's value.
    static const QRegularExpression straightPair(QStringLiteral(R"re((?<![=\w])"[^"<>=]+")re"));
    QStringList mixed;
    for (const TShippedText &text : std::as_const(texts)) {
        for (const QString &form : text.Translations) {
            if (straightPair.match(form).hasMatch())
                mixed.append(text.Describe() + QStringLiteral(" -> ") + form);
        }
    }
    EXPECT_TRUE(mixed.isEmpty()) << mixed.join(QLatin1Char('\n')).toStdString();
}

// Every text a translation call in the sources names, in whatever shape (a
// `translate` around a QT_TRANSLATE_NOOP hides its text from lupdate), is in
// the language file: a text the extractor misses would show untranslated.
TEST(LanguageFiles, HoldEveryTextTheSourcesHandToTheTranslation)
{
    QList<TShippedText> shipped;
    QString error;
    ASSERT_TRUE(ReadTranslationSource(QStringLiteral(ZANDREL_LANGUAGE_SOURCES "/de.ts"), shipped, error))
        << error.toStdString();
    QSet<QString> inContext, anywhere;
    for (const TShippedText &text : std::as_const(shipped)) {
        inContext.insert(text.Context + QLatin1Char('\x1f') + text.Source);
        anywhere.insert(text.Source);
    }
    const QList<TSourceText> literals =
        SourceTexts::ReadSourceTree(QStringLiteral(ZANDREL_SOURCE_DIR), QStringLiteral("src"));
    ASSERT_GT(literals.size(), 10000);
    QStringList missing;
    for (const TSourceText &literal : literals) {
        if (literal.Calls.isEmpty() || literal.Text.isEmpty() || !SourceTexts::IsTranslationCall(literal.Calls.first()))
            continue;
        const bool contextual = literal.Calls.first() != QLatin1String("tr") && literal.Calls.first() != QLatin1String("QT_TR_NOOP")
                                && literal.Calls.first() != QLatin1String("QT_TR_N_NOOP");
        // A context names no text; `tr`'s context is its class, which lupdate knows.
        if (contextual && (literal.Argument != 1 || literal.Context.isEmpty()))
            continue;
        // The language file holds a carriage return as an element of its own,
        // which its reader above passes over.
        const QString text = QString(literal.Text).remove(QLatin1Char('\r'));
        const bool found = contextual ? inContext.contains(literal.Context + QLatin1Char('\x1f') + text)
                                      : anywhere.contains(text);
        if (!found)
            missing << literal.File + QStringLiteral(": ") + literal.Context + QStringLiteral(" \"") + literal.Text
                           + QLatin1Char('"');
    }
    EXPECT_TRUE(missing.isEmpty()) << "texts handed to the translation that de.ts lacks (write them in a shape "
                                   << "lupdate reads):\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

// A sentence in the sources that reaches no translation call nor the trace
// log is shown in English whatever the language. Those there were when this
// test came are listed (mostly error details of the lower layers, file
// contents and report scripts; some are notices still to translate); a new
// one fails here until it is translated, or, when no user reads it, listed.
// ZANDREL_UPDATE_GOLDEN=1 rewrites the list.
TEST(LanguageFiles, NoNewSentenceBypassesTheTranslation)
{
    const QString listPath = QStringLiteral(ZANDREL_SOURCE_DIR "/tests/data/shell/TextsOutsideTranslation.txt");
    auto lineOf = [](const TSourceText &text) {
        QString line = text.File + QLatin1Char('\t') + text.Text;
        return line.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    };
    QStringList current;
    for (const TSourceText &literal :
         SourceTexts::ReadSourceTree(QStringLiteral(ZANDREL_SOURCE_DIR), QStringLiteral("src"))) {
        if (!SourceTexts::LooksLikeASentence(literal.Text))
            continue;
        if (std::any_of(literal.Calls.cbegin(), literal.Calls.cend(), [](const QString &call) {
                return SourceTexts::IsTranslationCall(call) || SourceTexts::IsTraceCall(call);
            }))
            continue;
        current << lineOf(literal);
    }
    current.sort();
    current.removeDuplicates();
    if (qEnvironmentVariableIntValue("ZANDREL_UPDATE_GOLDEN") == 1) {
        QFile list(listPath);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write((current.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return;
    }
    QFile list(listPath);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << listPath.toStdString();
    const QStringList known = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList added;
    for (const QString &line : std::as_const(current)) {
        if (!known.contains(line))
            added << line;
    }
    EXPECT_TRUE(added.isEmpty()) << "sentences outside the translation:\n" << added.join(QLatin1Char('\n')).toStdString();
}
