#pragma once
// What a user reads in the open windows, and the catalogue it is checked
// against: after a switch, no text of the language left behind may show.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

// A text a window shows and where it was found.
struct TShownText
{
    QString Text;
    QString Where;
};

// The texts of `window` and its visible controls: window titles, captions of
// labels, buttons, group boxes and tabs, combo box entries, item views'
// headers and rows, the items of every menu and drop-down (visible or not
// yet opened), and every accessible name.
QList<TShownText> ShownTexts(QWidget *window);

// The catalogue of one translation (a ".ts" file): the English texts it
// translates to something else, and the translations.
class TTextCatalogue
{
public:
    // False when the file cannot be read.
    bool Load(const QString &tsFile);
    // The texts of `shown` that belong to the language not in use: English
    // ones with a different translation while translated, translations
    // while English. Texts both languages spell alike never count.
    QStringList Leftovers(const QList<TShownText> &shown, bool translated) const;

    // Access-key marks and the surrounding blanks do not tell texts apart.
    static QString Key(const QString &text);

private:
    QSet<QString> sources_;     // every English text
    QSet<QString> translations_; // every translation
    QSet<QString> changedSources_;
    QSet<QString> changedTranslations_;
};
