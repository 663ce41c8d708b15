/*
 * Marks labels that hold a single keyboard-reachable link with a dynamic property, and installs an
 * accessibility factory that answers for marked labels only. The interface it makes reports a link
 * and turns the press action into the label's own linkActivated signal, so whatever is connected
 * for mouse clicks serves screen readers too.
 */
#include "shell/controls/LinkLabelAccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {

constexpr char LinkProperty[] = "zandrelAccessibleLink";

// The targets of the label's links.
QStringList LinkTargets(const QLabel &label)
{
    // Only quoted targets match: an href written without quotes is not counted as a link.
    static const QRegularExpression href(QStringLiteral(R"(<a\s[^>]*href\s*=\s*["']([^"']*)["'])"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList targets;
    for (auto match = href.globalMatch(label.text()); match.hasNext();)
        targets << match.next().captured(1);
    return targets;
}

class TAccessibleLinkLabel final : public QAccessibleWidget
{
public:
    explicit TAccessibleLinkLabel(QLabel *label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && Label()->accessibleName().isEmpty())
            return QTextDocumentFragment::fromHtml(Label()->text()).toPlainText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &action) override
    {
        // Read anew at each press, since the label's text may have changed after it was marked;
        // with no link or two, nothing is followed.
        const QStringList targets = LinkTargets(*Label());
        if (action == pressAction() && Label()->isEnabled() && targets.size() == 1)
            Q_EMIT Label()->linkActivated(targets.first());
    }

private:
    QLabel *Label() const { return static_cast<QLabel *>(widget()); }
};

// Asked first with "QLabel" (or a label class of the program's), before
// Qt's own factory, which reads every label as static text.
QAccessibleInterface *LinkLabelAccessible(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    // Null passes the object on to the next factory, so unmarked labels keep Qt's usual interface.
    if (!label || !label->property(LinkProperty).toBool())
        return nullptr;
    return new TAccessibleLinkLabel(label);
}

} // namespace

void MakeLinkLabelsAccessible(QWidget *root)
{
    // The static's initializer runs once, so repeated calls don't install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(LinkLabelAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    if (!root)
        return;
    // findChildren leaves out the root itself, so it is added below.
    QList<QLabel *> labels = root->findChildren<QLabel *>();
    if (auto *label = qobject_cast<QLabel *>(root))
        labels.prepend(label);
    for (QLabel *label : labels) {
        const bool followed = label->textInteractionFlags().testFlag(Qt::LinksAccessibleByKeyboard);
        if (!followed || label->property(LinkProperty).toBool() || LinkTargets(*label).size() != 1)
            continue;
        // Must come before the query: the factory reads this property, and an interface first made
        // by that query is then already a link and is kept.
        label->setProperty(LinkProperty, true);
        // One made before reads it as static text until it is dropped.
        QAccessibleInterface *made = QAccessible::queryAccessibleInterface(label);
        if (made && made->role() != QAccessible::Link)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}
