#pragma once
// The UI-language switch: language files (Qt translation files, ".qm") in
// one folder, loaded at run time with QTranslator. The program's own English
// texts are the native language, which needs no file; it is listed under the
// name "English.ntv.lng" so that it can be chosen and stored like the others.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTranslator;

struct TLanguageRecord
{
    QString FileName;      // the file's name in the folder; NativeLanguageFile for English
    QString LocalizedName; // the language's name in itself ("Deutsch")
    QString EnglishName;   // its English name ("German")
    QString LocaleName;    // "de_DE"; "en" for the native language
    // The translation's own version and build, as the file declares them
    // (its "LanguageFile" texts "Version" and "Build"); the program's for the
    // native language. Empty when the file declares none.
    QString Version;
    QString Build;
    bool Native = false;
};

// The language files of `folder` (names ending in ".qm", in any case), in
// name order.
QStringList LanguageFileNames(const QString &folder);

class TLocalizer : public QObject
{
    Q_OBJECT
public:
    static constexpr char NativeLanguageFile[] = "English.ntv.lng";

    explicit TLocalizer(QObject *parent = nullptr);
    ~TLocalizer() override;

    // Makes `folder` the language folder. Its language files are read when
    // first asked for (Languages, FindLanguage, LoadLanguage), after `fill`
    // has run once: the start-up fills the folder with the shipped languages
    // there, so that a first start's main window does not wait for them.
    void SetLanguageFolder(const QString &folder, std::function<void()> fill = {});
    QString LanguageFolder() const { return folder_; }
    // The language files of the folder (file names sorted without regard to
    // case, the native language first).
    const QList<TLanguageRecord> &Languages() const;
    // Nullptr when the folder does not list that file (compared without case).
    const TLanguageRecord *FindLanguage(const QString &fileName) const;

    // A name naming the native language: it contains ".NTV.LNG" in any case.
    static bool IsNativeName(const QString &fileName);

    // Switches to the language of `path` (a file of the folder or any other
    // path; a native name goes back to English). Throws Zandrel::Exception
    // when the file cannot be loaded; the language in use then stays.
    // Raises OnLanguageChanged after a switch.
    void LoadLanguage(const QString &path);
    // The file name of the language in use; empty before any switch.
    QString CurrentLanguage() const { return current_.FileName; }
    const TLanguageRecord &CurrentRecord() const { return current_; }

    // The locale of the translation installed in the application ("de_DE"),
    // by whichever localizer; "en" while the program speaks its own English.
    // The help and the tips of the day follow it.
    static QString InstalledLocale();

    std::function<void(TLocalizer *sender, const TLanguageRecord &language)> OnLanguageChanged;

private:
    void RemoveTranslators();
    static TLanguageRecord DescribeFile(const QString &path, const QTranslator &translator);

    // Fills and lists the folder, once after each SetLanguageFolder.
    void ReadFolder() const;

    QString folder_;
    mutable std::function<void()> fill_;
    mutable bool folderRead_ = true;
    mutable QList<TLanguageRecord> languages_;
    TLanguageRecord current_;
    QTranslator *translator_ = nullptr;
    QTranslator *qtTranslator_ = nullptr;
};
