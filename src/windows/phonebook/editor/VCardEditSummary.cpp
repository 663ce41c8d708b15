// The contact editor's summary page: the contact's main values on one page,
// and the name on it, which chooses how the contact's display name is built
// from its name parts.

#include "windows/phonebook/editor/VCardEdit.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include "ui_VCardEdit.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "link/core/DateTimeValue.h"
#include "shell/ShellHost.h"
#include "shell/SharedDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStringList>
#include <QTabWidget>

namespace {

// AddressValue takes a trailing separator off by this string's own length, so the text can be
// changed here alone.
const QString Separator = QStringLiteral("; ");
// What the custom format starts from.
const QString FirstMiddleLast = QStringLiteral("%First %Middle %Last");
// WideInputQuery's limit for the custom format.
constexpr int MaxFormatLength = 255;

// The fixed formats by their items' tags (1 to 3); 0 is the custom item.
QString FormatOfTag(int tag)
{
    // The empty result for tag 0 is a signal: FullNameFormatCustomItemClick then asks for a
    // format. A new fixed item therefore needs a case here, or a click on it would open the custom
    // query.
    switch (tag) {
    case 1:
        return FirstMiddleLast;
    case 2:
        return QStringLiteral("%Last %First %Middle");
    case 3:
        return QStringLiteral("%Last, %First %Middle");
    default:
        return QString();
    }
}

// A left click on the summary's name, handed to the editor.
class TNameClicks : public QObject
{
public:
    // The form is the parent and deletes the filter with itself, so form_ needs no null check.
    TNameClicks(TVCardEditForm *form, QWidget *label) : QObject(form), form_(form) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                form_->NameLabelClick(mouse->globalPosition().toPoint());
        }
        // False lets the event go on to the label; the filter only listens.
        return false;
    }

private:
    TVCardEditForm *form_;
};

// The values of every field of the kind, in the contact's order, the empty
// ones left out.
QString JoinedValues(const TSymbianPhonebookEntry &entry, TFieldKind kind)
{
    // Fields holding "111", nothing and "222" give "111; 222": the empty one is skipped before the
    // join, so no doubled separator appears.
    QStringList values;
    for (const TSymbianPhoneNumber *field : entry.Fields().ListKind(kind, FieldLocation::Any)) {
        if (!field->ValueText().isEmpty())
            values << field->ValueText();
    }
    return values.join(Separator);
}

// General and home addresses each bring a separator behind them, the business one none. With
// general "A" and business "B" the text is "A; B"; with "A" alone it is first "A; " and loses its
// tail at the end.
QString AddressValue(const TSymbianPhonebookEntry &entry)
{
    QString text;
    for (const int location : {FieldLocation::General, FieldLocation::Home}) {
        const QString address = entry.GetAddress(location);
        if (!address.isEmpty())
            text += address + Separator;
    }
    text += entry.GetAddress(FieldLocation::Business);
    if (text.endsWith(Separator))
        text.chop(Separator.size());
    return text;
}

// A caption that takes the label of the contact's field when it has one.
void FollowFieldLabel(QLabel *caption, const TSymbianPhoneNumber *field, const QString &standard)
{
    // The null test comes first, and the field is read again below only when this is true, so
    // callers may pass the result of a failed search.
    const bool labelled = field && !field->FieldLabel().isEmpty();
    caption->setText(labelled ? ShownFieldLabel(field->GetKind(), field->FieldLabel()) + QLatin1Char(':') : standard);
}

} // namespace

// Needs the widgets of ui_ to exist and is meant for one call per form: a second would build
// another menu and install another click filter, and each click would then be handled twice.
void TVCardEditForm::CreateSummary()
{
    auto &u = *ui_;
    FullNameFormatMenu = new QMenu(this);
    FullNameFormatMenu->setObjectName(QStringLiteral("FullNameFormatMenu"));
    auto *group = new QActionGroup(FullNameFormatMenu);
    group->setExclusive(true);
    // One row per menu item: the member that keeps the action, its object name, its caption and
    // the tag FormatOfTag understands. The captions are only marked for translation here; tr() in
    // the loop looks them up.
    const struct
    {
        QAction *TVCardEditForm::*Item;
        const char *Name;
        const char *Caption;
        int Tag;
    } items[] = {
        {&TVCardEditForm::FullNameFormatFMLItem, "FullNameFormatFMLItem", QT_TR_NOOP("First Middle Last"), 1},
        {&TVCardEditForm::FullNameFormatLFMItem, "FullNameFormatLFMItem", QT_TR_NOOP("Last First Middle"), 2},
        {&TVCardEditForm::FullNameFormatL_FMItem, "FullNameFormatL_FMItem", QT_TR_NOOP("Last, First Middle"), 3},
        {&TVCardEditForm::FullNameFormatCustomItem, "FullNameFormatCustomItem", QT_TR_NOOP("Custom format..."), 0},
    };
    for (const auto &item : items) {
        if (item.Tag == 0)
            FullNameFormatMenu->addSeparator();
        QAction *action = FullNameFormatMenu->addAction(tr(item.Caption));
        action->setObjectName(QLatin1String(item.Name));
        action->setData(item.Tag);
        action->setCheckable(true);
        group->addAction(action);
        // The triggered signal comes from the user's choice and not from setChecked(), so the
        // handlers below can move the mark without starting this one again.
        connect(action, &QAction::triggered, this, [this, action] { FullNameFormatCustomItemClick(action); });
        this->*item.Item = action;
    }
    // One menu serves whichever contact is loaded, so its mark is worked out anew each time it
    // opens.
    connect(FullNameFormatMenu, &QMenu::aboutToShow, this, &TVCardEditForm::FullNameFormatMenuPopup);
    new TNameClicks(this, u.NameLabel);
    connect(u.ContactPageControl, &QTabWidget::currentChanged, this, &TVCardEditForm::ContactPageControlChange);
}

