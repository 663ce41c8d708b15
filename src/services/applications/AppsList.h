#pragma once
// The installed applications of a phone as the applications service keeps
// them: TOneApplication (one Symbian or Java application with its title,
// storage, files and icon) and TApplicationsList, their list in the order
// they were met.
//
// Icon and Mask are the bytes of a BMP file (link/media/AppIcons.h): the
// form "Apps.dat" stores, held without a GUI class. RunFiles and IniFiles
// hold full phone paths (Path, their base folder, stays empty); the file
// nodes behind them are looked up in the service's file tree when asked
// for (T7650AppMan::FileNodes), never kept, since a folder read replaces
// nodes.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// TOneApplication::Kind
enum : quint8 {
    akJava = 0,
    akNative = 1,
    akUnknown = 2, // after a reset
};

// "Java", "Application", else "Unknown".
QString GetApplicationKindText(int kind);
// 1 "Mobile", 2 "Disk", 3 "Flash", 4 "Rom", else "Unknown".
QString GetStorageText(int storage);

class TOneApplication
{
public:
    quint8 Kind = akJava;
    quint8 Storage = 0;    // the drive kind of PathToRun
    bool IsCorrect = false; // kept in "Apps.dat"; nothing sets it
    QString Title;
    quint32 UID = 0;
    qint32 Version[2] = {0, 0}; // first and second; nothing fills them
    QString PathToRun;
    QString Path;
    QByteArray Icon;
    QStringList RunFiles;
    QStringList IniFiles;
    QString ArchivePath; // a Java application's archive on the phone
    QByteArray Mask;     // not kept in "Apps.dat"

    // Copies everything but ArchivePath and Mask; none resets (Kind 2,
    // UID and Version -1, texts, icon and file lists emptied).
    void Assign(const TOneApplication *source);
    // The text form, one "Name=value" line each: kind and storage texts,
    // "Is correct", title, UID (decimal), version ("second.first"), paths,
    // the icon's BMP bytes in hex and the file lists joined by CR LF.
    QStringList ToStrings() const;
};

class TApplicationsList
{
public:
    TApplicationsList();
    ~TApplicationsList();
    TApplicationsList(const TApplicationsList &) = delete;
    TApplicationsList &operator=(const TApplicationsList &) = delete;

    // A new application at the end, owned by the list.
    TOneApplication *Add();
    int Count() const { return int(items_.size()); }
    TOneApplication *GetItem(int index) const;
    int IndexOf(const TOneApplication *application) const;
    void Delete(int index);
    // Deletes the application (owned by the list); nothing for another.
    void Remove(const TOneApplication *application);
    // Deletes every application whose Storage is in the set (bit n for
    // storage n); every application for an empty set.
    void DeleteByStorage(quint32 storages);
    void Clear();

private:
    std::vector<std::unique_ptr<TOneApplication>> items_;
};
