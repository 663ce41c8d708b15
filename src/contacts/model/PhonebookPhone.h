#pragma once
// IPhonebookPhone: what the contact container asks of its phone. A contact
// added from outside may name its ringing tone or picture file by a path of
// another phone or by a bare file name; the container turns that into the
// file's full path on this phone, so the phone's file tree is all it needs.
// TFileManagerPhonebookPhone answers from a phone's file manager; tests give
// their own answer without a phone.

#include <QString>

class TAbstractFileManager;

class IPhonebookPhone
{
public:
    virtual ~IPhonebookPhone() = default;

    // The full phone path of the file that `value` names, looked up by exact
    // path and else by file name; empty when the phone has no file tree or
    // no such file.
    virtual QString FullPhonePath(const QString &value) const = 0;
};

class TFileManagerPhonebookPhone : public IPhonebookPhone
{
public:
    // `files` (not owned) may be null: a phone whose file tree is unknown.
    explicit TFileManagerPhonebookPhone(const TAbstractFileManager *files) : Files(files) {}

    QString FullPhonePath(const QString &value) const override;

private:
    const TAbstractFileManager *Files;
};
