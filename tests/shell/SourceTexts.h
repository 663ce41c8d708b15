// The string literals of the program's sources, each with the calls it is
// an argument of, so the language-file tests see a text whatever shape hands
// it to the translation, and a sentence that reaches no translation at all.
#pragma once

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

struct TSourceText
{
    QString File; // relative to the source folder
    QString Text; // adjacent literals joined, escapes read
    // The calls the literal is an argument of, innermost first, up to the
    // block it stands in ("QStringLiteral", "arg"...).
    QStringList Calls;
    // With a translation call, its context when that is a literal too.
    QString Context;
    // Where the innermost call opens, and how many literals it had before.
    qsizetype CallAt = -1;
    int Argument = 0;
};

namespace SourceTexts {

// Calls that hand their literal to the translation: lupdate's own, and
// `translate`'s context argument as well.
inline bool IsTranslationCall(const QString &call)
{
    static const QStringList calls{QStringLiteral("tr"),           QStringLiteral("translate"),
                                   QStringLiteral("QT_TR_NOOP"),   QStringLiteral("QT_TRANSLATE_NOOP"),
                                   QStringLiteral("QT_TR_N_NOOP"), QStringLiteral("QT_TRANSLATE_N_NOOP"),
                                   QStringLiteral("QT_TRANSLATE_NOOP3"), QStringLiteral("qtTrId")};
    return calls.contains(call);
}

// Calls whose texts only the trace log, the debug output or the compiler
// sees.
inline bool IsTraceCall(const QString &call)
{
    static const QStringList calls{QStringLiteral("Log"),      QStringLiteral("qWarning"),
                                   QStringLiteral("qDebug"),   QStringLiteral("qInfo"),
                                   QStringLiteral("qCritical"), QStringLiteral("qFatal"),
                                   QStringLiteral("static_assert"), QStringLiteral("Q_ASSERT_X")};
    return calls.contains(call);
}

// A text a user reads as words: four words or more.
inline bool LooksLikeASentence(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    if (!text.contains(QLatin1Char(' ')))
        return false;
    int words = 0;
    for (auto match = word.globalMatch(text); match.hasNext(); match.next())
        ++words;
    return words >= 4;
}

// The literals of one source text. Comments, character literals and raw
// strings are passed over.
inline QList<TSourceText> ReadLiterals(const QString &file, const QString &source)
{
    QList<TSourceText> found;
    // Each open parenthesis with the name before it; "{" stands for a block.
    QStringList open;
    QList<qsizetype> openAt;
    QHash<qsizetype, int> literalsIn;
    const qsizetype size = source.size();
    auto nameBefore = [&](qsizetype at) {
        qsizetype end = at;
        while (end > 0 && source.at(end - 1).isSpace())
            --end;
        qsizetype begin = end;
        while (begin > 0 && (source.at(begin - 1).isLetterOrNumber() || source.at(begin - 1) == QLatin1Char('_')))
            --begin;
        return source.mid(begin, end - begin);
    };
    auto readLiteral = [&](qsizetype &i) {
        QString text;
        for (++i; i < size && source.at(i) != QLatin1Char('"'); ++i) {
            if (source.at(i) != QLatin1Char('\\') || i + 1 >= size) {
                text += source.at(i);
                continue;
            }
            const QChar next = source.at(++i);
            if (next == QLatin1Char('u') && i + 4 < size) {
                text += QChar(source.mid(i + 1, 4).toUShort(nullptr, 16));
                i += 4;
                continue;
            }
            text += next == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                    : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                    : next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                               : next;
        }
        return text;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('/') && i + 1 < size && source.at(i + 1) == QLatin1Char('/')) {
            i = source.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('/') && i + 1 < size && source.at(i + 1) == QLatin1Char('*')) {
            i = source.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == QLatin1Char('\'')) {
            for (++i; i < size && source.at(i) != QLatin1Char('\''); ++i) {
                if (source.at(i) == QLatin1Char('\\'))
                    ++i;
            }
        } else if (c == QLatin1Char('"') && i > 0 && source.at(i - 1) == QLatin1Char('R')) {
            const qsizetype paren = source.indexOf(QLatin1Char('('), i);
            const QString close = QLatin1Char(')') + source.mid(i + 1, paren - i - 1) + QLatin1Char('"');
            i = source.indexOf(close, paren);
            if (i < 0)
                break;
            i += close.size() - 1;
        } else if (c == QLatin1Char('"')) {
            TSourceText literal;
            literal.File = file;
            literal.Text = readLiteral(i);
            // "a" "b" is one text.
            for (qsizetype next = i + 1;; next = i + 1) {
                while (next < size && source.at(next).isSpace())
                    ++next;
                if (next >= size || source.at(next) != QLatin1Char('"'))
                    break;
                i = next;
                literal.Text += readLiteral(i);
            }
            for (qsizetype k = open.size() - 1; k >= 0 && open.at(k) != QLatin1String("{"); --k)
                literal.Calls << open.at(k);
            if (!literal.Calls.isEmpty()) {
                literal.CallAt = openAt.last();
                literal.Argument = literalsIn[literal.CallAt]++;
            }
            found << literal;
        } else if (c == QLatin1Char('(')) {
            open << nameBefore(i);
            openAt << i;
        } else if (c == QLatin1Char(')')) {
            if (!open.isEmpty() && open.last() != QLatin1String("{")) {
                open.removeLast();
                openAt.removeLast();
            }
        } else if (c == QLatin1Char('{')) {
            open << QStringLiteral("{");
            openAt << i;
        } else if (c == QLatin1Char('}')) {
            while (!open.isEmpty()) {
                openAt.removeLast();
                if (open.takeLast() == QLatin1String("{"))
                    break;
            }
        }
    }
    // A translation call's first literal names the context of the next.
    for (qsizetype k = 1; k < found.size(); ++k) {
        const TSourceText &before = found.at(k - 1);
        TSourceText &text = found[k];
        if (text.CallAt >= 0 && before.CallAt == text.CallAt && before.Argument == 0 && text.Argument == 1
            && (text.Calls.first() == QLatin1String("translate")
                || text.Calls.first().startsWith(QLatin1String("QT_TRANSLATE_"))))
            text.Context = before.Text;
    }
    return found;
}

// The literals of every C++ source and header under `folder`.
inline QList<TSourceText> ReadSourceTree(const QString &root, const QString &folder)
{
    QList<TSourceText> texts;
    QDirIterator files(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        texts << ReadLiterals(path.mid(root.size() + 1), QString::fromUtf8(file.readAll()));
    }
    return texts;
}

} // namespace SourceTexts
