#include "shell/controls/ComboBoxAccess.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>

namespace {

constexpr char LabelledProperty[] = "zandrelComboNamedByLabel";

// The caption of the label that names `combo`: the first label of its
// window whose buddy it is, without its access-key mark.
QString LabelCaption(const QComboBox &combo)
{
    const QWidget *window = combo.window();
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy() != &combo)
            continue;
        QString caption = label->text();
        // "&&" is a shown "&"; a lone "&" marks the access key.
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        caption.remove(u'&');
        caption.replace(u'\x01', u'&');
        // Read as Qt reads the labelled edits beside it.
        return caption.trimmed();
    }
    return {};
}

class TAccessibleLabelledComboBox final : public QAccessibleWidget
{
public:
    explicit TAccessibleLabelledComboBox(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name: {
            const QString name = Combo()->accessibleName();
            return name.isEmpty() ? LabelCaption(*Combo()) : name;
        }
        case QAccessible::Value: return Combo()->currentText();
        default: return QAccessibleWidget::text(kind);
        }
    }

    // The list that drops down is the one child, as in Qt's own reading.
    int childCount() const override { return 1; }

    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == Combo()->view() ? 0 : -1;
    }

    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *Combo() const { return static_cast<QComboBox *>(widget()); }
};

// Asked before Qt's own factory, with the class name of each level of the
// object's class.
QAccessibleInterface *LabelledComboBoxAccessible(const QString &, QObject *object)
{
    auto *combo = qobject_cast<QComboBox *>(object);
    if (!combo || !combo->property(LabelledProperty).toBool() || combo->isEditable())
        return nullptr;
    return new TAccessibleLabelledComboBox(combo);
}

} // namespace

void NameComboBoxByLabel(QComboBox *combo)
{
    static const bool installed = [] {
        QAccessible::installFactory(LabelledComboBoxAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    if (!combo || combo->property(LabelledProperty).toBool())
        return;
    combo->setProperty(LabelledProperty, true);
    // One made before reads by Qt's rule until it is dropped.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(combo);
        made && !dynamic_cast<TAccessibleLabelledComboBox *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void NameComboBoxesByLabels(QWidget *root)
{
    if (!root)
        return;
    for (QComboBox *combo : root->findChildren<QComboBox *>()) {
        if (!combo->isEditable())
            NameComboBoxByLabel(combo);
    }
}