// Empties the value labels and leaves the captions alone. UpdateSummary can't stand in for this,
// since it returns at once without a contact.
void TVCardEditForm::ClearSummary()
{
    auto &u = *ui_;
    for (QLabel *label : {u.NameLabel, u.CompanyLabel, u.JobTitleLabel, u.BirthdayLabel, u.RingtoneLabel, u.PhoneLabel,
                          u.MobilePhoneLabel, u.PagerLabel, u.FaxLabel, u.EMailLabel, u.WebPageLabel, u.AddressLabel,
                          u.NoteLabel, u.PicturePathLabel})
        label->clear();
}

void TVCardEditForm::UpdateSummary()
{
    if (!Entry)
        return;
    auto &u = *ui_;
    const TSymbianPhonebookEntry &entry = *Entry;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    u.NameLabel->setText(ShownName(entry));
    u.CompanyLabel->setText(entry.GetCompany());
    u.JobTitleLabel->setText(entry.GetJobTitles());
    FollowFieldLabel(u.sJobTitleLabel, fields.FindKind(FieldKind::JobTitle, FieldLocation::Any), tr("JobTitle:"));
    const TSymbianPhoneNumber *birthday = fields.FindKind(FieldKind::Birthday, FieldLocation::Any);
    FollowFieldLabel(u.sBirthdayLabel, birthday, tr("Birthday:"));
    // Without a birthday field the date is a null QDate, which is not valid, so the label ends up
    // blank.
    const QDate date = birthday ? DatePart(birthday->ValueDateTime()) : QDate();
    u.BirthdayLabel->setText(date.isValid() ? QLocale::system().toString(date, QLocale::ShortFormat) : QString());
    u.RingtoneLabel->setText(entry.GetRingtone());
    // Kinds that may occur several times in a contact, each shown as one joined line. Addresses
    // are not in the table because they are fetched by location, not by kind.
    const struct
    {
        QLabel *Label;
        TFieldKind Kind;
    } lists[] = {
        {u.PhoneLabel, FieldKind::Telephone}, {u.MobilePhoneLabel, FieldKind::Mobile},
        {u.PagerLabel, FieldKind::Pager},     {u.FaxLabel, FieldKind::Fax},
        {u.EMailLabel, FieldKind::Email},     {u.WebPageLabel, FieldKind::WebAddress},
        {u.NoteLabel, FieldKind::Note},
    };
    for (const auto &list : lists)
        list.Label->setText(JoinedValues(entry, list.Kind));
    u.AddressLabel->setText(AddressValue(entry));
    if (const TSymbianPhoneNumber *picture = fields.FindKind(FieldKind::PictureFile, FieldLocation::Any))
        u.PicturePathLabel->setText(picture->ValueText());
}

void TVCardEditForm::ContactPageControlChange(int index)
{
    // The page is recognised by its widget, not by its number, so the tabs can be reordered. The
    // values are read from the contact again each time the page comes to the front.
    if (ui_->ContactPageControl->widget(index) == ui_->SheetSummary)
        UpdateSummary();
}

// ---- the full-name format ----

void TVCardEditForm::NameLabelClick(QPoint globalPos)
{
    if (Entry)
        FullNameFormatMenu->popup(globalPos);
}

void TVCardEditForm::FullNameFormatMenuPopup()
{
    // The custom item is the fallback: it is marked for any format that equals none of the three
    // fixed ones, letter for letter. "%Last, %First %Middle" marks the third item, while the same
    // text without its comma marks the second.
    const QString format = Entry ? Entry->FullNameFormat() : QString();
    QAction *marked = FullNameFormatCustomItem;
    for (QAction *item : {FullNameFormatFMLItem, FullNameFormatLFMItem, FullNameFormatL_FMItem}) {
        if (FormatOfTag(item->data().toInt()) == format)
            marked = item;
    }
    // The group is exclusive, so this also clears the previous mark.
    marked->setChecked(true);
}

// Serves all four items. A fixed format goes straight to the contact; the custom item first loops
// until the typed text passes IsFullNameFormat or the user cancels, which leaves the contact's
// format alone.
void TVCardEditForm::FullNameFormatCustomItemClick(QAction *item)
{
    if (!Entry || !item)
        return;
    // The form may be destroyed, or its contact dropped, while a dialog is open. After each dialog
    // self is therefore tested before any member is touched, Entry included.
    const QPointer<TVCardEditForm> self(this);
    QString format = FormatOfTag(item->data().toInt());
    if (format.isEmpty()) {
        // Set once, before the loop, so a refused text is offered again for correction.
        format = FirstMiddleLast;
        for (;;) {
            if (!WideInputQuery(tr("Custom Full Name format"), tr("Enter custom Full Name format:"), format,
                                MaxFormatLength)) {
                // The menu has already moved the mark to the custom item.
                if (self)
                    FullNameFormatMenuPopup();
                return;
            }
            if (!self || !Entry)
                return;
            if (TSymbianPhonebookEntry::IsFullNameFormat(format))
                break;
            AskUser(QMessageBox::Critical,
                    tr("Invalid Full Name format. Format string MUST contain \"%First\", "
                       "\"%Last\" and \"%Middle\" parameters (without quotes)"),
                    QMessageBox::Ok);
            if (!self || !Entry)
                return;
        }
    }
    // The format belongs to the contact, not to the edit: it is set at once
    // and neither Cancel nor Revert takes it back.
    Entry->SetFullNameFormat(format);
    item->setChecked(true);
    // The page stays the same here, so ContactPageControlChange won't refresh the name.
    ui_->NameLabel->setText(ShownName(*Entry));
}
