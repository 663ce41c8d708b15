#include "shell/controls/AltLetterKey.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The controls that take a key's text as typing.
bool TypesText(const QObject *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return !edit->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return !memo->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(control))
        return !text->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->isEditable();
    return false;
}

} // namespace

TAltLetterKeyHook::TAltLetterKeyHook(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool TAltLetterKeyHook::IsStrayAltLetter(const QObject *control, const QKeyEvent &key)
{
    // Control with Alt is how some layouts spell AltGr: it types.
    const Qt::KeyboardModifiers chord = key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (chord != Qt::AltModifier || key.text().isEmpty() || !key.text().at(0).isPrint())
        return false;
    return TypesText(control);
}

bool TAltLetterKeyHook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Sent to the focused control first; its viewport or parent may see the
    // same key again after the control ignored it.
    if (watched != QApplication::focusWidget() || !IsStrayAltLetter(watched, *key))
        return false;
    QApplication::beep();
    return true;
}
